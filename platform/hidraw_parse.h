// Pure parsing for the hidraw backend: the bytes and texts that sysfs and
// the kernel hand out, turned into what the HID port reports. No I/O here,
// so every rule can be tested with fixed data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hid::hidraw {

struct HidIdentity {
    std::uint16_t busType = 0; // BUS_USB (3), BUS_BLUETOOTH (5), ...
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

// The value of a HID_ID property, "0003:00000483:00000522": bus type, vendor
// and product in hexadecimal (either case). Fields wider than 16 bits are
// refused: the port's identity is the USB one.
std::optional<HidIdentity> parseHidId(std::string_view value);

// The uevent text of a sysfs hid device (KEY=VALUE lines). Only HID_ID is
// needed; the first one counts.
std::optional<HidIdentity> parseUevent(std::string_view text);

// Length of the feature reports of a device with this report descriptor, as
// the HID port promises it: the largest feature report in bytes plus one byte
// for the report ID. The byte is counted even when the descriptor declares no
// report IDs, because HIDIOCSFEATURE then still takes a leading report number
// (0) before the data; so a buffer of this length always fits any feature
// report and is what setFeature() is given.
//
// 0 when the descriptor has no feature report. nullopt when the descriptor
// cannot be trusted: an item runs past the end, Pop without Push, a report
// ID of 0 or above 255, or a report longer than 65535 bytes. The kernel
// refuses such descriptors too, so a device that has a hidraw node never
// hits this.
std::optional<std::uint16_t> featureReportByteLength(const std::uint8_t *descriptor, std::size_t size);

// Device path of a hidraw node, e.g. "hidraw#vid_0483&pid_0522#/dev/hidraw3".
// The identity sits in the path (lower-case hexadecimal, four digits) so the
// hot-plug matching, which looks for "vid"/"pid" and the four characters
// after the separator, works the same for every backend; the device node at
// the end is what gets opened. The identity in the path is the one seen when
// the path was made; opening checks it against the node again, since node
// numbers are reused after an unplug.
std::string buildDevicePath(std::uint16_t vendorId, std::uint16_t productId, std::string_view devnode);

struct DevicePath {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string devnode; // absolute, under /dev/
};

// The inverse of buildDevicePath(); nullopt for anything it would not build.
std::optional<DevicePath> parseDevicePath(std::string_view path);

} // namespace hid::hidraw
