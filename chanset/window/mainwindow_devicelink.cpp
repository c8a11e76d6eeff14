// The window's side of the device link: opening the wheel base, the lamp, the
// reader, plug and unplug, and the one send operation.
#include "chanset/window/mainwindow.h"
#include "ui_mainwindow.h"

#include "devicelink/devicesession.h"
#include "devicelink/linkproblemnotice.h"
#include "devicelink/logging.h"
#include "devicelink/usbthread.h"


namespace {
const QString ConnectedStyle = QStringLiteral("border-radius:22px;background-color: rgb(0, 190, 0);");
const QString DisconnectedStyle = QStringLiteral("border-radius:22px;background-color: rgb(170, 0, 0);");
} // namespace

int MainWindow::OpenUSBHandle()
{
    deviceFound = m_session->open();
    showConnection();
    showDeviceAccessProblem();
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
// opens it, the others change nothing until it is removed (a base closed to
// this user is not found, so each notice tries again). The base is not asked
// for its channel here; the number shown stays until the base reports one by
// itself or the user chooses a channel.
void MainWindow::onDeviceArrived()
{
    if (deviceFound)
        return;
    OpenUSBHandle();
    if (deviceFound && m_session->isOpen())
        startReader();
}

void MainWindow::onDeviceRemoved()
{
    if (!deviceFound)
        return;
    slot_Colse_USB();
    qCDebug(lcDeviceLink, "检测到的特定HID设备拔出");
}

void MainWindow::slot_Colse_USB()
{
    // The session stops the reader (its pending read ended with the base) and
    // closes the handles of the base that left; the reader is gone when this
    // returns.
    m_session->close();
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
    const int result = m_session->send(command.data(), command.size(), devicelink::InFlightGuard::On);
    if (result != 1)
        qCDebug(lcDeviceLink) << "channel command not sent:" << m_session->errorString();
    return result;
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

// The message stays open beside the window without holding it up: the user
// may fix the access and plug the base in again while the program runs. One
// message at a time, gone once the base can be talked to.
void MainWindow::showDeviceAccessProblem()
{
    const bool present = m_session->lastError() == devicelink::LinkError::NotPermitted
                         || (deviceFound && !m_session->isOpen());
    devicelink::updateLinkProblemNotice(m_accessMessage, this,
                                        present ? m_session->errorString() : QString());
}
