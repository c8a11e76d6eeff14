// The command frames, byte for byte.
#include "protocol/commandframes.h"

#include <QtTest>

using protocol::CommandFrame;

namespace {
QByteArray bytesOf(const CommandFrame &f)
{
    return QByteArray(reinterpret_cast<const char *>(f.data()), static_cast<int>(f.size()));
}
} // namespace

class TestCommandFrames : public QObject
{
    Q_OBJECT

private slots:
    void frames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("expected");

        // Each field gets a distinct value so its position in the frame shows in the expected hex.
        protocol::MachineValues m;
        m.steeringAngle = 1080;
        m.forceFeedback = -25;
        m.filter = 1;
        m.spring = 50;
        m.damper = 35;
        m.returnSpeed = 10;
        m.friction = 40;
        // 1080 = 0x0438 goes out low byte first as 38 04 and -25 as the byte e7, then one byte
        // each for filter, spring, damper, return speed and friction.
        QTest::newRow("machine") << bytesOf(protocol::machineReport(m))
                                 << QByteArray::fromHex("8001 3804 00 e7 01 32 23 0a 28");
        // m keeps its other fields, so only the angle bytes (900 = 0x0384, so 84 03) and the byte
        // after them, now 2d, change.
        m.command = protocol::CentreWheelCommand;
        m.steeringAngle = 900;
        QTest::newRow("machine, centre")
            << bytesOf(protocol::machineReport(m)) << QByteArray::fromHex("8001 8403 2d e7 01 32 23 0a 28");
        QTest::newRow("game") << bytesOf(protocol::gameReport({100, 150, 99, 189, 100, 200}))
                              << QByteArray::fromHex("8002 64 96 63 bd 64 c8 000000");
        // Only the low eight bits of each value survive: 256 gives 00, 257 gives 01 and -1 gives
        // ff.
        QTest::newRow("game, cut to a byte") << bytesOf(protocol::gameReport({256, 257, -1, 0, 0, 0}))
                                             << QByteArray::fromHex("8002 00 01 ff 00 00 00 000000");
        QTest::newRow("read request")
            << bytesOf(protocol::readSaveRequest(1, 0)) << QByteArray::fromHex("8003 01 00 00000000000000");
        // The first argument fills the byte after the code and the second the byte after that;
        // SaveParametersRequest shows as 24.
        QTest::newRow("save request")
            << bytesOf(protocol::readSaveRequest(0, protocol::SaveParametersRequest))
            << QByteArray::fromHex("8003 00 24 00000000000000");
        QTest::newRow("mode") << bytesOf(protocol::modeReport(2, 1))
                              << QByteArray::fromHex("8004 02 00 01 000000000000");
    }
    void frames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, expected);
        QCOMPARE(frame.toHex(' '), expected.toHex(' '));
    }
};

QTEST_GUILESS_MAIN(TestCommandFrames)
#include "tst_commandframes.moc"
