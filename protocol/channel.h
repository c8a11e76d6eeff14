// The radio channel of the wheel base: the channel setter's two commands, the
// set-channel command as the base reads it, and the channel report.
//
// The base reports its channel in byte 2 of its block-7 report; bytes 3 to 7
// of the same report carry the third axis's switch and limits for the tuner.
#pragma once

#include "protocol/commandframes.h"
#include "protocol/inputreport.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace protocol {

constexpr std::uint8_t ChannelBlock = Axis3Block;

// The channels a person can choose.
constexpr int FirstChannel = 1;
constexpr int LastChannel = 127;

// 0x80 0x03 0x01: asks the base to report its stored parameters, the channel
// among them.
CommandFrame channelReadRequest();

// 0x80 0x07 n: makes n the base's channel.
CommandFrame setChannelCommand(std::uint8_t channel);

// The channel in a set-channel command as the base receives it (any length
// from the command's three bytes up); nothing for any other command.
std::optional<std::uint8_t> requestedChannel(const std::uint8_t *command, std::size_t length);

// The channel a report from the base carries, 0 to 255; nothing unless the
// report is the 0x80 block-7 report.
std::optional<std::uint8_t> reportedChannel(const InputReport &report);

} // namespace protocol
