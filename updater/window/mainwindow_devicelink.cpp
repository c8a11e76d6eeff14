// The updater window's side of the device link: opening the base in its boot
// loader, plug and unplug, the one send operation, and the base's replies.
#include "updater/window/mainwindow.h"

#include "devicelink/devicepath.h"
#include "devicelink/devicesession.h"
#include "devicelink/logging.h"
#include "devicelink/sendwithwarning.h"
#include "devicelink/usbevent.h"
#include "devicelink/usbthread.h"
#include "protocol/updaterframes.h"

int MainWindow::OpenUSBHandle()
{
    deviceFound = m_session->open();
    showConnectionState();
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

int MainWindow::SendDataToUsb(const unsigned char *WriteToDeiverBuffer)
{
    return devicelink::sendFeatureReportOrWarn(this, WriteToDeiverBuffer, protocol::CommandLength,
                                               deviceFound);
}

void MainWindow::onDeviceArrived(const QString &devicePath)
{
    if (!devicelink::pathMatches(devicePath, vendorIdText, productIdText) || deviceArrived)
        return;
    deviceRemoved = false;
    deviceArrived = true;
    // Opening stops and deletes the earlier reader first.
    OpenUSBHandle();
    m_session->startReader(deviceFound);
    qCDebug(lcUpdater, "insert my Hid");
}

void MainWindow::onDeviceRemoved(const QString &devicePath)
{
    if (!devicelink::pathMatches(devicePath, vendorIdText, productIdText) || deviceRemoved)
        return;
    deviceArrived = false;
    deviceRemoved = true;
    m_session->stopReader();
    m_session->forget();
    deviceFound = false;
    qCDebug(lcUpdater, "remove my Hid");
    showConnectionState();
}

void MainWindow::customEvent(QEvent *event)
{
    if (event->type() != USBEvent::EventType)
        return;
    const QByteArray &bytes = static_cast<USBEvent *>(event)->report;
    const protocol::InputReport report =
        protocol::toInputReport(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                std::size_t(bytes.size()));
    const protocol::UpdaterReply reply = protocol::classifyUpdaterReply(report);
    if (reply == protocol::UpdaterReply::VersionReply) {
        versionReply = bytes;
        Slot_GetRobotVersion(true);
        return;
    }
    m_transfer.onReply(reply);
}
