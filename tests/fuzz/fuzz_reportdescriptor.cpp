// The hidraw backend reads a device's report descriptor and the texts of
// sysfs and udev: bytes from outside the program. The descriptor walk never
// reads past the end; the device paths that parse are exactly the ones it
// builds.
#include "fuzzcheck.h"

#include "platform/hidraw_parse.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The walk gets exactly the bytes, in a buffer of their own size, so
    // ASan sees a read one past the end.
    const std::string descriptor(reinterpret_cast<const char *>(data), size);
    hid::hidraw::featureReportByteLength(reinterpret_cast<const std::uint8_t *>(descriptor.data()),
                                         descriptor.size());

    const std::string_view text(descriptor);
    hid::hidraw::parseHidId(text);
    hid::hidraw::parseUevent(text);
    if (const auto path = hid::hidraw::parseDevicePath(text)) {
        FUZZ_CHECK(hid::hidraw::buildDevicePath(path->vendorId, path->productId, path->devnode) == text);
    }
    return 0;
}
