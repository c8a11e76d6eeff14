// The joystick report (report ID 1): where the wheel is, the six analogue
// axes of the attached pedals and other peripherals, and 64 buttons.
#pragma once

#include "protocol/inputreport.h"

#include <array>
#include <cstdint>

namespace protocol {

constexpr std::uint16_t WheelCentre = 0x7FFF;
constexpr std::uint16_t AxisMaximum = 4095; // 12 bits
constexpr int ButtonCount = 64;

struct JoystickState {
    std::uint16_t wheelPosition = WheelCentre;
    std::array<std::uint16_t, 6> axes{};   // 0..4095 each
    std::array<std::uint8_t, 8> buttons{}; // button 1 is bit 7 of the first byte
    bool operator==(const JoystickState &o) const
    {
        return wheelPosition == o.wheelPosition && axes == o.axes && buttons == o.buttons;
    }
};

// Axes are packed two to three bytes: axis 1 is byte 3 and the low nibble of
// byte 4, axis 2 the high nibble of byte 4 and byte 5, and so on.
JoystickState decodeJoystickReport(const InputReport &report);
// Values above 12 bits are cut to 12.
InputReport encodeJoystickReport(const JoystickState &state);

// Button 1..64; false for any other number.
bool buttonPressed(const JoystickState &state, int button);
void setButton(JoystickState &state, int button, bool pressed);

// The wheel's angle in degrees for a steering range: half the range either
// side of the centre, in 32-bit integer arithmetic that cuts toward zero
// (position 0 at range 900 is -450, 65534 is 450, 32768 is 0).
int wheelAngle(std::uint16_t steeringRange, std::uint16_t position);

} // namespace protocol
