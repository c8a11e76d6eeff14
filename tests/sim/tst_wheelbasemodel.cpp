// The simulated base as a host sees it through the HID port: what it answers
// to the read request, what it keeps of what it is sent, what it streams.
#include "platform/hidport.h"
#include "protocol/blockreports.h"
#include "protocol/commandframes.h"
#include "protocol/joystickreport.h"
#include "sim/model/wheelbasemodel.h"
#include "simbus.h"

#include <QtTest>

using namespace testsupport;
using namespace protocol;

namespace {

// Covers every byte of the report, so a comparison also catches stray trailing bytes, and a
// failing QCOMPARE prints both sides as spaced hex.
QByteArray hexOf(const InputReport &r)
{
    return QByteArray(reinterpret_cast<const char *>(r.data()), int(r.size())).toHex(' ');
}

// A whole report from its leading bytes: the rest is zero.
QByteArray reportHex(const char *leadingBytes)
{
    // QByteArray::fromHex skips characters that are not hex digits, so "8001 3804" and "80 01 38
    // 04" give the same bytes; toInputReport pads them to a full report, compared whole through
    // hexOf.
    const QByteArray b = QByteArray::fromHex(leadingBytes);
    return hexOf(toInputReport(reinterpret_cast<const std::uint8_t *>(b.constData()), std::size_t(b.size())));
}

// The host's side: one read and one write handle on the base.
struct Host {
    // Every test adds the device before building a Host; the handles are not checked here, so a
    // failed open shows up later as a false send or a next() of 0xEE bytes.
    Host()
    {
        const std::string path = sim::devicePathFor(VendorId, WheelProductId);
        reader = hid::open(path, hid::Access::Read);
        writer = hid::open(path, hid::Access::Write);
    }
    ~Host()
    {
        hid::close(reader);
        hid::close(writer);
    }
    // The frame goes into a zeroed 64-byte buffer; the result is setFeature's, which is false when
    // the model refuses the command.
    bool send(const CommandFrame &frame) const
    {
        std::uint8_t report[64] = {};
        std::copy(frame.begin(), frame.end(), report);
        return hid::setFeature(writer, report, sizeof report);
    }
    // Any outcome but a report fills it with 0xEE, a pattern no expected report has, so an ended
    // stream cannot pass for a report with a zero tail.
    InputReport next() const
    {
        InputReport r{};
        if (hid::read(reader, r.data(), r.size()).status != hid::ReadStatus::Report)
            r.fill(0xEE);
        return r;
    }
    hid::Handle reader = hid::InvalidHandle;
    hid::Handle writer = hid::InvalidHandle;
};

} // namespace

class TestWheelBaseModel : public QObject
{
    Q_OBJECT

private slots:
    // One read request makes the base send its blocks in the order 1, 2, 4, the axis blocks 5 to 9
    // and 0x0b, then status 0x0a; the reads follow that order exactly.
    void answersTheReadRequestWithEveryReport()
    {
        SimBus bus;
        sim::SimDevice &device = bus.add(wheelIdentity());
        sim::WheelBaseModel model(device);
        model.setStatus({0x0040, 4, 5000, 24});
        sim::WheelBaseParameters p = sim::factoryParameters();
        p.axes[0] = {true, 100, 4000};
        p.axes[5] = {false, 7, 4095};
        model.setParameters(p);

        Host host;
        QVERIFY(host.send(readSaveRequest(1, 0)));
        // Values are little-endian: 84 03 is 0x0384 = 900, 64 00 is 100, a0 0f is 0x0fa0 = 4000,
        // ff 0f is 4095; the status bytes 40 00, 04 00, 88 13, 18 00 give 0x0040, 4, 0x1388 = 5000
        // and 24, in setStatus's order.
        const char *const expected[] = {
            "80 01 84 03 00 01 01 32 1e 0a 28", // 900 degrees, strength 1, filter 1, 50, 30, 10, 40
            "80 02 64 96 63 bd 64 c8",          // gains 100, 150, 99, 189, 100, 200
            "80 04 02 00 00 00",                // Normal, racing
            "80 05 00 01 64 00 a0 0f",          // axis 1: on, 100..4000
            "80 06 00 00 00 00 ff 0f",
            "80 07 00 00 00 00 ff 0f",
            "80 08 00 00 00 00 ff 0f",
            "80 09 00 00 00 00 ff 0f",
            "80 0b 00 00 07 00 ff 0f",       // axis 6
            "80 0a 40 00 04 00 88 13 18 00", // periodic only, over-voltage, 5000, 24 V
        };
        for (const char *leadingBytes : expected)
            QCOMPARE(hexOf(host.next()), reportHex(leadingBytes));
    }

