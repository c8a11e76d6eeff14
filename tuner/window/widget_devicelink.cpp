// The tuner window's side of the device link: opening the wheel base, the
// reader, plug and unplug, incoming reports and the one send operation.
#include "tuner/window/widget.h"
#include "ui_widget.h"

#include "devicelink/devicenotifier.h"
#include "devicelink/devicepath.h"
#include "devicelink/linkstate.h"
#include "devicelink/logging.h"
#include "devicelink/openusb.h"
#include "devicelink/sendreport.h"
#include "devicelink/usbevent.h"
#include "devicelink/usbthread.h"

int Widget::OpenUSBHandle()
{
    const int result = devicelink::openWheelBase(devicelink::TunerIdentity, deviceFound);
    if (!deviceFound)
        setConnectionLampGrey();
    return result;
}

int Widget::USBRegistration()
{
    connect(m_deviceNotifier, &DeviceNotifier::deviceArrived, this, &Widget::onDeviceArrived,
            Qt::UniqueConnection);
    connect(m_deviceNotifier, &DeviceNotifier::deviceRemoved, this, &Widget::onDeviceRemoved,
            Qt::UniqueConnection);
    return 1;
}

int Widget::SendDataToUsb(const unsigned char *WriteToDeiverBuffer)
{
    return devicelink::sendFeatureReport(WriteToDeiverBuffer, devicelink::CommandLength, deviceFound,
                                         devicelink::InFlightGuard::On);
}

void Widget::onDeviceArrived(const QString &devicePath)
{
    if (!devicelink::pathMatches(devicePath, devicelink::WheelVendorText, m_productIdText) || deviceArrived)
        return;
    stopReader();
    deviceRemoved = false;
    deviceArrived = true;
    deviceFound = true;
    OpenUSBHandle();
    startReader();
    m_reader->StopOrStart(true);
    // The base that came back is asked for its stored parameters.
    readRequest = 1;
    ReadOrSaveValue();
}

void Widget::onDeviceRemoved(const QString &devicePath)
{
    if (!devicelink::pathMatches(devicePath, devicelink::WheelVendorText, m_productIdText) || deviceRemoved)
        return;
    slot_CloseUSBthread();
    qCDebug(lcDeviceLink, "检测到的特定HID设备拔出");
}

void Widget::slot_CloseUSBthread()
{
    if (m_reader) {
        USBThread *reader = m_reader;
        reader->StopOrStart(false);
        // The device is gone, so its pending read ends by itself; the object
        // goes once the thread has finished.
        connect(reader, &QThread::finished, reader, &QObject::deleteLater);
        if (reader->isFinished())
            reader->deleteLater();
        m_reader = nullptr;
    }
    deviceArrived = false;
    deviceRemoved = true;
    deviceFound = false;

    // Back to the look of a window without a wheel base.
    setConnectionLampGrey();
    ui->label_16->setText(tr("0"));
    ui->label_33->setText(tr("0"));
    for (GaugeSimple *gauge : {ui->progressBar, ui->progressBar_2, ui->progressBar_3, ui->progressBar_4,
                               ui->progressBar_5, ui->progressBar_6})
        gauge->setValue(0);
    const QString greyLamp = tr("image: url(://LEDGrayG.png);");
    for (QLabel *indicator : qAsConst(indicatorImages))
        indicator->setStyleSheet(greyLamp);
    for (QLabel *lamp : qAsConst(ledList))
        lamp->setStyleSheet(greyLamp);
}

void Widget::startReader()
{
    m_reader = new USBThread(this, devicelink::readHandle, deviceFound, this);
    m_reader->start(QThread::InheritPriority);
}

void Widget::stopReader()
{
    if (!m_reader)
        return;
    USBThread *reader = m_reader;
    m_reader = nullptr;
    reader->StopOrStart(false);
    // Closing the handle ends a read that is still waiting for the device.
    if (devicelink::readHandle != hid::InvalidHandle) {
        hid::close(devicelink::readHandle);
        devicelink::readHandle = hid::InvalidHandle;
    }
    delete reader; // waits for the thread
}

void Widget::customEvent(QEvent *event)
{
    if (event->type() != USBEvent::EventType)
        return;
    const auto *usbEvent = static_cast<USBEvent *>(event);
    if (usbEvent->reportId == 1)
        m_joystickReport = usbEvent->report;
}
