#include "sim/wheelsim/wheelmodel.h"

#include <cmath>

namespace sim {

WheelModel::WheelModel(SimDevice &device)
    : m_device(device)
{
}

Bytes WheelModel::joystickReport(std::uint32_t tick) const
{
    Bytes report(InputReportLength, 0);
    report[0] = JoystickReportId;
    // A slow sweep, so the stream is visibly alive; the byte layout of the
    // axes is filled in by the protocol model.
    const double phase = static_cast<double>(tick % 4000) / 4000.0 * 2.0 * M_PI;
    const auto sweep = static_cast<std::uint16_t>(32767.5 + 32767.5 * std::sin(phase));
    report[1] = static_cast<std::uint8_t>(sweep & 0xFF);
    report[2] = static_cast<std::uint8_t>(sweep >> 8);
    return report;
}

bool WheelModel::onFeatureReport(const Bytes &report)
{
    // Every well-formed command is accepted; an empty one is refused.
    return !report.empty() && report.size() <= m_device.identity().featureReportLength;
}

} // namespace sim
