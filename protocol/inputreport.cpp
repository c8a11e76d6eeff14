/*
 * Turns raw bytes into a fixed 20-byte report and sorts it by report ID and block code. It also
 * tells which block codes the tuner keeps.
 */
#include "protocol/inputreport.h"

#include <algorithm>

namespace protocol {

InputReport toInputReport(const std::uint8_t *bytes, std::size_t length)
{
    InputReport report{};
    // Longer input is cut at 20 bytes. Null input gives an all-zero report, which classify treats
    // as Unhandled.
    if (bytes)
        std::copy_n(bytes, std::min(length, report.size()), report.begin());
    return report;
}

ReportHeader classify(const InputReport &report)
{
    switch (report[0]) {
    case JoystickReportId:
        return {ReportKind::Joystick, 0};
    case ParameterReportId:
        return {ReportKind::Block, report[1]};
    default:
        return {ReportKind::Unhandled, 0};
    }
}

bool isStoredBlock(std::uint8_t blockCode)
{
    switch (blockCode) {
    case MachineBlock:
    case GameBlock:
    case ModeBlock:
    case Axis1Block:
    case Axis2Block:
    case Axis3Block:
    case Axis4Block:
    case Axis5Block:
    case StatusBlock:
    case Axis6Block:
    // Codes 0x03 and 0x0C, among others, fall to false.
    case StoredBlock:
        return true;
    default:
        return false;
    }
}

} // namespace protocol
