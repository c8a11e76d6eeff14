#include "devicelink/openusb.h"

#include "devicelink/devicepath.h"
#include "devicelink/linkstate.h"

namespace devicelink {

hid::Handle readHandle = hid::InvalidHandle;
hid::Handle writeHandle = hid::InvalidHandle;
HidpCaps deviceCaps;

namespace {

enum class Query { Matches, Other, Denied };

Query queryIdentity(const std::string &path, const DeviceIdentity &identity)
{
    const hid::Handle query = hid::open(path, hid::Access::Query);
    if (query == hid::InvalidHandle) {
        // A node this user may not even look at keeps its identity to
        // itself; its name still tells whether it would be ours.
        const bool named = pathMatches(QString::fromStdString(path),
                                       QStringLiteral("%1").arg(identity.vendorId, 4, 16, QLatin1Char('0')),
                                       productIdText(identity.productId));
        return hid::lastError() == hid::Error::PermissionDenied && named ? Query::Denied : Query::Other;
    }
    hid::Attributes attributes;
    const bool read = hid::getAttributes(query, attributes);
    hid::close(query);
    return read && attributes.vendorId == identity.vendorId && attributes.productId == identity.productId
               ? Query::Matches
               : Query::Other;
}

// The first reason a handle could not be opened.
void noteFailure(hid::Handle handle, hid::Error &error)
{
    if (handle == hid::InvalidHandle && error == hid::Error::None)
        error = hid::lastError();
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

OpenOutcome openWheelBase(const DeviceIdentity &identity)
{
    OpenOutcome outcome;
    // A re-plug opens new handles; the old ones would otherwise stay open for
    // the rest of the run.
    closeLinkHandles();

    std::string deniedPath;
    for (const std::string &path : hid::enumerate()) {
        const Query query = queryIdentity(path, identity);
        if (query == Query::Denied && deniedPath.empty())
            deniedPath = path;
        if (query != Query::Matches)
            continue;
        outcome.deviceFound = true;
        outcome.devicePath = path;
        outcome.error = hid::Error::None;
        readHandle = hid::open(path, hid::Access::Read);
        noteFailure(readHandle, outcome.error);
        writeHandle = hid::open(path, hid::Access::Write);
        noteFailure(writeHandle, outcome.error);
        break; // the first matching interface wins
    }
    if (!outcome.deviceFound) {
        if (!deniedPath.empty()) {
            outcome.devicePath = deniedPath;
            outcome.error = hid::Error::PermissionDenied;
        }
        return outcome;
    }

    const hid::Handle capsSource = writeHandle != hid::InvalidHandle ? writeHandle : readHandle;
    std::uint16_t length = 0;
    deviceCaps.FeatureReportByteLength = hid::getFeatureReportLength(capsSource, length) ? length : 0;
    return outcome;
}

int openWheelBase(const DeviceIdentity &identity, bool &deviceFound, std::string *openedPath)
{
    const OpenOutcome outcome = openWheelBase(identity);
    deviceFound = outcome.deviceFound;
    if (openedPath && outcome.deviceFound)
        *openedPath = outcome.devicePath;
    return outcome.deviceFound ? 0 : -1;
}

} // namespace devicelink
