#pragma once

#include <cstdint>

namespace devicelink {

struct DeviceIdentity {
    std::uint16_t vendorId;
    std::uint16_t productId;
};

constexpr DeviceIdentity TunerIdentity{0x0483, 0x0522};
constexpr DeviceIdentity ChannelSetterIdentity{0x0483, 0x0522};
constexpr DeviceIdentity UpdaterIdentity{0x0483, 0x0524};

// Finds the first HID interface with this identity and opens it for reading
// and for writing. `deviceFound` is set as soon as the identity matches, before
// the opens, so it can be true while a handle stayed invalid. Handles of an
// earlier open are closed first. Returns -1 when no interface matched.
int openWheelBase(const DeviceIdentity &identity, bool &deviceFound);

// Closes both handles (the read handle's pending read ends at once).
void closeLinkHandles();

} // namespace devicelink
