// The window's side of the device link: opening the wheel base, the lamp, the
// reader, plug and unplug, and the one send operation.
#include "chanset/window/mainwindow.h"
#include "ui_mainwindow.h"

#include "devicelink/devicesession.h"
#include "devicelink/usbthread.h"

#include <QMessageBox>
#include <QTimer>

namespace {
const QString ConnectedStyle = QStringLiteral("border-radius:22px;background-color: rgb(0, 190, 0);");
const QString DisconnectedStyle = QStringLiteral("border-radius:22px;background-color: rgb(170, 0, 0);");
} // namespace

int MainWindow::OpenUSBHandle()
{
    deviceFound = m_session->open();
    showConnection();
    return deviceFound ? 0 : -1;
}

int MainWindow::USBRegistration()
{
    connect(m_session, &devicelink::DeviceSession::arrived, this, &MainWindow::onDeviceArrived,
            Qt::UniqueConnection);
    connect(m_session, &devicelink::DeviceSession::removed, this, &MainWindow::onDeviceRemoved,
            Qt::UniqueConnection);
    return 1;
}

// A base announces each of its interfaces: the first notice that finds it
// opens it, the others change nothing until it is removed. The base is not
// asked for its channel here; the number shown stays until the base reports
// one by itself or the user chooses a channel.
void MainWindow::onDeviceArrived()
{
    if (deviceFound)
        return;
    OpenUSBHandle();
    if (deviceFound && m_session->isOpen())
        startReader();
    warnIfInaccessible();
}

void MainWindow::onDeviceRemoved()
{
    if (deviceFound)
        slot_Colse_USB();
}

void MainWindow::slot_Colse_USB()
{
    // The base is gone, so the pending read ends by itself; the reader has
    // finished and is gone when this returns.
    m_session->stopReader();
    m_session->forget();
    deviceFound = false;
    showConnection();
}

void MainWindow::startReader()
{
    m_session->startReader(deviceFound);
}

USBThread *MainWindow::currentReader() const
{
    return m_session->reader();
}

int MainWindow::SendDataToUsb(const protocol::CommandFrame &command)
{
    if (!deviceFound)
        return -1;
    return m_session->send(command.data(), command.size(), devicelink::InFlightGuard::On);
}

// Green only when the base can be talked to: a base that is there but could
// not be opened is no connection.
void MainWindow::showConnection()
{
    const bool connected = deviceFound && m_session->isOpen();
    ui->led_indication->setStyleSheet(connected ? ConnectedStyle : DisconnectedStyle);
    QString why = m_session->errorString();
    if (!connected && why.isEmpty())
        why = devicelink::describeLinkError(devicelink::LinkError::NotFound, QString());
    ui->led_indication->setToolTip(connected ? m_session->devicePath() : why);
}

void MainWindow::warnIfInaccessible()
{
    if (!deviceFound || m_session->isOpen())
        return;
    const QString why = m_session->errorString();
    // Shown once the window is up; the box does not hold up the event loop.
    QTimer::singleShot(0, this, [this, why] {
        auto *box = new QMessageBox(QMessageBox::Warning, tr("Warning"), why, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
}
