// The channel: the box of channels to choose, the two commands, and the
// channel the base reports.
#include "chanset/window/mainwindow.h"
#include "ui_mainwindow.h"

#include "devicelink/usbevent.h"
#include "protocol/channel.h"

void MainWindow::Slot_InitChannel(int maxNumber)
{
    for (int i = 1; i < maxNumber; ++i)
        ui->CB_Channel->addItem(QString::number(i));
}

// Runs on every change of the chosen item; choosing the item already chosen
// is no change and sends nothing. The channel shown changes only when the
// base reports it.
int MainWindow::EightZeroOneZero()
{
    const int index = ui->CB_Channel->currentIndex();
    channelCommand = protocol::setChannelCommand(static_cast<std::uint8_t>(index + 1));
    SendDataToUsb(channelCommand);
    return 0;
}

int MainWindow::ReadOrSaveValue()
{
    SendDataToUsb(protocol::channelReadRequest());
    return 0;
}

// The channel report shows its channel; every other report is dropped. The
// box keeps the user's choice.
void MainWindow::customEvent(QEvent *event)
{
    if (event->type() != USBEvent::EventType)
        return;
    const auto *usbEvent = dynamic_cast<const USBEvent *>(event);
    if (!usbEvent)
        return;
    const QByteArray &bytes = usbEvent->report;
    const auto channel = protocol::reportedChannel(
        protocol::toInputReport(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                static_cast<std::size_t>(bytes.size())));
    if (channel)
        ui->LB_ChanneShow->setText(QString::number(*channel));
}
