#include "devicelink/devicesession.h"

#include "devicelink/devicenotifier.h"
#include "devicelink/devicepath.h"
#include "devicelink/linkstate.h"
#include "devicelink/usbthread.h"

#include <QCoreApplication>
#include <QTimer>

#include <system_error>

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
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, [this] {
        m_searchWanted = true;
        if (!m_searching)
            startSearch();
    });
}

DeviceSession::~DeviceSession()
{
    close();
    // A search still under way is bounded by the port's time-outs.
    if (m_searcher.joinable())
        m_searcher.join();
    if (m_found)
        discardFoundBase(*m_found);
}

bool DeviceSession::open()
{
    stopReader();
    dropPendingOpen();
    closeLinkHandles();
    takeFound(findWheelBase(m_identity));
    return m_deviceFound;
}

void DeviceSession::takeFound(const FoundBase &found)
{
    adoptFoundBase(found);
    const OpenOutcome &outcome = found.outcome;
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
}

void DeviceSession::openInBackground()
{
    stopReader();
    dropPendingOpen();
    closeLinkHandles();
    m_searchWanted = true;
    // A search still under way finishes first; its result is stale by now
    // and the next one starts when it is in.
    if (!m_searching)
        startSearch();
}

bool DeviceSession::isOpening() const
{
    return m_searching || m_searchWanted || m_retryTimer->isActive();
}

void DeviceSession::startSearch()
{
    m_searchWanted = false;
    m_searching = true;
    if (m_searcher.joinable())
        m_searcher.join(); // it has delivered; it is at its end
    const quint64 generation = m_generation;
    const DeviceIdentity identity = m_identity;
    auto search = [this, generation, identity] {
        FoundBase found = findWheelBase(identity);
        {
            std::lock_guard<std::mutex> lock(m_foundMutex);
            m_found = std::move(found);
            m_foundGeneration = generation;
        }
        QMetaObject::invokeMethod(this, &DeviceSession::searchDone, Qt::QueuedConnection);
    };
    try {
        m_searcher = std::thread(search);
    } catch (const std::system_error &) {
        search(); // no thread to be had: search here, deliver all the same
    }
}

void DeviceSession::searchDone()
{
    std::optional<FoundBase> found;
    quint64 generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_foundMutex);
        found.swap(m_found);
        generation = m_foundGeneration;
    }
    m_searching = false;
    if (!found)
        return;
    if (generation != m_generation) {
        discardFoundBase(*found);
        if (m_searchWanted)
            startSearch();
        return;
    }

    takeFound(*found);
    const bool connected = m_deviceFound && isOpen();
    if (!connected) {
        // Half a base is no base: nothing to read from or nothing to send
        // to. Say "not connected" until a later attempt opens both.
        closeLinkHandles();
        m_deviceFound = false;
        m_devicePath.clear();
        // Ready a moment later, as a socket that appears before its device
        // listens or an identity that comes late once.
        constexpr int FirstPauseMs = 100;
        constexpr int Attempts = 5;
        if (m_lastError != LinkError::NotPermitted && m_attempt < Attempts)
            m_retryTimer->start(FirstPauseMs << m_attempt++);
    }
    if (connected)
        m_attempt = 0;
    emit openFinished(connected);
}

void DeviceSession::dropPendingOpen()
{
    ++m_generation;
    m_searchWanted = false;
    m_retryTimer->stop();
    m_attempt = 0;
}

bool DeviceSession::isOpen() const
{
    return readHandle != hid::InvalidHandle && writeHandle != hid::InvalidHandle;
}

void DeviceSession::close()
{
    stopReader();
    dropPendingOpen();
    closeLinkHandles();
}

void DeviceSession::forget()
{
    dropPendingOpen();
    m_deviceFound = false;
}

bool DeviceSession::removalEndsLink(const QString &devicePath) const
{
    return !isOpen() || devicePath == m_devicePath;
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
