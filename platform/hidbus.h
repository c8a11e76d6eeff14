// What a backend provides to the HID port. Internal to the platform layer.
#pragma once

#include "platform/devicemonitor.h"
#include "platform/hidport.h"

#include <memory>
#include <string>
#include <vector>

namespace hid::detail {

// One open connection to one interface. The port keeps it alive while any
// call on it is running, so cancel() may race with read() but never with
// destruction.
class OpenDevice
{
public:
    virtual ~OpenDevice() = default;

    virtual bool attributes(Attributes &attributes) = 0;
    virtual bool featureReportLength(std::uint16_t &length) = 0;
    virtual bool setFeature(const std::uint8_t *data, std::size_t length) = 0;
    virtual ReadResult read(std::uint8_t *buffer, std::size_t capacity) = 0;

    // Each failing call sets the thread's last error.
    // Ends a pending read and makes every later one return Closed.
    // Called from any thread.
    virtual void cancel() = 0;
};

class Bus
{
public:
    virtual ~Bus() = default;

    virtual std::vector<std::string> enumerate() = 0;
    virtual std::unique_ptr<OpenDevice> open(const std::string &devicePath, Access access) = 0;
    virtual std::unique_ptr<DeviceMonitor> createMonitor() = 0;
    virtual std::string deviceNode(const std::string &devicePath) = 0;
};

// Backends report why a call failed through this; the port clears it before
// each call.
void setLastError(Error error);
// The error an errno value of a failed open, write or ioctl stands for.
Error errorFromErrno(int error);

std::unique_ptr<Bus> makeHidrawBus();
std::unique_ptr<Bus> makeHidsimBus(const std::string &directory);

} // namespace hid::detail
