// The 0x80 reports of the base as the tuner reads them and the simulated base
// writes them.
#include "protocol/blockreports.h"
#include "protocol/devicestatus.h"
#include "reportbytes.h"

#include <QtTest>

using namespace protocol;

class TestBlockReports : public QObject
{
    Q_OBJECT

private slots:
    void machineReport_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("strength");
        QTest::addColumn<QList<int>>("rest"); // filter, spring, damper, return speed, friction
        // The angle is two bytes, low byte first, so 84 03 reads as 0x0384 = 900; then come the
        // command, a signed strength and the five values in the order of rest.
        QTest::newRow("900 degrees") << QByteArray("8001 8403 00 01 01 32 1e 0a 28") << 900 << 0 << 1
                                     << QList<int>{1, 50, 30, 10, 40};
        // 38 04 gives 1080, and strength f6 read as a signed byte is -10; the five rest values
        // read unsigned, so ff is 255.
        QTest::newRow("negative strength") << QByteArray("8001 3804 2d f6 64 00 ff 00 00") << 1080 << 0x2D
                                           << -10 << QList<int>{100, 0, 255, 0, 0};
        QTest::newRow("strength limits") << QByteArray("8001 ffff 07 80 00 00 00 00 00") << 65535 << 7 << -128
                                         << QList<int>{0, 0, 0, 0, 0};
        // Missing bytes are zero-filled to 20, so a report cut after the strength still decodes,
        // with 7f as the largest strength, 127.
        QTest::newRow("strength 127")
            << QByteArray("8001 0000 00 7f") << 0 << 0 << 127 << QList<int>{0, 0, 0, 0, 0};
    }
    void machineReport()
    {
        QFETCH(QByteArray, hex);
        QFETCH(int, angle);
        QFETCH(int, command);
        QFETCH(int, strength);
        QFETCH(QList<int>, rest);
        const MachineValues v = decodeMachineReport(reportFromHex(hex));
        QCOMPARE(v.steeringAngle, angle);
        QCOMPARE(int(v.command), command);
        QCOMPARE(v.forceFeedback, strength);
        QCOMPARE((QList<int>{v.filter, v.spring, v.damper, v.returnSpeed, v.friction}), rest);
        // What the base sends back reads as what the tuner sent.
        QCOMPARE(hexOf(toInputReport(protocol::machineReport(v))), hexOf(reportFromHex(hex)));
    }

    void gameReportIgnoresTrailingBytes()
    {
        // Only the six bytes after 80 02 are gains, read unsigned (96 is 150, bd is 189); the
        // trailing ff bytes are dropped and not written back.
        const auto gains = decodeGameReport(reportFromHex("8002 64 96 63 bd 64 c8 ffffff"));
        QCOMPARE(gains, (std::array<int, 6>{100, 150, 99, 189, 100, 200}));
        QCOMPARE(hexOf(toInputReport(protocol::gameReport(gains))),
                 hexOf(reportFromHex("8002 64 96 63 bd 64 c8")));
    }

    void modeReport_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<int>("motorSpeed");
        QTest::addColumn<int>("gameMode");
        QTest::newRow("first items") << QByteArray("8004 0000 0000") << 0 << 0;
        QTest::newRow("hard, F1") << QByteArray("8004 0300 0100") << 3 << 1;
        // Each value is two bytes, low byte first: 01 01 gives 1 + 256 = 257.
        QTest::newRow("high byte counts") << QByteArray("8004 0101 0000") << 257 << 0;
        // Each byte is widened as signed before adding, so a low byte of 80 alone gives -128
        // rather than 128, and ff 00 gives -1.
        QTest::newRow("low byte widened as signed") << QByteArray("8004 8000 ff00") << -128 << -1;
        // A high byte of ff counts as -1 times 256, giving -256.
        QTest::newRow("negative high byte") << QByteArray("8004 00ff 0000") << -256 << 0;
    }
    void modeReport()
    {
        QFETCH(QByteArray, hex);
        QFETCH(int, motorSpeed);
        QFETCH(int, gameMode);
        const ModeSelection mode = decodeModeReport(reportFromHex(hex));
        QCOMPARE(mode.motorSpeedIndex, motorSpeed);
        QCOMPARE(mode.gameModeIndex, gameMode);
    }
    void modeReportWrittenAsTheTunerReadsIt()
    {
        // {4, 1} becomes 04 00 01 00, the layout that decodeModeReport reads.
        QCOMPARE(hexOf(encodeModeReport({4, 1})), hexOf(reportFromHex("8004 0400 0100")));
        const ModeSelection mode{2, 1};
        QVERIFY(decodeModeReport(encodeModeReport(mode)) == mode);
    }

    void axisBlocks()
    {
        // Axis indexes 0 to 5 map to blocks 05 through 09 and then 0B; 0A is skipped because it is
        // the block that statusReport decodes.
        const int codes[] = {0x05, 0x06, 0x07, 0x08, 0x09, 0x0B};
        for (int axis = 0; axis < AxisCount; ++axis) {
            QCOMPARE(int(axisBlock(axis)), codes[axis]);
            QCOMPARE(axisOfBlock(std::uint8_t(codes[axis])).value_or(-1), axis);
        }
        // Codes outside that list, including the status block 0A, must give no axis.
        for (int notAxis : {0x00, 0x01, 0x04, 0x0A, 0x0C, 0x10})
            QVERIFY(!axisOfBlock(std::uint8_t(notAxis)));
    }

    void axisReport_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        // Limits are two bytes, low byte first: 64 00 is 100 and a0 0f is 0x0fa0 = 4000.
        QTest::newRow("switch on") << QByteArray("8005 00 01 6400 a00f") << true << 100 << 4000;
        QTest::newRow("switch off") << QByteArray("8006 00 00 0000 ff0f") << false << 0 << 4095;
        // Only a switch byte of 01 means on; 02 reads as off.
        QTest::newRow("other switch byte says nothing")
            << QByteArray("8007 00 02 0100 0200") << false << 1 << 2;
        // Limits are not clamped: ff ff gives 65535 and 00 10 gives 0x1000 = 4096.
        QTest::newRow("limits beyond 12 bits") << QByteArray("800b 00 01 ffff 0010") << true << 65535 << 4096;
    }
    void axisReport()
    {
        QFETCH(QByteArray, hex);
        QFETCH(bool, switchOn);
        QFETCH(int, lower);
        QFETCH(int, upper);
        const AxisCalibration c = decodeAxisReport(reportFromHex(hex));
        QCOMPARE(c.switchOn, switchOn);
        QCOMPARE(int(c.lower), lower);
        QCOMPARE(int(c.upper), upper);
    }
    void axisReportWrittenAsTheTunerReadsIt()
    {
        // The first argument is the axis index, not the block code: index 5 writes block 0B and
        // index 0 writes block 05.
        QCOMPARE(hexOf(encodeAxisReport(5, {true, 100, 4000})), hexOf(reportFromHex("800b 00 01 6400 a00f")));
        QCOMPARE(hexOf(encodeAxisReport(0, {false, 0, 4095})), hexOf(reportFromHex("8005 00 00 0000 ff0f")));
    }

    void statusReport()
    {
        // Four little-endian words: 40 00 is flags 0x0040, 04 00 is status 4, 88 13 is 0x1388 =
        // 5000, and 18 00 is 24.
        const DeviceStatus s = decodeStatusReport(reportFromHex("800a 4000 0400 8813 1800"));
        QCOMPARE(int(s.effectFlags), 0x0040);
        QCOMPARE(int(s.statusCode), 4);
        QCOMPARE(int(s.firmwareVersion), 5000);
        QCOMPARE(int(s.voltage), 24);
        QCOMPARE(hexOf(encodeStatusReport(s)), hexOf(reportFromHex("800a 4000 0400 8813 1800")));
    }

    void effectRows_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QList<bool>>("inUse"); // constant, periodic, spring, damper, friction, inertia
        QTest::newRow("none") << 0 << QList<bool>{false, false, false, false, false, false};
        // Bits 1, 6 and 8 each mark only the periodic row; 0x0021 shows bit 0 as constant and bit
        // 5 as inertia, and bits 9 to 15 mark no row.
        QTest::newRow("bit 6: periodic only")
            << 0x0040 << QList<bool>{false, true, false, false, false, false};
        QTest::newRow("bit 1: periodic") << 0x0002 << QList<bool>{false, true, false, false, false, false};
        QTest::newRow("bit 8: periodic") << 0x0100 << QList<bool>{false, true, false, false, false, false};
        QTest::newRow("low six bits: all") << 0x003F << QList<bool>{true, true, true, true, true, true};
        QTest::newRow("inertia and constant")
            << 0x0021 << QList<bool>{true, false, false, false, false, true};
        QTest::newRow("unknown bits only") << 0xFE00 << QList<bool>{false, false, false, false, false, false};
    }
    void effectRows()
    {
        QFETCH(int, flags);
        QFETCH(QList<bool>, inUse);
        QList<bool> actual;
        for (const EffectRow &row : EffectRows)
            actual << effectInUse(std::uint16_t(flags), row);
        QCOMPARE(actual, inUse);
    }

    // Pro firmware is the range 5000 to 5999 inclusive, so the 5000 from the status report above
    // counts as pro.
    void proFirmware()
    {
        QVERIFY(!isProFirmware(4999));
        QVERIFY(isProFirmware(5000));
        QVERIFY(isProFirmware(5999));
        QVERIFY(!isProFirmware(6000));
        QVERIFY(!isProFirmware(0));
    }
};

QTEST_APPLESS_MAIN(TestBlockReports)
#include "tst_blockreports.moc"
