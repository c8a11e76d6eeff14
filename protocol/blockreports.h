// The 0x80 reports the wheel base sends the tuner, field by field: what the
// tuner reads out of them, and how the simulated base writes them. Machine
// and game reports have the layout of the commands of the same code
// (commandframes.h), so the base echoes those through the same builders.
#pragma once

#include "protocol/commandframes.h"
#include "protocol/inputreport.h"

#include <array>
#include <cstdint>
#include <optional>

namespace protocol {

constexpr int AxisCount = 6;
constexpr int GameGainCount = 6;

// Machine report (code 0x01): the device's tuning, as MachineValues with the
// strength read back as a signed byte.
MachineValues decodeMachineReport(const InputReport &report);
// Game report (code 0x02): gains in the order spring, damper, inertia,
// friction, constant, periodic.
std::array<int, GameGainCount> decodeGameReport(const InputReport &report);

// Mode report (code 0x04).
struct ModeSelection {
    int motorSpeedIndex = 0; // 0 "Super Soft" ... 4 "Super Hard"
    int gameModeIndex = 0;   // 0 racing, 1 F1
    bool operator==(const ModeSelection &o) const
    {
        return motorSpeedIndex == o.motorSpeedIndex && gameModeIndex == o.gameModeIndex;
    }
};
constexpr int MotorSpeedCount = 5;
constexpr int GameModeCount = 2;
// As received, each index is two bytes, low first, each byte widened as a
// signed char before the high one is shifted in: 0x02 0x00 is 2, 0x80 0x00 is
// -128. Indexes in use read as their plain value.
ModeSelection decodeModeReport(const InputReport &report);
InputReport encodeModeReport(const ModeSelection &mode);

// Axis reports (codes 0x05-0x09 and 0x0B): direction switch and limits of
// one of the six axes, in raw 12-bit units.
struct AxisCalibration {
    bool switchOn = false; // byte 3 == 1; any other value says nothing
    std::uint16_t lower = 0;
    std::uint16_t upper = 0;
    bool operator==(const AxisCalibration &o) const
    {
        return switchOn == o.switchOn && lower == o.lower && upper == o.upper;
    }
};
// 0..5 for the six axis codes, nothing for any other code.
std::optional<int> axisOfBlock(std::uint8_t blockCode);
// The block code of axis 0..5.
std::uint8_t axisBlock(int axis);
AxisCalibration decodeAxisReport(const InputReport &report);
InputReport encodeAxisReport(int axis, const AxisCalibration &calibration);

// Status report (code 0x0A).
struct DeviceStatus {
    std::uint16_t effectFlags = 0;     // game effects the running game uses
    std::uint16_t statusCode = 0;      // 0 normal, 1..8 a fault (devicestatus.h)
    std::uint16_t firmwareVersion = 0; // shown as it is; 5000..5999 is the Pro model
    std::uint16_t voltage = 0;         // supply voltage in volts
    bool operator==(const DeviceStatus &o) const
    {
        return effectFlags == o.effectFlags && statusCode == o.statusCode
               && firmwareVersion == o.firmwareVersion && voltage == o.voltage;
    }
};
DeviceStatus decodeStatusReport(const InputReport &report);
InputReport encodeStatusReport(const DeviceStatus &status);

// A command frame as the base sends the same block back: 20 bytes, the last
// nine zero.
InputReport toInputReport(const CommandFrame &frame);

} // namespace protocol
