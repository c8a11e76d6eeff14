// The one device link of the process: the handles of the opened wheel base
// and what it told us about itself. Written on the GUI thread only; the
// reader thread gets its own copy of the read handle.
#pragma once

#include "platform/hidport.h"

#include <cstdint>

namespace devicelink {

struct HidpCaps {
    // Length of every feature report sent to the device, report ID included.
    std::uint16_t FeatureReportByteLength = 0;
};

extern hid::Handle readHandle;
extern hid::Handle writeHandle;
extern HidpCaps deviceCaps;

} // namespace devicelink