    void keepsWhatTheHostSends()
    {
        SimBus bus;
        sim::SimDevice &device = bus.add(wheelIdentity());
        sim::WheelBaseModel model(device);
        Host host;

        MachineValues machine;
        machine.steeringAngle = 1080;
        machine.command = CentreWheelCommand;
        machine.forceFeedback = -25;
        machine.filter = 5;
        machine.spring = 60;
        machine.damper = 35;
        machine.returnSpeed = 20;
        machine.friction = 0;
        QVERIFY(host.send(machineReport(machine)));
        QVERIFY(host.send(gameReport({1, 2, 3, 4, 5, 6})));
        QVERIFY(host.send(modeReport(4, 1)));
        QCOMPARE(model.centreRequests(), 1);

        // Traced: 38 04 is 1080, the command byte is back to 00, e7 is -25 as a signed byte, then
        // 05, 3c = 60, 23 = 35, 14 = 20 and 00 for filter, spring, damper, return speed and
        // friction.
        QVERIFY(host.send(readSaveRequest(1, 0)));
        // The centre request is carried out, not kept.
        QCOMPARE(hexOf(host.next()), reportHex("8001 3804 00 e7 05 3c 23 14 00"));
        QCOMPARE(hexOf(host.next()), hexOf(toInputReport(gameReport({1, 2, 3, 4, 5, 6}))));
        QCOMPARE(hexOf(host.next()), hexOf(encodeModeReport({4, 1})));
    }

    void storesOnSaveAndHoldsTheStoredCopyAfterPowerCycle()
    {
        SimBus bus;
        sim::SimDevice &device = bus.add(wheelIdentity());
        sim::WheelBaseModel model(device);
        Host host;
        QVERIFY(host.send(gameReport({10, 20, 30, 40, 50, 60})));
        QVERIFY(model.storedParameters() == sim::factoryParameters());

        // The save code copies the working parameters into the stored copy; 0x23 in its place
        // stores nothing, so the stored gains stay 10 to 60.
        QVERIFY(host.send(readSaveRequest(0, SaveParametersRequest)));
        QCOMPARE(model.storedParameters().gameGains, (std::array<int, 6>{10, 20, 30, 40, 50, 60}));
        QVERIFY(host.send(gameReport({99, 99, 99, 99, 99, 99})));
        QVERIFY(host.send(readSaveRequest(0, 0x23))); // not the save code
        QCOMPARE(model.storedParameters().gameGains, (std::array<int, 6>{10, 20, 30, 40, 50, 60}));

        // powerCycle reloads the working parameters from the stored copy, so the unsaved 99s give
        // way to 10 to 60.
        model.powerCycle(); // the unsaved gains are lost
        QCOMPARE(model.parameters().gameGains, (std::array<int, 6>{10, 20, 30, 40, 50, 60}));
    }

    void refusesWhatNoBaseTakes()
    {
        SimBus bus;
        // Here an empty report and a 17-byte one are refused, while two-byte reports are taken
        // whatever their code, and none of them changes the parameters.
        sim::SimDevice &device = bus.add(wheelIdentity(0x0522, 16));
        sim::WheelBaseModel model(device);
        QVERIFY(!model.onFeatureReport({}));
        QVERIFY(!model.onFeatureReport(sim::Bytes(17, 0x80)));
        QVERIFY(model.onFeatureReport(bytes({0x80, 0x55}))); // unknown code: taken, ignored
        QVERIFY(model.onFeatureReport(bytes({0x02, 0x01})));
        QVERIFY(model.parameters() == sim::factoryParameters());
    }

