// The HID port: everything the device link needs from the operating system's
// HID stack, and nothing more. Plain C++ so that another backend (for example
// one over the Windows HID interfaces) can be written and compiled without Qt.
//
// Two backends exist: `hidraw` (real devices under /dev/hidraw*) and `hidsim`
// (simulated devices, chosen when HIDSIM_DIR is set and not empty). The
// choice is made at each enumeration, open and monitor creation, so a process
// can switch buses between runs of its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hid {

// An open interface. Handles are small integers handed out by this layer;
// they stay unique for the life of the process, so a stale copy never
// reaches a device opened later.
using Handle = std::intptr_t;
constexpr Handle InvalidHandle = -1;

enum class Access {
    Query, // identity and capabilities only
    Read,  // input reports
    Write, // feature reports
};

struct Attributes {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

// Device paths of every HID interface, in a stable order.
std::vector<std::string> enumerate();

// Opens one interface; InvalidHandle on failure.
Handle open(const std::string &devicePath, Access access);

bool getAttributes(Handle handle, Attributes &attributes);

// Length of the device's feature reports, report ID included.
bool getFeatureReportLength(Handle handle, std::uint16_t &length);

// Sends one feature report (byte 0 is the report ID). True when the device
// accepted it.
bool setFeature(Handle handle, const std::uint8_t *data, std::size_t length);

enum class ReadStatus {
    Report, // one input report was read
    Gone,   // the device went away or the read failed
    Closed, // the handle was closed (possibly from another thread)
};

struct ReadResult {
    ReadStatus status = ReadStatus::Closed;
    std::size_t length = 0; // bytes copied into the buffer
};

// Blocks until one input report arrives, the device goes away, or the handle
// is closed from another thread. Copies at most `capacity` bytes.
ReadResult read(Handle handle, std::uint8_t *buffer, std::size_t capacity);

// Closes the handle. Safe to call while another thread is blocked in read()
// on it: that read returns Closed.
void close(Handle handle);

// Number of open handles; lets tests prove that nothing leaks.
std::size_t openHandleCount();

// Which backend serves the process right now.
enum class Backend { Hidraw, Hidsim };
Backend currentBackend();

} // namespace hid
