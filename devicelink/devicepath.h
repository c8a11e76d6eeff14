// Deciding whether a device-change notification concerns our wheel base, by
// looking at the device path alone (the device may already be gone).
#pragma once

#include "protocol/wheelbase.h"

#include <QString>

#include <cstdint>

namespace devicelink {

// The vendor text every program compares with.
inline const QString WheelVendorText = QString::fromLatin1(protocol::VendorIdText);

// "0" followed by the product ID in lower-case hexadecimal: 0x0522 -> "0522".
QString productIdText(std::uint16_t productId);

// The four characters that start four characters after the first "VID" or
// "PID" (any case), i.e. after "VID_". A path without the key yields text from
// near its start, which never matches an ID.
QString idTextAfter(const QString &devicePath, const QString &key);

// Vendor and product texts compared exactly, case included.
bool pathMatches(const QString &devicePath, const QString &vendorText, const QString &productText);

} // namespace devicelink
