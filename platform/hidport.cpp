// The handle table in front of the backends. Handles are numbers rather than
// pointers so that the reader thread and the GUI thread can share one without
// owning the device: a call in progress keeps its device alive, and closing
// from another thread only cancels it.
#include "platform/hidport.h"

#include "platform/hidbus.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace hid {
namespace {

struct Table {
    std::mutex mutex;
    std::map<Handle, std::shared_ptr<detail::OpenDevice>> devices;
    Handle next = 1;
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
    return dir.empty() ? detail::makeHidrawBus() : detail::makeHidsimBus(dir);
}

} // namespace

Backend currentBackend()
{
    return simulatedBusDirectory().empty() ? Backend::Hidraw : Backend::Hidsim;
}

std::vector<std::string> enumerate()
{
    return currentBus()->enumerate();
}

Handle open(const std::string &devicePath, Access access)
{
    std::unique_ptr<detail::OpenDevice> device = currentBus()->open(devicePath, access);
    if (!device)
        return InvalidHandle;
    Table &t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    const Handle handle = t.next++;
    t.devices.emplace(handle, std::move(device));
    return handle;
}

bool getAttributes(Handle handle, Attributes &attributes)
{
    const auto device = find(handle);
    return device && device->attributes(attributes);
}

bool getFeatureReportLength(Handle handle, std::uint16_t &length)
{
    const auto device = find(handle);
    return device && device->featureReportLength(length);
}

bool setFeature(Handle handle, const std::uint8_t *data, std::size_t length)
{
    const auto device = find(handle);
    return device && data && length > 0 && device->setFeature(data, length);
}

ReadResult read(Handle handle, std::uint8_t *buffer, std::size_t capacity)
{
    const auto device = find(handle);
    if (!device)
        return {ReadStatus::Closed, 0};
    return device->read(buffer, capacity);
}

void close(Handle handle)
{
    std::shared_ptr<detail::OpenDevice> device;
    {
        Table &t = table();
        std::lock_guard<std::mutex> lock(t.mutex);
        const auto it = t.devices.find(handle);
        if (it == t.devices.end())
            return;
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

std::unique_ptr<DeviceMonitor> createDeviceMonitor()
{
    return currentBus()->createMonitor();
}

} // namespace hid
