// The joystick report: wheel position and angle, the six packed axes and the
// 64 buttons.
#include "protocol/joystickreport.h"
#include "reportbytes.h"

#include <QtTest>

using namespace protocol;

class TestJoystickReport : public QObject
{
    Q_OBJECT

private slots:
    void wheelAngle_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("angle");
        // The rows fit angle = (range / 2) × (position − 32767) / 32767 in integer arithmetic cut
        // toward zero; here 450 × −32767 / 32767 = −450.
        QTest::newRow("900, left end") << 900 << 0 << -450;
        QTest::newRow("900, centre") << 900 << 32767 << 0;
        QTest::newRow("900, right end") << 900 << 65534 << 450;
        // 450 × 32768 / 32767 is 450.01, which is cut to 450.
        QTest::newRow("900, past the right end") << 900 << 65535 << 450;
        QTest::newRow("cut toward zero, right") << 900 << 32767 + 73 << 1; // 450*73/32767 = 1.0025
        QTest::newRow("cut toward zero, left") << 900 << 32767 - 73 << -1;
        // 450 × 1 / 32767 cuts to 0.
        QTest::newRow("just off centre") << 900 << 32768 << 0;
        // 901 / 2 halves down to 450, and 450 × 32767 / 32767 = 450.
        QTest::newRow("odd range halves down") << 901 << 65534 << 450;
        QTest::newRow("range 0") << 0 << 65535 << 0;
        // 32767 × 32768 needs more than 16 bits; the result, 32768, is one past half the range.
        QTest::newRow("widest range, no overflow") << 65535 << 65535 << 32768;
        QTest::newRow("widest range, left") << 65535 << 0 << -32767;
    }
    void wheelAngle()
    {
        QFETCH(int, range);
        QFETCH(int, position);
        QFETCH(int, angle);
        QCOMPARE(protocol::wheelAngle(std::uint16_t(range), std::uint16_t(position)), angle);
    }

    void axes_data()
    {
        QTest::addColumn<QByteArray>("hex"); // bytes 3..11
        QTest::addColumn<QList<int>>("axes");
        QTest::newRow("axis 1 full, axis 2 zero")
            << QByteArray("ff0f00 000000 000000") << QList<int>{4095, 0, 0, 0, 0, 0};
        QTest::newRow("axis 1 zero, axis 2 full")
            << QByteArray("00f0ff 000000 000000") << QList<int>{0, 4095, 0, 0, 0, 0};
        // Each axis takes 12 bits: axis 1 is 34 plus the low nibble 2 of the middle byte, giving
        // 0x234; axis 2 is that byte's high nibble 1 plus 90 shifted up a nibble, giving 0x901.
        QTest::newRow("nibbles kept apart")
            << QByteArray("341290 563478 9a56bc") << QList<int>{0x234, 0x901, 0x456, 0x783, 0x69A, 0xBC5};
        QTest::newRow("all full") << QByteArray("ffffff ffffff ffffff")
                                  << QList<int>{4095, 4095, 4095, 4095, 4095, 4095};
    }
    void axes()
    {
        QFETCH(QByteArray, hex);
        QFETCH(QList<int>, axes);
        // The report is ID 01, then wheel position 0x7FFF low byte first, then the nine axis
        // bytes.
        const InputReport report = reportFromHex("01 ff7f " + hex);
        const JoystickState state = decodeJoystickReport(report);
        QList<int> actual;
        for (std::uint16_t a : state.axes)
            actual << a;
        QCOMPARE(actual, axes);
        QCOMPARE(int(state.wheelPosition), 0x7FFF);
        // Encoding the decoded state must give back the same bytes.
        QCOMPARE(hexOf(encodeJoystickReport(state)), hexOf(report));
    }

    void buttons_data()
    {
        QTest::addColumn<QByteArray>("hex"); // bytes 12..19
        QTest::addColumn<QList<int>>("pressed");
        QTest::newRow("none") << QByteArray("0000000000000000") << QList<int>{};
        QTest::newRow("byte 12 bit 7 is button 1") << QByteArray("8000000000000000") << QList<int>{1};
        QTest::newRow("byte 13 bit 7 is button 9") << QByteArray("0080000000000000") << QList<int>{9};
        QTest::newRow("byte 19 bit 0 is button 64") << QByteArray("0000000000000001") << QList<int>{64};
        QTest::newRow("byte 12 bit 0 is button 8") << QByteArray("0100000000000000") << QList<int>{8};
        // c0 sets bits 7 and 6 of byte 12, buttons 1 and 2; 01 in byte 18 is its bit 0, button 56;
        // 80 in byte 19 is button 57.
        QTest::newRow("several") << QByteArray("c000000000000180") << QList<int>{1, 2, 56, 57};
    }
    void buttons()
    {
        QFETCH(QByteArray, hex);
        QFETCH(QList<int>, pressed);
        const InputReport report = reportFromHex("01 0000 000000000000000000 " + hex);
        const JoystickState state = decodeJoystickReport(report);
        QList<int> actual;
        // The loop runs from 0 to 65, so the numbers just outside 1..64 are also checked to read
        // as not pressed.
        for (int n = 0; n <= ButtonCount + 1; ++n) {
            if (buttonPressed(state, n))
                actual << n;
        }
        QCOMPARE(actual, pressed);

        JoystickState built;
        // Set to 0 to match the report's zero wheel bytes; the comparison needs every other
        // default field to encode as zero too.
        built.wheelPosition = 0;
        for (int n : pressed)
            setButton(built, n, true);
        QCOMPARE(hexOf(encodeJoystickReport(built)), hexOf(report));
    }

    void setButtonReleasesAndIgnoresOtherNumbers()
    {
        JoystickState s;
        setButton(s, 9, true);
        setButton(s, 10, true);
        setButton(s, 9, false);
        setButton(s, 0, true);
        setButton(s, 65, true);
        QVERIFY(!buttonPressed(s, 9));
        QVERIFY(buttonPressed(s, 10));
        // Button 10 is bit 6 of the second button byte, which gives 0x40.
        QCOMPARE(int(s.buttons[1]), 0x40);
        QCOMPARE(int(s.buttons[0] | s.buttons[2] | s.buttons[7]), 0);
    }

    void encodingCutsAxesToTwelveBits()
    {
        JoystickState s;
        s.axes = {0x1FFF, 0xF001, 0, 0, 0, 0};
        const JoystickState back = decodeJoystickReport(encodeJoystickReport(s));
        // Only the low 12 bits are kept: 0x1FFF gives 0xFFF and 0xF001 gives 0x001, and no high
        // bits spill into axis 3.
        QCOMPARE(int(back.axes[0]), 0x0FFF);
        QCOMPARE(int(back.axes[1]), 0x001);
        QCOMPARE(int(back.axes[2]), 0);
    }
};

QTEST_APPLESS_MAIN(TestJoystickReport)
#include "tst_joystickreport.moc"
