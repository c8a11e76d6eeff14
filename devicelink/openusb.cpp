#include "devicelink/openusb.h"

#include "devicelink/devicepath.h"
#include "devicelink/linkstate.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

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

// Asks every interface for its identity, a bounded number at a time side by
// side: a silent interface holds its question for the whole identity
// time-out, and asked one after the other thirty of them would take that
// long thirty times.
std::vector<Query> queryAll(const std::vector<std::string> &paths, const DeviceIdentity &identity)
{
    constexpr std::size_t MaxAtOnce = 16;
    std::vector<Query> answers(paths.size(), Query::Other);
    for (std::size_t first = 0; first < paths.size(); first += MaxAtOnce) {
        const std::size_t last = std::min(paths.size(), first + MaxAtOnce);
        std::vector<std::thread> askers;
        for (std::size_t i = first; i < last; ++i) {
            const auto ask = [&answers, &paths, &identity, i] {
                answers[i] = queryIdentity(paths[i], identity);
            };
            try {
                askers.emplace_back(ask);
            } catch (const std::system_error &) {
                ask(); // no thread to be had: ask here
            }
        }
        for (std::thread &asker : askers)
            asker.join();
        // The first match in enumeration order wins; later waves cannot
        // change that.
        if (std::find(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(last), Query::Matches)
            != answers.begin() + static_cast<std::ptrdiff_t>(last))
            break;
    }
    return answers;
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

FoundBase findWheelBase(const DeviceIdentity &identity)
{
    FoundBase found;
    OpenOutcome &outcome = found.outcome;
    const std::vector<std::string> paths = hid::enumerate();
    const std::vector<Query> answers = queryAll(paths, identity);

    std::string deniedPath;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (answers[i] == Query::Denied && deniedPath.empty())
            deniedPath = paths[i];
        if (answers[i] != Query::Matches)
            continue;
        const std::string &path = paths[i];
        outcome.deviceFound = true;
        outcome.devicePath = path;
        outcome.error = hid::Error::None;
        found.read = hid::open(path, hid::Access::Read);
        noteFailure(found.read, outcome.error);
        found.write = hid::open(path, hid::Access::Write);
        noteFailure(found.write, outcome.error);
        break; // the first matching interface wins
    }
    if (!outcome.deviceFound) {
        if (!deniedPath.empty()) {
            outcome.devicePath = deniedPath;
            outcome.error = hid::Error::PermissionDenied;
        }
        return found;
    }
    const hid::Handle capsSource = found.write != hid::InvalidHandle ? found.write : found.read;
    if (!hid::getFeatureReportLength(capsSource, found.featureReportLength))
        found.featureReportLength = 0;
    return found;
}

void adoptFoundBase(const FoundBase &found)
{
    closeLinkHandles();
    readHandle = found.read;
    writeHandle = found.write;
    if (found.outcome.deviceFound)
        deviceCaps.FeatureReportByteLength = found.featureReportLength;
}

void discardFoundBase(const FoundBase &found)
{
    for (const hid::Handle handle : {found.read, found.write}) {
        if (handle != hid::InvalidHandle)
            hid::close(handle);
    }
}

OpenOutcome openWheelBase(const DeviceIdentity &identity)
{
    // A re-plug opens new handles; the old ones would otherwise stay open for
    // the rest of the run.
    closeLinkHandles();
    const FoundBase found = findWheelBase(identity);
    adoptFoundBase(found);
    return found.outcome;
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
