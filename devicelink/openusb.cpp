#include "devicelink/openusb.h"

#include "devicelink/linkstate.h"

namespace devicelink {

hid::Handle readHandle = hid::InvalidHandle;
hid::Handle writeHandle = hid::InvalidHandle;
HidpCaps deviceCaps;

namespace {

bool hasIdentity(const std::string &path, const DeviceIdentity &identity)
{
    const hid::Handle query = hid::open(path, hid::Access::Query);
    if (query == hid::InvalidHandle)
        return false;
    hid::Attributes attributes;
    const bool read = hid::getAttributes(query, attributes);
    hid::close(query);
    return read && attributes.vendorId == identity.vendorId && attributes.productId == identity.productId;
}

void closeHandle(hid::Handle &handle)
{
    if (handle != hid::InvalidHandle)
        hid::close(handle);
    handle = hid::InvalidHandle;
}

} // namespace

void closeLinkHandles()
{
    closeHandle(readHandle);
    closeHandle(writeHandle);
}

int openWheelBase(const DeviceIdentity &identity, bool &deviceFound, std::string *openedPath)
{
    deviceFound = false;
    // A re-plug opens new handles; the old ones would otherwise stay open for
    // the rest of the run.
    closeLinkHandles();

    for (const std::string &path : hid::enumerate()) {
        if (!hasIdentity(path, identity))
            continue;
        deviceFound = true;
        if (openedPath)
            *openedPath = path;
        readHandle = hid::open(path, hid::Access::Read);
        writeHandle = hid::open(path, hid::Access::Write);
        break; // the first matching interface wins
    }
    if (!deviceFound)
        return -1;

    const hid::Handle capsSource = writeHandle != hid::InvalidHandle ? writeHandle : readHandle;
    std::uint16_t length = 0;
    deviceCaps.FeatureReportByteLength = hid::getFeatureReportLength(capsSource, length) ? length : 0;
    return 0;
}

} // namespace devicelink
