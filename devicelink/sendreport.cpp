/*
 * Sends one command to the device as a feature report of the device's own feature-report length,
 * with zeros after the command bytes. The in-flight flag is process-wide and is used only when the
 * guard is on, so unguarded sends neither check it nor set it.
 */
#include "devicelink/sendreport.h"

#include "devicelink/linkstate.h"
#include "devicelink/logging.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace devicelink {
namespace {
std::atomic<bool> sendInFlight{false};
}

int sendFeatureReport(const std::uint8_t *command, std::size_t commandLength, bool deviceFound,
                      InFlightGuard guard)
{
    if (!deviceFound || writeHandle == hid::InvalidHandle)
        return -1;
    const std::size_t length = deviceCaps.FeatureReportByteLength;
    if (length < commandLength) {
        // A cut command could mean something else to the device.
        qCDebug(lcDeviceLink) << "feature report of" << length << "bytes cannot hold a command of"
                              << commandLength;
        return -1;
    }
    // exchange sets the flag and returns its old value. If that value is true, a guarded send is
    // already running, and this call returns without clearing the flag it does not own.
    if (guard == InFlightGuard::On && sendInFlight.exchange(true))
        return -1;

    // A 33-byte report and an 11-byte command leave bytes 11 to 32 at zero.
    std::vector<std::uint8_t> report(length, 0);
    std::copy(command, command + commandLength, report.begin());
    const bool sent = hid::setFeature(writeHandle, report.data(), report.size());

    // The flag is cleared whether or not the device accepted the report.
    if (guard == InFlightGuard::On)
        sendInFlight = false;
    return sent ? 1 : 0;
}

} // namespace devicelink
