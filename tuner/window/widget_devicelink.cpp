// The tuner window's side of the device link: opening the wheel base, the
// reader, plug and unplug, incoming reports and the one send operation. All
// of it goes through the window's one device session, which owns the handles
// and the reader; the window only keeps its display in step.
#include "tuner/window/lamplook.h"
#include "tuner/window/widget.h"
#include "ui_widget.h"

#include "devicelink/devicesession.h"
#include "devicelink/linkproblemnotice.h"
#include "devicelink/logging.h"
#include "devicelink/sendreport.h"
#include "devicelink/usbthread.h"

#include <QTimer>

int Widget::OpenUSBHandle()
{
    m_session->open();
    showOpenResult();
    // Found, but an open timed out or failed: the base may just be starting
    // up. Keep looking for it in the background rather than leave the window
    // with a half-open base it cannot use.
    if (m_session->deviceFound() && !deviceFound)
        m_session->openInBackground();
    return m_session->deviceFound() ? 0 : -1;
}

// Connected means both handles open; a base found but not opened, or closed
// to the user, leaves the window in the state without a base.
void Widget::showOpenResult()
{
    deviceFound = m_session->deviceFound() && m_session->isOpen();
    // An opened base gets the connection sequence on the status lamps.
    if (deviceFound)
        statusLampTimer->start();
    else
        setConnectionLampGrey();
    showDeviceAccessProblem();
}

int Widget::USBRegistration()
{
    connect(m_session, &devicelink::DeviceSession::arrived, this, &Widget::onDeviceArrived,
            Qt::UniqueConnection);
    connect(m_session, &devicelink::DeviceSession::removed, this, &Widget::onDeviceRemoved,
            Qt::UniqueConnection);
    connect(m_session, &devicelink::DeviceSession::openFinished, this, &Widget::onBaseOpenFinished,
            Qt::UniqueConnection);
    return 1;
}

int Widget::SendDataToUsb(const unsigned char *WriteToDeiverBuffer)
{
    if (!deviceFound)
        return -1;
    return m_session->send(WriteToDeiverBuffer, devicelink::CommandLength, devicelink::InFlightGuard::On);
}

USBThread *Widget::currentReader() const
{
    return m_session->reader();
}

void Widget::onDeviceArrived(const QString &)
{
    // A base announces each of its interfaces; the first notice does the
    // work. A link that works is not dropped for another interface's notice.
    if (deviceArrived || (deviceFound && m_session->isOpen()))
        return;
    // At most one reader reads the base: an earlier one is stopped in order
    // before the handles are replaced.
    stopReader();
    deviceRemoved = false;
    deviceArrived = true;
    // Not connected until the base is open: the search runs off this thread,
    // so silent interfaces do not stop the window.
    deviceFound = false;
    m_session->openInBackground();
}

void Widget::onBaseOpenFinished(bool connected)
{
    showOpenResult();
    if (!connected) {
        // Once the session stops trying, the next notice is worth acting on.
        if (!m_session->isOpening())
            deviceArrived = false;
        return;
    }
    startReader();
    reportTimer->start();
    joystickTimer->start();
    // The base that came back is asked for its stored parameters.
    readRequest = 1;
    ReadOrSaveValue();
}

void Widget::onDeviceRemoved(const QString &devicePath)
{
    // Only the opened interface leaving ends the link; another interface of
    // the same product may come and go while this one streams.
    if (deviceRemoved || !m_session->removalEndsLink(devicePath))
        return;
    slot_CloseUSBthread();
    qCDebug(lcDeviceLink, "检测到的特定HID设备拔出");
}

void Widget::slot_CloseUSBthread()
{
    // The session stops the reader (its pending read ends with the device)
    // and closes the handles of the base that left.
    m_session->close();
    m_session->forget();
    deviceArrived = false;
    deviceRemoved = true;
    deviceFound = false;
    // The report timer stops by itself after its next pass. The lamp
    // sequence keeps its step: the next connection goes on from there.
    joystickTimer->stop();
    statusLampTimer->stop();

    // Back to the look of a window without a wheel base.
    setConnectionLampGrey();
    ui->label_16->setText(tr("0"));
    ui->label_33->setText(tr("0"));
    for (GaugeSimple *gauge : {ui->progressBar, ui->progressBar_2, ui->progressBar_3, ui->progressBar_4,
                               ui->progressBar_5, ui->progressBar_6})
        gauge->setValue(0);
    const QString greyLamp = tr("image: url(://LEDGrayG.png);");
    for (QLabel *indicator : qAsConst(indicatorImages))
        setLampLook(indicator, greyLamp);
    for (QLabel *lamp : qAsConst(ledList))
        setLampLook(lamp, greyLamp);
}

void Widget::startReader()
{
    m_session->startReader(deviceFound);
}

void Widget::stopReader()
{
    m_session->stopReader();
}

// A base that is there but closed to this user gets a message that says so
// and how to fix it, without stopping the window: the user may fix it and
// plug the base in again while the tuner runs.
void Widget::showDeviceAccessProblem()
{
    const bool closedToUser = m_session->lastError() == devicelink::LinkError::NotPermitted;
    devicelink::updateLinkProblemNotice(m_accessMessage, this,
                                        closedToUser ? m_session->errorString() : QString());
}
