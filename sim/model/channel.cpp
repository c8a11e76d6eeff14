/*
 * Keeps the simulated base's radio channel and hooks it into a WheelBaseModel. attachChannel
 * installs a report filler that writes the stored channel into each outgoing channel-block report.
 * It also installs a handler for set-channel commands that stores a valid channel and answers with
 * the axis report for that block, so the host reads back the new channel.
 */
#include "sim/model/channel.h"

#include "protocol/blockreports.h"
#include "protocol/channel.h"
#include "sim/model/wheelbasemodel.h"

namespace sim {

ChannelModel::ChannelModel(std::uint8_t channel)
    : m_channel(channel)
{
}

ChannelModel::Outcome ChannelModel::onFeatureReport(const Bytes &report)
{
    const auto requested = protocol::requestedChannel(report.data(), report.size());
    if (!requested)
        return Outcome::NotChannel;
    // Out-of-range requests are refused and the previous channel stays.
    if (*requested < protocol::FirstChannel || *requested > protocol::LastChannel)
        return Outcome::Refused;
    m_channel = *requested;
    return Outcome::Stored;
}

void ChannelModel::fill(protocol::InputReport &report) const
{
    if (report[0] == protocol::ParameterReportId && report[1] == protocol::ChannelBlock)
        report[2] = m_channel;
}

void attachChannel(WheelBaseModel &model, ChannelModel &channel)
{
    model.setReportFiller([&channel](protocol::InputReport &report) { channel.fill(report); });
    model.setCommandHandler(protocol::ChannelBlock, [&model, &channel](const Bytes &command) {
        // The handler returns false only for a refused channel.
        switch (channel.onFeatureReport(command)) {
        case ChannelModel::Outcome::Refused:
            return false;
        case ChannelModel::Outcome::Stored: {
            // The answer is the full axis report; the filler then adds the channel to it.
            const int axis = *protocol::axisOfBlock(protocol::ChannelBlock);
            model.sendReport(
                protocol::encodeAxisReport(axis, model.parameters().axes[static_cast<std::size_t>(axis)]));
            return true;
        }
        case ChannelModel::Outcome::NotChannel:
            break;
        }
        return true; // cut short: taken, like any command the base does not know
    });
}

} // namespace sim
