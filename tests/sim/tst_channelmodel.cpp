// The channel the simulated base keeps: which commands set it, which it
// refuses, and how it travels in the base's block-7 report.
#include "platform/hidport.h"
#include "protocol/blockreports.h"
#include "sim/model/channel.h"
#include "sim/model/wheelbasemodel.h"
#include "simbus.h"

#include <QtTest>

using namespace testsupport;

namespace {
QByteArray head(const protocol::InputReport &report, int length)
{
    return QByteArray(reinterpret_cast<const char *>(report.data()), length);
}
} // namespace

class TestChannelModel : public QObject
{
    Q_OBJECT

private slots:
    void commands_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("channel"); // kept afterwards; the model starts at 5
        using O = sim::ChannelModel::Outcome;
        QTest::newRow("first channel") << QByteArray::fromHex("800701") << int(O::Stored) << 1;
        QTest::newRow("last channel") << QByteArray::fromHex("80077f") << int(O::Stored) << 127;
        QTest::newRow("zero-filled") << QByteArray::fromHex("80072a").leftJustified(64, '\0')
                                     << int(O::Stored) << 42;
        QTest::newRow("channel 0") << QByteArray::fromHex("800700") << int(O::Refused) << 5;
        QTest::newRow("channel 128") << QByteArray::fromHex("800780") << int(O::Refused) << 5;
        QTest::newRow("channel 255") << QByteArray::fromHex("8007ff") << int(O::Refused) << 5;
        QTest::newRow("read request") << QByteArray::fromHex("800301") << int(O::NotChannel) << 5;
        QTest::newRow("cut short") << QByteArray::fromHex("8007") << int(O::NotChannel) << 5;
        QTest::newRow("another report ID") << QByteArray::fromHex("810709") << int(O::NotChannel) << 5;
    }
    void commands()
    {
        QFETCH(QByteArray, command);
        QFETCH(int, outcome);
        QFETCH(int, channel);
        sim::ChannelModel model(5);
        const sim::Bytes bytes(command.begin(), command.end());
        QCOMPARE(int(model.onFeatureReport(bytes)), outcome);
        QCOMPARE(int(model.channel()), channel);
    }

    // The channel goes into byte 2 of the third axis's report, whose fields
    // stay; no other report changes.
    void fill()
    {
        sim::ChannelModel model(33);
        protocol::InputReport axis3 = protocol::encodeAxisReport(2, {true, 0x010, 0xFFF});
        model.fill(axis3);
        QCOMPARE(head(axis3, 8).toHex(' '), QByteArray("80 07 21 01 10 00 ff 0f"));
        QCOMPARE(protocol::decodeAxisReport(axis3), (protocol::AxisCalibration{true, 0x010, 0xFFF}));

        for (int axis : {0, 1, 3, 4, 5}) {
            protocol::InputReport other = protocol::encodeAxisReport(axis, {true, 1, 2});
            const protocol::InputReport before = other;
            model.fill(other);
            QCOMPARE(other, before);
        }
        protocol::InputReport joystick{};
        joystick[0] = protocol::JoystickReportId;
        joystick[1] = 0x07;
        const protocol::InputReport before = joystick;
        model.fill(joystick);
        QCOMPARE(joystick, before);
    }

    // On the bus: the answer to the read request carries the channel in the
    // third axis's report; a channel the base takes is reported back in the
    // same report, with the axis's calibration; one it does not have is
    // refused and leaves the channel as it was.
    void servesTheChannel()
    {
        SimBus bus;
        sim::SimDevice &device = bus.add(wheelIdentity(0x0522, 16));
        sim::ChannelModel channel(9);
        sim::WheelBaseModel base(device);
        sim::attachChannel(base, channel);
        sim::WheelBaseParameters parameters = base.parameters();
        parameters.axes[2] = {true, 100, 4000};
        base.setParameters(parameters);

        const hid::Handle reader = hid::open(device.devicePath(), hid::Access::Read);
        const hid::Handle writer = hid::open(device.devicePath(), hid::Access::Write);
        QVERIFY(reader != hid::InvalidHandle && writer != hid::InvalidHandle);
        QVERIFY(device.waitForReaders(1, 2000));

        auto send = [writer](std::initializer_list<int> bytes) {
            std::uint8_t report[16] = {};
            std::size_t i = 0;
            for (int b : bytes)
                report[i++] = static_cast<std::uint8_t>(b);
            return hid::setFeature(writer, report, sizeof report);
        };
        // The next block-7 report; an ID-0 report when the stream ended first.
        auto nextBlock7 = [reader] {
            protocol::InputReport r{};
            do {
                if (hid::read(reader, r.data(), r.size()).status != hid::ReadStatus::Report)
                    return protocol::InputReport{};
            } while (r[0] != protocol::ParameterReportId || r[1] != 0x07);
            return r;
        };

        QVERIFY(send({0x80, 0x03, 0x01}));
        protocol::InputReport r = nextBlock7();
        QCOMPARE(int(r[2]), 9);
        QCOMPARE(protocol::decodeAxisReport(r), (protocol::AxisCalibration{true, 100, 4000}));

        QVERIFY(!send({0x80, 0x07, 0x00}));
        QVERIFY(send({0x80, 0x07, 100}));
        r = nextBlock7(); // the refused channel sent nothing
        QCOMPARE(int(r[2]), 100);
        QCOMPARE(protocol::decodeAxisReport(r), (protocol::AxisCalibration{true, 100, 4000}));
        QCOMPARE(int(channel.channel()), 100);
        QCOMPARE(base.parameters(), parameters); // the tuning is not the channel's business

        hid::close(reader);
        hid::close(writer);
    }
};

QTEST_GUILESS_MAIN(TestChannelModel)
#include "tst_channelmodel.moc"
