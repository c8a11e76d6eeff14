/*
 * Converts between the 20-byte joystick report and JoystickState. The wheel is a little-endian
 * 16-bit value, the six 12-bit axes are packed in pairs into three bytes each, and 64 button bits
 * follow. Encoding mirrors decoding, so a state whose axes fit 12 bits survives a round trip
 * unchanged. The button helpers share one bit-locating step that rejects numbers outside 1..64.
 */
#include "protocol/joystickreport.h"

namespace protocol {

JoystickState decodeJoystickReport(const InputReport &r)
{
    JoystickState s;
    // Bytes 1 and 2, low byte first.
    s.wheelPosition = static_cast<std::uint16_t>(r[1] | (r[2] << 8));
    // Each group of three bytes carries two axes.
    for (std::size_t pair = 0; pair < 3; ++pair) {
        const std::size_t at = 3 + 3 * pair;
        // For bytes 0x34 0xA2 0x5B, the first axis is 0x234 and the second is 0xA | 0x5B0 = 0x5BA.
        s.axes[2 * pair] = static_cast<std::uint16_t>(r[at] | ((r[at + 1] & 0x0F) << 8));
        s.axes[2 * pair + 1] = static_cast<std::uint16_t>((r[at + 1] >> 4) | (r[at + 2] << 4));
    }
    for (std::size_t i = 0; i < s.buttons.size(); ++i)
        s.buttons[i] = r[12 + i];
    return s;
}

InputReport encodeJoystickReport(const JoystickState &s)
{
    InputReport r{};
    r[0] = JoystickReportId;
    r[1] = static_cast<std::uint8_t>(s.wheelPosition & 0xFF);
    r[2] = static_cast<std::uint8_t>(s.wheelPosition >> 8);
    for (std::size_t pair = 0; pair < 3; ++pair) {
        const std::size_t at = 3 + 3 * pair;
        // Masking cuts each axis to 12 bits: 5000 (0x1388) is sent as 904 (0x388).
        const unsigned first = s.axes[2 * pair] & AxisMaximum;
        const unsigned second = s.axes[2 * pair + 1] & AxisMaximum;
        r[at] = static_cast<std::uint8_t>(first & 0xFF);
        // The first axis's top nibble goes low and the second axis's bottom nibble goes high, the
        // reverse of the decode above.
        r[at + 1] = static_cast<std::uint8_t>((first >> 8) | ((second & 0x0F) << 4));
        r[at + 2] = static_cast<std::uint8_t>(second >> 4);
    }
    for (std::size_t i = 0; i < s.buttons.size(); ++i)
        r[12 + i] = s.buttons[i];
    return r;
}

namespace {
bool buttonBit(int button, std::size_t &byte, std::uint8_t &mask)
{
    // A false result makes buttonPressed report false and setButton do nothing.
    if (button < 1 || button > ButtonCount)
        return false;
    byte = static_cast<std::size_t>((button - 1) / 8);
    // Most significant bit first: button 1 is byte 0 mask 0x80, and button 10 is byte 1 mask 0x40.
    mask = static_cast<std::uint8_t>(0x80 >> ((button - 1) % 8));
    return true;
}
} // namespace

bool buttonPressed(const JoystickState &s, int button)
{
    std::size_t byte = 0;
    std::uint8_t mask = 0;
    return buttonBit(button, byte, mask) && (s.buttons[byte] & mask) != 0;
}

void setButton(JoystickState &s, int button, bool pressed)
{
    std::size_t byte = 0;
    std::uint8_t mask = 0;
    if (!buttonBit(button, byte, mask))
        return;
    if (pressed)
        s.buttons[byte] = static_cast<std::uint8_t>(s.buttons[byte] | mask);
    else
        s.buttons[byte] = static_cast<std::uint8_t>(s.buttons[byte] & ~mask);
}

int wheelAngle(std::uint16_t steeringRange, std::uint16_t position)
{
    // At most 32767 * 32768 in magnitude: fits in 32 bits for any range.
    const std::int32_t half = steeringRange / 2;
    // At range 900, position 49151 gives 450 * 16384 / 32767 = 225. An odd range loses its half
    // degree: 901 uses 450.
    return half * (static_cast<std::int32_t>(position) - WheelCentre) / WheelCentre;
}

} // namespace protocol
