// The tuner's commands to the wheel base, byte for byte. Pure: the window
// gathers the values, these functions lay them out, SendDataToUsb sends.
#pragma once

#include "protocol/wheelbase.h"

#include <array>
#include <cstdint>

namespace protocol {

using CommandFrame = std::array<std::uint8_t, CommandLength>;

constexpr std::uint8_t CentreWheelCommand = 0x2D;
constexpr std::uint8_t SaveParametersRequest = 0x24;

struct MachineValues {
    int steeringAngle = 0;    // degrees, bytes 2-3
    std::uint8_t command = 0; // byte 4: centre request or the device's last value
    int forceFeedback = 0;    // signed, byte 5
    int filter = 0;
    int spring = 0;
    int damper = 0;
    int returnSpeed = 0;
    int friction = 0;
};

CommandFrame machineReport(const MachineValues &values);
// Gains in the order spring, damper, inertia, friction, constant, periodic.
CommandFrame gameReport(const std::array<int, 6> &gains);
CommandFrame readSaveRequest(std::uint8_t readRequest, std::uint8_t saveRequest);
CommandFrame modeReport(int motorSpeedIndex, int gameModeIndex);

} // namespace protocol
