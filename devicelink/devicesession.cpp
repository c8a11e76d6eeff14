#include "devicelink/devicesession.h"

#include "devicelink/devicenotifier.h"
#include "devicelink/devicepath.h"
#include "devicelink/linkstate.h"
#include "devicelink/usbthread.h"

#include <QCoreApplication>

namespace devicelink {

DeviceSession::DeviceSession(DeviceIdentity identity, QObject *receiver, QObject *parent)
    : QObject(parent)
    , m_identity(identity)
    , m_receiver(receiver)
    // Watching starts before the first enumeration, so a device plugged in
    // between the two is not missed.
    , m_notifier(new DeviceNotifier(this))
{
    connect(m_notifier, &DeviceNotifier::deviceArrived, this, [this](const QString &path) {
        if (concerns(path))
            emit arrived(path);
    });
    connect(m_notifier, &DeviceNotifier::deviceRemoved, this, [this](const QString &path) {
        if (concerns(path))
            emit removed(path);
    });
}

DeviceSession::~DeviceSession()
{
    close();
}

bool DeviceSession::open()
{
    stopReader();
    const OpenOutcome outcome = openWheelBase(m_identity);
    m_deviceFound = outcome.deviceFound;
    m_devicePath = m_deviceFound ? QString::fromStdString(outcome.devicePath) : QString();
    m_deviceNode =
        outcome.devicePath.empty() ? QString() : QString::fromStdString(hid::deviceNode(outcome.devicePath));
    const LinkError error = linkErrorFor(outcome.error);
    if (error == LinkError::NotPermitted) {
        // Present but closed to this user: a base we cannot talk to is not
        // a connected one, whatever half of it did open.
        closeLinkHandles();
        m_deviceFound = false;
        m_devicePath.clear();
    }
    setError(error);
    return m_deviceFound;
}

bool DeviceSession::isOpen() const
{
    return readHandle != hid::InvalidHandle && writeHandle != hid::InvalidHandle;
}

void DeviceSession::close()
{
    stopReader();
    closeLinkHandles();
}

void DeviceSession::forget()
{
    m_deviceFound = false;
}

USBThread *DeviceSession::startReader(bool enable)
{
    stopReader();
    m_reader = new USBThread(m_receiver, readHandle, enable, this);
    // Queued to the reader object, which lives on this thread: a report of a
    // reader already gone is dropped with it.
    connect(m_reader, &USBThread::readFailed, m_reader,
            [this](int error) { setError(linkErrorFor(static_cast<hid::Error>(error))); });
    m_reader->StopOrStart(enable);
    m_reader->start(QThread::InheritPriority);
    return m_reader;
}

void DeviceSession::stopReader()
{
    if (!m_reader)
        return;
    USBThread *reader = m_reader;
    m_reader = nullptr;
    reader->StopOrStart(false);
    // Closing the read handle ends a read still waiting for the device.
    if (readHandle != hid::InvalidHandle) {
        hid::close(readHandle);
        readHandle = hid::InvalidHandle;
    }
    delete reader; // waits for the thread
}

USBThread *DeviceSession::reader() const
{
    return m_reader;
}

int DeviceSession::send(const std::uint8_t *command, std::size_t length, InFlightGuard guard)
{
    if (!m_deviceFound) {
        setError(LinkError::NotFound);
        return -1;
    }
    const int result = sendFeatureReport(command, length, m_deviceFound, guard);
    if (result == 1)
        setError(LinkError::None);
    else if (result == 0)
        setError(hid::lastError() == hid::Error::None ? LinkError::Refused : linkErrorFor(hid::lastError()));
    else if (writeHandle == hid::InvalidHandle)
        setError(LinkError::Gone);
    else if (deviceCaps.FeatureReportByteLength < length)
        setError(LinkError::Unusable);
    else
        setError(LinkError::Busy);
    return result;
}

QString DeviceSession::errorString() const
{
    return describeLinkError(m_lastError, m_deviceNode.isEmpty() ? m_devicePath : m_deviceNode);
}

bool DeviceSession::concerns(const QString &devicePath) const
{
    return pathMatches(devicePath, WheelVendorText, productIdText(m_identity.productId));
}

void DeviceSession::setError(LinkError error, const QString &detail)
{
    m_lastError = error;
    m_errorDetail = detail;
}

QString describeLinkError(LinkError error, const QString &devicePath)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("DeviceSession", text); };
    const QString where = devicePath.isEmpty() ? tr("the wheel base") : devicePath;
    switch (error) {
    case LinkError::None:
        return QString();
    case LinkError::NotFound:
        return tr("The wheel base was not found. Check its USB cable and power.");
    case LinkError::NotPermitted:
        return tr("The wheel base is connected, but %1 cannot be opened: permission denied. "
                  "Install the udev rule 60-wheelbase.rules in /etc/udev/rules.d, reload the rules "
                  "(udevadm control --reload-rules) and plug the base in again.")
            .arg(where);
    case LinkError::Gone:
        return tr("The wheel base (%1) went away.").arg(where);
    case LinkError::Refused:
        return tr("The wheel base (%1) did not accept the command.").arg(where);
    case LinkError::TimedOut:
        return tr("The wheel base (%1) did not answer in time.").arg(where);
    case LinkError::Busy:
        return tr("Another command to the wheel base was still being sent.");
    case LinkError::Unusable:
        return tr("The wheel base (%1) answered, but not in a way this program can work with.").arg(where);
    }
    return QString();
}

LinkError linkErrorFor(hid::Error error)
{
    switch (error) {
    case hid::Error::None:
        return LinkError::None;
    case hid::Error::NotFound:
        return LinkError::NotFound;
    case hid::Error::PermissionDenied:
        return LinkError::NotPermitted;
    case hid::Error::Gone:
        return LinkError::Gone;
    case hid::Error::Refused:
        return LinkError::Refused;
    case hid::Error::TimedOut:
        return LinkError::TimedOut;
    case hid::Error::Malformed:
    case hid::Error::OutOfResources:
    case hid::Error::Other:
        break;
    }
    return LinkError::Unusable;
}

} // namespace devicelink
