#pragma once

#include "platform/hidport.h"
#include "protocol/wheelbase.h"

#include <cstdint>
#include <string>

namespace devicelink {

struct DeviceIdentity {
    std::uint16_t vendorId;
    std::uint16_t productId;
};

constexpr DeviceIdentity TunerIdentity{protocol::VendorId, protocol::WheelProductId};
constexpr DeviceIdentity ChannelSetterIdentity{protocol::VendorId, protocol::WheelProductId};
constexpr DeviceIdentity UpdaterIdentity{protocol::VendorId, protocol::UpdaterProductId};

// What one search for the wheel base came to.
struct OpenOutcome {
    // An interface with the identity answered; set before the two opens.
    bool deviceFound = false;
    // The matching interface, or the first one that carries the identity in
    // its name but may not be opened by this user.
    std::string devicePath;
    // Why nothing matched, or why a handle stayed closed; None when both
    // handles are open.
    hid::Error error = hid::Error::NotFound;
};

// A search's outcome together with what it opened, not yet the link's.
struct FoundBase {
    OpenOutcome outcome;
    hid::Handle read = hid::InvalidHandle;
    hid::Handle write = hid::InvalidHandle;
    std::uint16_t featureReportLength = 0;
};

// Finds the first HID interface with this identity and opens it for reading
// and for writing, leaving the link's handles alone; callable from any
// thread. The interfaces are asked for their identity side by side, so a
// bus full of silent interfaces costs one identity time-out, not one each.
FoundBase findWheelBase(const DeviceIdentity &identity);
// Makes a search's handles the link's (closing the earlier ones).
void adoptFoundBase(const FoundBase &found);
// Closes what a search opened, when nobody wants it any more.
void discardFoundBase(const FoundBase &found);

// Finds the first HID interface with this identity and opens it for reading
// and for writing (closing the handles of an earlier open first).
OpenOutcome openWheelBase(const DeviceIdentity &identity);

// Finds the first HID interface with this identity and opens it for reading
// and for writing. `deviceFound` is set as soon as the identity matches, before
// the opens, so it can be true while a handle stayed invalid. Handles of an
// earlier open are closed first. Returns -1 when no interface matched.
// `openedPath`, when given, receives the matching interface's path.
int openWheelBase(const DeviceIdentity &identity, bool &deviceFound, std::string *openedPath = nullptr);

// Closes both handles (the read handle's pending read ends at once).
void closeLinkHandles();

} // namespace devicelink
