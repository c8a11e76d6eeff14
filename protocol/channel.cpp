/*
 * Builds the channel setter's read and set commands and takes the channel out of a set-channel
 * command or a block-7 report. Anything else gives nothing.
 */
#include "protocol/channel.h"

namespace protocol {

CommandFrame channelReadRequest()
{
    // Read flag 1 and save flag 0.
    return readSaveRequest(1, 0);
}

CommandFrame setChannelCommand(std::uint8_t channel)
{
    CommandFrame f{};
    f[0] = ParameterReportId;
    f[1] = ChannelBlock;
    f[2] = channel;
    return f;
}

std::optional<std::uint8_t> requestedChannel(const std::uint8_t *command, std::size_t length)
{
    // Null and short input are rejected before any of bytes 0 to 2 are read.
    if (!command || length < 3 || command[0] != ParameterReportId || command[1] != ChannelBlock)
        return std::nullopt;
    return command[2];
}

std::optional<std::uint8_t> reportedChannel(const InputReport &report)
{
    const ReportHeader header = classify(report);
    if (header.kind != ReportKind::Block || header.blockCode != ChannelBlock)
        return std::nullopt;
    return report[2];
}

} // namespace protocol
