// What the status report means: the status codes, the game effects behind
// the effect flags, and the firmware versions of the Pro model.
#pragma once

#include <array>
#include <cstdint>

namespace protocol {

enum StatusCode : std::uint16_t {
    StatusNormal = 0,
    StatusOverCurrent = 1,
    StatusHardwareError = 2,
    StatusRomError = 3,
    StatusOverVoltage = 4,
    StatusAngleExceeded = 5,
    StatusLosingPhase = 6,
    StatusOverSpeed = 7,
    StatusNoZeroPoint = 8,
};
// One lamp per code, 0..8; a code beyond lights none.
constexpr int StatusCodeCount = 9;

// The game effects in the order of the tuner's effect rows, each with the
// flags that say a game uses it.
enum class GameEffect { Constant, Periodic, Spring, Damper, Friction, Inertia };
struct EffectRow {
    GameEffect effect;
    std::uint16_t mask;
};
constexpr std::array<EffectRow, 6> EffectRows = {{
    {GameEffect::Constant, 0x0001},
    {GameEffect::Periodic, 0x01C2}, // any of bits 1, 6, 7 and 8
    {GameEffect::Spring, 0x0004},
    {GameEffect::Damper, 0x0008},
    {GameEffect::Friction, 0x0010},
    {GameEffect::Inertia, 0x0020},
}};

constexpr bool effectInUse(std::uint16_t flags, const EffectRow &row)
{
    return (flags & row.mask) != 0;
}

// Firmware 5000..5999 runs the Pro model of the base.
constexpr bool isProFirmware(std::uint16_t version)
{
    return version >= 5000 && version <= 5999;
}

} // namespace protocol
