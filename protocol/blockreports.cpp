/*
 * Reads and writes the fields of the base's 0x80 reports, all laid out as little-endian 16-bit
 * values or single bytes after the report ID and block code. Decoders only pick bytes out of a
 * report they are given. Encoders start from a zeroed report holding just the ID and code, then
 * fill their fields, so any byte they do not set stays zero. The axis helpers map the six axis
 * indexes to their block codes through one table.
 */
#include "protocol/blockreports.h"

namespace protocol {
namespace {

std::uint16_t u16At(const InputReport &r, std::size_t at)
{
    // Low byte first: the bytes 0x34 0x12 read as 0x1234.
    return static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8));
}

void putU16(InputReport &r, std::size_t at, std::uint16_t value)
{
    r[at] = static_cast<std::uint8_t>(value & 0xFF);
    r[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

InputReport blockReport(std::uint8_t code)
{
    InputReport r{};
    r[0] = ParameterReportId;
    r[1] = code;
    return r;
}

// Both bytes are widened as signed chars and OR-ed, the way the device's
// indexes have always been read; only 0..127 in the low byte with a zero
// high byte comes out as the plain number.
int signedIndexAt(const InputReport &r, std::size_t at)
{
    const int low = static_cast<std::int8_t>(r[at]);
    const int high = static_cast<std::int8_t>(r[at + 1]);
    // The high byte is shifted as unsigned so a negative value is never left-shifted. 0x00 0x01
    // gives 256, but 0xFF 0x00 gives -1, because the widened low byte's sign bits cover the high
    // byte.
    return low | static_cast<int>(static_cast<unsigned>(high) << 8);
}

// Axis n is entry n; 0x0A is skipped because that code is the status report.
constexpr std::array<std::uint8_t, AxisCount> AxisBlocks = {Axis1Block, Axis2Block, Axis3Block,
                                                            Axis4Block, Axis5Block, Axis6Block};

} // namespace

MachineValues decodeMachineReport(const InputReport &r)
{
    MachineValues v;
    v.steeringAngle = u16At(r, 2);
    v.command = r[4];
    // The strength is a signed byte, so 0xF6 reads as -10.
    v.forceFeedback = static_cast<std::int8_t>(r[5]);
    v.filter = r[6];
    v.spring = r[7];
    v.damper = r[8];
    v.returnSpeed = r[9];
    v.friction = r[10];
    return v;
}

std::array<int, GameGainCount> decodeGameReport(const InputReport &r)
{
    std::array<int, GameGainCount> gains{};
    for (std::size_t i = 0; i < gains.size(); ++i)
        gains[i] = r[2 + i];
    return gains;
}

ModeSelection decodeModeReport(const InputReport &r)
{
    return {signedIndexAt(r, 2), signedIndexAt(r, 4)};
}

InputReport encodeModeReport(const ModeSelection &mode)
{
    InputReport r = blockReport(ModeBlock);
    // Unlike modeReport, both bytes of each index are written, so -1 goes out as 0xFF 0xFF.
    putU16(r, 2, static_cast<std::uint16_t>(mode.motorSpeedIndex));
    putU16(r, 4, static_cast<std::uint16_t>(mode.gameModeIndex));
    return r;
}

std::optional<int> axisOfBlock(std::uint8_t blockCode)
{
    for (std::size_t axis = 0; axis < AxisBlocks.size(); ++axis) {
        // A linear search: 0x0B gives 5 and 0x0A gives nothing.
        if (AxisBlocks[axis] == blockCode)
            return static_cast<int>(axis);
    }
    return std::nullopt;
}

std::uint8_t axisBlock(int axis)
{
    // at() throws std::out_of_range for any axis outside 0..5; a negative axis becomes a huge
    // index and also throws.
    return AxisBlocks.at(static_cast<std::size_t>(axis));
}

AxisCalibration decodeAxisReport(const InputReport &r)
{
    // Byte 2 is not read.
    return {r[3] == 1, u16At(r, 4), u16At(r, 6)};
}

InputReport encodeAxisReport(int axis, const AxisCalibration &calibration)
{
    InputReport r = blockReport(axisBlock(axis));
    // Byte 2 is left zero.
    r[3] = calibration.switchOn ? 1 : 0;
    putU16(r, 4, calibration.lower);
    putU16(r, 6, calibration.upper);
    return r;
}

DeviceStatus decodeStatusReport(const InputReport &r)
{
    // Four 16-bit fields at bytes 2, 4, 6 and 8, in the order of the struct.
    return {u16At(r, 2), u16At(r, 4), u16At(r, 6), u16At(r, 8)};
}

InputReport encodeStatusReport(const DeviceStatus &status)
{
    InputReport r = blockReport(StatusBlock);
    putU16(r, 2, status.effectFlags);
    putU16(r, 4, status.statusCode);
    putU16(r, 6, status.firmwareVersion);
    putU16(r, 8, status.voltage);
    return r;
}

InputReport toInputReport(const CommandFrame &frame)
{
    // The 11 command bytes are copied and bytes 11 to 19 stay zero.
    return toInputReport(frame.data(), frame.size());
}

} // namespace protocol
