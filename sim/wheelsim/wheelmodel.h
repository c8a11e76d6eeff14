// What the simulated wheel base does: the joystick stream and the answers to
// the host's feature reports.
#pragma once

#include "sim/simdevice.h"

#include <cstdint>

namespace sim {

constexpr std::uint16_t WheelVendorId = 0x0483;
constexpr std::uint16_t WheelProductId = 0x0522;
constexpr std::uint16_t InputReportLength = 20;
constexpr std::uint8_t JoystickReportId = 1;

class WheelModel
{
public:
    explicit WheelModel(SimDevice &device);

    // The next joystick report (report ID 1); `tick` advances the motion so a
    // person watching the tuner sees the wheel and pedals move.
    Bytes joystickReport(std::uint32_t tick) const;

    // Feature reports from the host; true = accepted.
    bool onFeatureReport(const Bytes &report);

private:
    SimDevice &m_device;
};

} // namespace sim
