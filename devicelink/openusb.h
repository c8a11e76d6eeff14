#pragma once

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

// Finds the first HID interface with this identity and opens it for reading
// and for writing. `deviceFound` is set as soon as the identity matches, before
// the opens, so it can be true while a handle stayed invalid. Handles of an
// earlier open are closed first. Returns -1 when no interface matched.
// `openedPath`, when given, receives the matching interface's path.
int openWheelBase(const DeviceIdentity &identity, bool &deviceFound, std::string *openedPath = nullptr);

// Closes both handles (the read handle's pending read ends at once).
void closeLinkHandles();

} // namespace devicelink
