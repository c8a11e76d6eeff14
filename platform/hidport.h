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

// Why the last call of this thread failed, in the terms a user can act on.
// Every call below sets it (None on success), the way GetLastError() works on
// the system this port stands in for; it is per thread, so the reader's
// failures never overwrite what the GUI thread is about to look at.
enum class Error {
    None,
    NotFound,         // no interface with that path, or not the device it was
    PermissionDenied, // the interface exists, but this user may not open it
    Gone,             // the device went away, or the handle was closed
    Refused,          // the device answered, and said no
    TimedOut,         // the device did not answer in time
    Malformed,        // the device answered with something unusable
    OutOfResources,   // no file descriptor, memory or the like left here
    Other,
};
Error lastError();
// A short name of the error, for logs.
const char *errorName(Error error);

// The file an open of this device path works on (a /dev/hidraw node, a
// simulated bus socket): what a user has to fix when access is denied.
std::string deviceNode(const std::string &devicePath);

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
// Number of close() calls on a valid-looking handle that was not open (closed
// before, or never handed out): lets tests prove that every handle is closed
// exactly once.
std::size_t staleCloseCount();

// Which backend serves the process right now.
enum class Backend { Hidraw, Hidsim };
Backend currentBackend();

} // namespace hid