    void takesMoreCommandsByBlockCode()
    {
        SimBus bus;
        sim::SimDevice &device = bus.add(wheelIdentity());
        sim::WheelBaseModel model(device);
        int channel = 0;
        // A handler is picked by byte 1 of the feature report, and its result becomes the host's
        // setFeature result: 42 passes, 0 makes the send fail.
        model.setCommandHandler(0x07, [&](const sim::Bytes &command) {
            channel = command.at(2);
            return channel >= 1 && channel <= 127;
        });
        // A handler may hand on to the one it replaced.
        int readRequests = 0;
        // commandHandler returns the handler now set for a code, so the wrapper can count the call
        // and still run the original, whose answer begins with the machine block read at the end.
        const auto previous = model.commandHandler(ReadSaveBlock);
        model.setCommandHandler(ReadSaveBlock, [&, previous](const sim::Bytes &command) {
            ++readRequests;
            return previous(command);
        });

        Host host;
        CommandFrame setChannel{0x80, 0x07, 42};
        QVERIFY(host.send(setChannel));
        QCOMPARE(channel, 42);
        setChannel[2] = 0;
        QVERIFY(!host.send(setChannel));
        QVERIFY(host.send(readSaveRequest(1, 0)));
        QCOMPARE(readRequests, 1);
        QCOMPARE(int(host.next()[1]), int(MachineBlock));
    }

    void streamsJoystickAndStatusReports()
    {
        SimBus bus;
        sim::SimDevice &device = bus.add(wheelIdentity());
        sim::WheelBaseModel model(device);
        model.setStatusCode(7);
        Host host;
        QVERIFY(device.waitForReaders(1, 2000));
        model.startStreaming(1000, 10);
        // Both kinds start at once; status comes far less often.
        int joystick = 0, status = 0;
        // Each of the 300 reads must be a joystick report with every axis within AxisMaximum or a
        // status report with code 7; anything else, including the 0xEE pattern, fails with its
        // hex.
        for (int i = 0; i < 300; ++i) {
            const InputReport r = host.next();
            if (r[0] == JoystickReportId) {
                ++joystick;
                for (std::uint16_t axis : decodeJoystickReport(r).axes)
                    QVERIFY(axis <= AxisMaximum);
            } else if (r[0] == ParameterReportId && r[1] == StatusBlock) {
                ++status;
                QCOMPARE(int(decodeStatusReport(r).statusCode), 7);
            } else {
                QFAIL(qPrintable(hexOf(r)));
            }
        }
        QVERIFY(status >= 1);
        QVERIFY(joystick > 10 * status);
        model.stopStreaming();
        QVERIFY(model.joystickReportsSent() >= std::uint64_t(joystick));
    }

    void motionMovesWheelPedalsAndButtons()
    {
        // Lock to lock in eight seconds.
        QCOMPARE(int(sim::joystickMotionAt(0).wheelPosition), int(WheelCentre));
        // joystickMotionAt takes seconds and needs no device: at 2 s the wheel reads 65534, full
        // lock one way, and at 6 s it reads 0, the other.
        QCOMPARE(int(sim::joystickMotionAt(2).wheelPosition), 65534);
        QCOMPARE(int(sim::joystickMotionAt(6).wheelPosition), 0);
        QCOMPARE(wheelAngle(900, sim::joystickMotionAt(2).wheelPosition), 450);

        QSet<int> buttonsSeen;
        std::array<int, AxisCount> lowest, highest;
        lowest.fill(AxisMaximum + 1);
        highest.fill(-1);
        // Samples 20 s in steps of 0.1 s, 200 states; each must press exactly one button, and
        // every axis must reach below 100 and above 4000.
        for (int tenth = 0; tenth < 20 * 10; ++tenth) {
            const JoystickState s = sim::joystickMotionAt(tenth / 10.0);
            int pressed = 0;
            for (int n = 1; n <= ButtonCount; ++n) {
                if (buttonPressed(s, n)) {
                    ++pressed;
                    buttonsSeen << n;
                }
            }
            QCOMPARE(pressed, 1);
            for (int a = 0; a < AxisCount; ++a) {
                lowest[a] = std::min<int>(lowest[a], s.axes[a]);
                highest[a] = std::max<int>(highest[a], s.axes[a]);
            }
        }
        QCOMPARE(buttonsSeen.size(), ButtonCount); // all 64 within 16 s
        for (int a = 0; a < AxisCount; ++a) {
            QVERIFY2(lowest[a] < 100 && highest[a] > 4000, qPrintable(QString::number(a)));
        }
    }
};

QTEST_GUILESS_MAIN(TestWheelBaseModel)
#include "tst_wheelbasemodel.moc"
