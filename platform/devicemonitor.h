// Arrival and removal of HID interfaces, reported with their device paths.
// The monitor exposes a file descriptor that becomes readable when changes
// are waiting, so an event loop can watch it without a thread of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace hid {

struct DeviceChange {
    enum Kind { Arrival, Removal };
    Kind kind = Arrival;
    std::string devicePath;
};

class DeviceMonitor
{
public:
    virtual ~DeviceMonitor() = default;

    // Readable when readChanges() has something to return; -1 when the
    // monitor could not be set up (then it reports nothing).
    virtual int fd() const = 0;

    // Drains what is waiting without blocking.
    virtual std::vector<DeviceChange> readChanges() = 0;
};

// A monitor for the current backend. Create it before enumerating, so a
// device plugged in between is not missed.
std::unique_ptr<DeviceMonitor> createDeviceMonitor();

} // namespace hid
