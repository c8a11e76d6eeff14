// The updater window's side of the device link: opening the base in its boot
// loader, plug and unplug, and the one send operation.
#include "updater/window/mainwindow.h"

#include "devicelink/devicepath.h"
#include "devicelink/devicesession.h"
#include "devicelink/sendwithwarning.h"
#include "devicelink/usbthread.h"
#include "protocol/wheelbase.h"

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
    qDebug("insert my Hid");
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
    qDebug("remove my Hid");
    showConnectionState();
}

void MainWindow::customEvent(QEvent *event)
{
    Q_UNUSED(event)
}
