// The handle table in front of the backends. Handles are numbers rather than
// pointers so that the reader thread and the GUI thread can share one without
// owning the device: a call in progress keeps its device alive, and closing
// from another thread only cancels it.
#include "platform/hidport.h"

#include "platform/hidbus.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>

namespace hid {
namespace {

// Per-thread, so each thread reads the error of its own last call.
thread_local Error threadLastError = Error::None;

struct Table {
    std::mutex mutex;
    std::map<Handle, std::shared_ptr<detail::OpenDevice>> devices;
    // Handles come from incrementing next, starting at 1, and are never handed out again.
    Handle next = 1;
    // Counts close() calls on handles that are not in the table, excluding InvalidHandle.
    std::size_t staleCloses = 0;
};

Table &table()
{
    static Table t;
    return t;
}

std::shared_ptr<detail::OpenDevice> find(Handle handle)
{
    if (handle == InvalidHandle)
        return nullptr;
    Table &t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    const auto it = t.devices.find(handle);
    // Returning a shared_ptr copy keeps the device alive through the caller's call, even if
    // close() removes it from the table meanwhile.
    return it == t.devices.end() ? nullptr : it->second;
}

std::string simulatedBusDirectory()
{
    const char *dir = std::getenv("HIDSIM_DIR");
    return dir ? std::string(dir) : std::string();
}

std::unique_ptr<detail::Bus> currentBus()
{
    const std::string dir = simulatedBusDirectory();
    // A new bus is built on every call. A non-empty HIDSIM_DIR selects the simulated backend with
    // that directory; otherwise the hidraw backend is used.
    return dir.empty() ? detail::makeHidrawBus() : detail::makeHidsimBus(dir);
}

// A call on a handle that is not (or no longer) in the table: closed under us.
template <typename T>
T closedHandle(T result)
{
    threadLastError = Error::Gone;
    return result;
}

} // namespace

namespace detail {

void setLastError(Error error)
{
    threadLastError = error;
}

Error errorFromErrno(int error)
{
    switch (error) {
    case 0:
        return Error::None;
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENAMETOOLONG:
        return Error::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return Error::PermissionDenied;
    case ENODEV:
    case EIO:
    case EPIPE:
    case ECONNRESET:
    case ECONNREFUSED:
    case ESHUTDOWN:
    case ENOTCONN:
    case EBADF:
        // Errors that mean the device or its connection went away map to Gone.
        return Error::Gone;
    case ETIMEDOUT:
    case EAGAIN:
        return Error::TimedOut;
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case ENOBUFS:
        return Error::OutOfResources;
    default:
        return Error::Other;
    }
}

} // namespace detail

Error lastError()
{
    return threadLastError;
}

const char *errorName(Error error)
{
    switch (error) {
    case Error::None:
        return "none";
    case Error::NotFound:
        return "not found";
    case Error::PermissionDenied:
        return "permission denied";
    case Error::Gone:
        return "gone";
    case Error::Refused:
        return "refused";
    case Error::TimedOut:
        return "timed out";
    case Error::Malformed:
        return "malformed answer";
    case Error::OutOfResources:
        return "out of resources";
    case Error::Other:
        break;
    }
    // Error::Other, and any value not listed, falls through to "failed".
    return "failed";
}

std::string deviceNode(const std::string &devicePath)
{
    return currentBus()->deviceNode(devicePath);
}

Backend currentBackend()
{
    return simulatedBusDirectory().empty() ? Backend::Hidraw : Backend::Hidsim;
}

std::vector<std::string> enumerate()
{
    threadLastError = Error::None;
    return currentBus()->enumerate();
}

Handle open(const std::string &devicePath, Access access)
{
    threadLastError = Error::None;
    std::unique_ptr<detail::OpenDevice> device = currentBus()->open(devicePath, access);
    if (!device) {
        // A backend that fails without setting an error is reported as Other, so a failed open
        // never leaves None.
        if (threadLastError == Error::None)
            threadLastError = Error::Other;
        return InvalidHandle;
    }
    Table &t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    const Handle handle = t.next++;
    t.devices.emplace(handle, std::move(device));
    return handle;
}

bool getAttributes(Handle handle, Attributes &attributes)
{
    threadLastError = Error::None;
    const auto device = find(handle);
    if (!device)
        return closedHandle(false);
    return device->attributes(attributes);
}

bool getFeatureReportLength(Handle handle, std::uint16_t &length)
{
    threadLastError = Error::None;
    const auto device = find(handle);
    if (!device)
        return closedHandle(false);
    if (device->featureReportLength(length))
        return true;
    // A failed length query with no error from the backend counts as Malformed.
    if (threadLastError == Error::None)
        threadLastError = Error::Malformed;
    return false;
}

bool setFeature(Handle handle, const std::uint8_t *data, std::size_t length)
{
    threadLastError = Error::None;
    const auto device = find(handle);
    if (!device)
        return closedHandle(false);
    // Null data or a zero length fails here, before the backend is reached.
    if (!data || length == 0) {
        threadLastError = Error::Other;
        return false;
    }
    if (device->setFeature(data, length))
        return true;
    if (threadLastError == Error::None)
        threadLastError = Error::Other;
    return false;
}

ReadResult read(Handle handle, std::uint8_t *buffer, std::size_t capacity)
{
    threadLastError = Error::None;
    const auto device = find(handle);
    if (!device)
        return closedHandle(ReadResult{ReadStatus::Closed, 0});
    const ReadResult result = device->read(buffer, capacity);
    // Any result other than a report, with no error from the backend, becomes Gone, which matches
    // a device closed while the read was waiting.
    if (result.status != ReadStatus::Report && threadLastError == Error::None)
        threadLastError = Error::Gone;
    return result;
}

void close(Handle handle)
{
    std::shared_ptr<detail::OpenDevice> device;
    {
        Table &t = table();
        std::lock_guard<std::mutex> lock(t.mutex);
        const auto it = t.devices.find(handle);
        if (it == t.devices.end()) {
            // Closing an unknown or already closed handle is only counted, not reported as an
            // error; closing InvalidHandle is ignored.
            if (handle != InvalidHandle)
                ++t.staleCloses;
            return;
        }
        // The device is moved out and erased under the lock, so later find() calls fail at once;
        // cancel then runs after the lock is released.
        device = std::move(it->second);
        t.devices.erase(it);
    }
    // A reader blocked on this device holds its own reference; it wakes up,
    // returns Closed and drops the last reference on its way out.
    device->cancel();
}

std::size_t openHandleCount()
{
    Table &t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.devices.size();
}

std::size_t staleCloseCount()
{
    Table &t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.staleCloses;
}

std::unique_ptr<DeviceMonitor> createDeviceMonitor()
{
    // Like the other entry points, this uses the backend that HIDSIM_DIR selects at the time of
    // the call.
    return currentBus()->createMonitor();
}

} // namespace hid
