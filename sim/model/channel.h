// The radio channel as the simulated base keeps it. The base reports its
// channel in byte 2 of its block-7 report, whose bytes 3 to 7 belong to the
// third axis: the channel rides along whenever the base sends that report (in
// its answer to the read request, for one), and a channel the host sets is
// kept and reported back in the same report.
#pragma once

#include "protocol/inputreport.h"
#include "sim/simdevice.h"

#include <atomic>
#include <cstdint>

namespace sim {

class WheelBaseModel;

class ChannelModel
{
public:
    static constexpr std::uint8_t DefaultChannel = 1;

    explicit ChannelModel(std::uint8_t channel = DefaultChannel);

    std::uint8_t channel() const { return m_channel; }

    enum class Outcome {
        NotChannel, // not a set-channel command
        Stored,     // a channel from 1 to 127: kept
        Refused,    // a channel the base does not have
    };
    // One feature report from the host (any thread).
    Outcome onFeatureReport(const Bytes &report);

    // Writes the channel into a block-7 report; other reports stay as they are.
    void fill(protocol::InputReport &report) const;

private:
    std::atomic<std::uint8_t> m_channel;
};

// Makes the base behind `model` keep `channel`: its block-7 reports carry the
// channel, and a set-channel command is answered with that report or, for a
// channel the base does not have, refused. `channel` must outlive `model`.
void attachChannel(WheelBaseModel &model, ChannelModel &channel);

} // namespace sim
