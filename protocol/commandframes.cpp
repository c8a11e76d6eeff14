/*
 * Lays out the tuner's commands as zero-filled 11-byte frames that start with report ID 0x80 and
 * the block code. Every field is cut to one byte.
 */
#include "protocol/commandframes.h"

namespace protocol {
namespace {

// Fields are cut to their width: a negative strength goes out as its two's
// complement byte.
std::uint8_t lowByte(int value)
{
    // -10 becomes 0xF6, and 300 becomes 0x2C.
    return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFu);
}

CommandFrame frame(BlockCode block)
{
    CommandFrame f{};
    f[0] = ParameterReportId;
    f[1] = block;
    return f;
}

} // namespace

CommandFrame machineReport(const MachineValues &v)
{
    CommandFrame f = frame(MachineBlock);
    f[2] = lowByte(v.steeringAngle);
    // Low byte first: an angle of 900 (0x384) goes out as 0x84 0x03.
    f[3] = lowByte(v.steeringAngle >> 8);
    f[4] = v.command;
    f[5] = lowByte(v.forceFeedback);
    f[6] = lowByte(v.filter);
    f[7] = lowByte(v.spring);
    f[8] = lowByte(v.damper);
    f[9] = lowByte(v.returnSpeed);
    f[10] = lowByte(v.friction);
    return f;
}

CommandFrame gameReport(const std::array<int, 6> &gains)
{
    CommandFrame f = frame(GameBlock);
    for (std::size_t i = 0; i < gains.size(); ++i)
        f[2 + i] = lowByte(gains[i]);
    return f;
}

CommandFrame readSaveRequest(std::uint8_t readRequest, std::uint8_t saveRequest)
{
    CommandFrame f = frame(ReadSaveBlock);
    f[2] = readRequest;
    f[3] = saveRequest;
    return f;
}

CommandFrame modeReport(int motorSpeedIndex, int gameModeIndex)
{
    CommandFrame f = frame(ModeBlock);
    f[2] = lowByte(motorSpeedIndex);
    // Only the low byte of each index is sent; bytes 3 and 5 stay zero.
    f[4] = lowByte(gameModeIndex);
    return f;
}

} // namespace protocol
