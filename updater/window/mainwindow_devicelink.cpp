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
    m_session->open();
    // Connected means both handles open: a base found but not opened cannot
    // take an update.
    deviceFound = m_session->deviceFound() && m_session->isOpen();
    // Found, but not ready yet (just plugged in, starting up): keep trying
    // in the background rather than stay half open.
    if (m_session->deviceFound() && !deviceFound)
        m_session->openInBackground();
    showConnectionState();
    return m_session->deviceFound() ? 0 : -1;
}

int MainWindow::USBRegistration()
{
    connect(m_session, &devicelink::DeviceSession::arrived, this, &MainWindow::onDeviceArrived,
            Qt::UniqueConnection);
    connect(m_session, &devicelink::DeviceSession::removed, this, &MainWindow::onDeviceRemoved,
            Qt::UniqueConnection);
    connect(m_session, &devicelink::DeviceSession::openFinished, this, &MainWindow::onBaseOpenFinished,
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
    // A base announces each of its interfaces; the first notice does the
    // work, and a working link is not dropped for another interface's.
    if (!devicelink::pathMatches(devicePath, vendorIdText, productIdText) || deviceArrived
        || (deviceFound && m_session->isOpen()))
        return;
    deviceRemoved = false;
    deviceArrived = true;
    deviceFound = false;
    // The earlier reader ends before the handles are replaced; the search
    // runs off this thread, so the window keeps painting meanwhile.
    m_session->stopReader();
    m_session->openInBackground();
}

void MainWindow::onBaseOpenFinished(bool connected)
{
    deviceFound = connected;
    showConnectionState();
    if (!connected) {
        // Once the session stops trying, the next notice is worth acting on.
        if (!m_session->isOpening())
            deviceArrived = false;
        return;
    }
    m_session->startReader(true);
    qCDebug(lcUpdater, "insert my Hid");
}

void MainWindow::onDeviceRemoved(const QString &devicePath)
{
    // Only the opened interface leaving ends the link.
    if (!devicelink::pathMatches(devicePath, vendorIdText, productIdText) || deviceRemoved
        || !m_session->removalEndsLink(devicePath))
        return;
    deviceArrived = false;
    deviceRemoved = true;
    m_session->close();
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
