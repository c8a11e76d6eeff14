// The simulated wheel base with its radio channel, as wheelsim serves it: it
// answers the read request with its parameter reports, the channel among
// them, and reports back every channel it takes. Its feature reports are
// longer than a command, so the tests see the zeros that fill them.
#pragma once

#include "sim/model/channel.h"
#include "sim/model/wheelbasemodel.h"
#include "simbus.h"

#include <QByteArray>

namespace testsupport {

constexpr std::uint16_t ChannelBaseFeatureLength = 33;

class ChannelBase
{
public:
    ChannelBase(SimBus &bus, std::uint8_t channel, int interfaceIndex = 0, bool plugged = true)
        : radio(channel)
        , device(bus.add(wheelIdentity(0x0522, ChannelBaseFeatureLength), interfaceIndex, plugged))
        , model(device)
    {
        sim::attachChannel(model, radio);
    }

    // Every feature report the base received, as bytes.
    QList<QByteArray> received() const
    {
        QList<QByteArray> all;
        for (const sim::Bytes &report : device.featureReports())
            all << toQByteArray(report);
        return all;
    }

    sim::ChannelModel radio; // outlives the model that reports it
    sim::SimDevice &device;
    sim::WheelBaseModel model;
};

// A command as the base receives it: the given bytes, then zeros up to the
// feature report length.
inline QByteArray featureReport(std::initializer_list<int> head)
{
    QByteArray report(ChannelBaseFeatureLength, '\0');
    int i = 0;
    for (int b : head)
        report[i++] = static_cast<char>(b);
    return report;
}

} // namespace testsupport
