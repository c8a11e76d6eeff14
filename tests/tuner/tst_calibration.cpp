// The calibration page: wheel angle, axes and button lamps from the latest
// joystick report.
#include "basereports.h"

#include <QLabel>
#include <QtTest>

#include "gaugearc.h"
#include "quc/gaugesimple.h"

using namespace testsupport;

namespace {

const QString Pressed = QStringLiteral("image: url(://LedRedThree.png);");
const QString Released = QStringLiteral("image: url(://LEDGrayG.png);");

// Builds a 20-byte joystick report: id 0x01, the position little-endian in bytes 1–2, nine axis
// bytes (3–11) and eight button bytes (12–19), each part zero-padded or cut to length. Example:
// position 32767 starts 01 ff 7f.
QByteArray joystickReport(int position, const QByteArray &axesHex = QByteArray(),
                          const QByteArray &buttonsHex = QByteArray())
{
    QByteArray r(1, '\x01');
    r.append(char(position & 0xFF)).append(char(position >> 8));
    r.append(QByteArray::fromHex(axesHex).leftJustified(9, '\0', true));
    r.append(QByteArray::fromHex(buttonsHex).leftJustified(8, '\0', true));
    return r;
}

void sendJoystick(WindowFixture &f, const QByteArray &report)
{
    f.device->sendInputReport(sim::Bytes(report.begin(), report.end()));
    // Waiting until the window holds exactly this report means the reader has taken it before the
    // test inspects any widget.
    QTRY_COMPARE(f.window->joystickReport(), report);
}

QLabel *buttonLamp(WindowFixture &f, int button)
{
    // Example: button 9 maps to led_57 and button 64 to led_112.
    const int number = button <= 8 ? button : button + 48; // led_1..led_8, led_57..led_112
    return f.child<QLabel>(QStringLiteral("led_%1").arg(number).toLatin1().constData());
}

// Counts how often a widget's style sheet is set.
class StyleChanges : public QObject
{
public:
    explicit StyleChanges(QWidget *w) { w->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++count;
        // Returning false lets the lamp handle the event as usual; the filter only counts.
        return false;
    }
};

} // namespace

class TestCalibration : public QObject
{
    Q_OBJECT

private slots:
    // QTRY_COMPARE polls, so handles still being closed when a test returns get until its timeout
    // to reach zero.
    void cleanup() { QTRY_COMPARE(hid::openHandleCount(), std::size_t(0)); }

    void nothingShownBeforeTheFirstReport()
    {
        WindowFixture f(false);
        QVERIFY(f.window->joystickTimer->isActive());
        QCOMPARE(f.window->joystickTimer->interval(), 50);
        const QString built = buttonLamp(f, 1)->styleSheet();
        // With no report yet, a pass returns 0 and leaves the lamps and gauges as built.
        QCOMPARE(f.window->ReadBufferToZreoOneReport(), 0);
        QCOMPARE(buttonLamp(f, 1)->styleSheet(), built);
        QCOMPARE(f.child<GaugeSimple>("progressBar")->value(), 0);
    }

    void wheelAngle_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("angle");
        // With range 900 the angle spans -450..450 over positions 0..65534, centred at 32767. For
        // example, 73 steps right gives 73 × 450 / 32767 ≈ 1.003, cut to 1.
        QTest::newRow("left end") << 0 << -450.0;
        QTest::newRow("centre") << 32767 << 0.0;
        QTest::newRow("right end") << 65534 << 450.0;
        QTest::newRow("a little right, cut toward zero") << 32767 + 73 << 1.0;
    }
    void wheelAngle()
    {
        QFETCH(int, position);
        QFETCH(double, angle);
        WindowFixture f(true);
        // The bytes 84 03 are 0x0384, which is 900 little-endian.
        sendReport(*f.device, "8001 8403"); // range 900
        // The status marker proves the range report was applied before any joystick report is
        // sent.
        QVERIFY(awaitPass(f, 1));
        auto *gauge = f.child<GaugeArc>("gaugeArc");
        // Moving the gauge away first lets the centre row, which expects 0, still prove that an
        // update happened.
        gauge->setValue(100); // somewhere else first
        sendJoystick(f, joystickReport(position));
        QTRY_COMPARE(gauge->value(), angle);
    }

    void axes_data()
    {
        QTest::addColumn<QByteArray>("axesHex");
        QTest::addColumn<QList<int>>("values");
        // Axes are 12-bit values packed two per three bytes. In 34 12 90, axis 1 is 0x234 (the
        // first byte plus the low nibble of the second) and axis 2 is 0x901 (the third byte above
        // the high nibble of the second).
        QTest::newRow("axis 1 full") << QByteArray("ff0f00") << QList<int>{4095, 0, 0, 0, 0, 0};
        QTest::newRow("axis 2 full") << QByteArray("00f0ff") << QList<int>{0, 4095, 0, 0, 0, 0};
        QTest::newRow("all different")
            << QByteArray("341290 563478 9a56bc") << QList<int>{0x234, 0x901, 0x456, 0x783, 0x69A, 0xBC5};
    }
    void axes()
    {
        QFETCH(QByteArray, axesHex);
        QFETCH(QList<int>, values);
        WindowFixture f(true);
        sendJoystick(f, joystickReport(32767, axesHex));
        const char *gauges[] = {"progressBar",   "progressBar_2", "progressBar_3",
                                "progressBar_4", "progressBar_5", "progressBar_6"};
        for (int axis = 0; axis < 6; ++axis)
            QTRY_COMPARE(f.child<GaugeSimple>(gauges[axis])->value(), values[axis]);
    }

    void buttonLamps_data()
    {
        QTest::addColumn<QByteArray>("buttonsHex");
        QTest::addColumn<QList<int>>("pressed");
        QTest::newRow("button 1: byte 12 = 0x80") << QByteArray("80") << QList<int>{1};
        QTest::newRow("button 9: byte 13 = 0x80") << QByteArray("0080") << QList<int>{9};
        // fromHex skips the space, leaving seven zero bytes and then 01.
        QTest::newRow("button 64: byte 19 = 0x01") << QByteArray("00000000000000 01") << QList<int>{64};
        QTest::newRow("none") << QByteArray() << QList<int>{};
    }
    void buttonLamps()
    {
        QFETCH(QByteArray, buttonsHex);
        QFETCH(QList<int>, pressed);
        WindowFixture f(true);
        // Every lamp lit first: each must follow the new report.
        sendJoystick(f, joystickReport(32767, QByteArray(), "ffffffffffffffff"));
        // Lamp 64 lit shows the all-pressed report reached every lamp, so each lamp must now
        // change or stay by itself.
        QTRY_COMPARE(buttonLamp(f, 64)->styleSheet(), Pressed);
        sendJoystick(f, joystickReport(32767, QByteArray(), buttonsHex));
        // Lamp 1 following the second report shows it has arrived. The explicit pass below applies
        // the latest report, so the loop needs no further waiting.
        QTRY_COMPARE(buttonLamp(f, 1)->styleSheet(), pressed.contains(1) ? Pressed : Released);
        f.window->ReadBufferToZreoOneReport();
        for (int button = 1; button <= 64; ++button)
            QCOMPARE(buttonLamp(f, button)->styleSheet(), pressed.contains(button) ? Pressed : Released);
    }

    // Re-setting a style sheet re-polishes the lamp even when nothing changed.
    void lampsChangeOnlyWithTheirLook()
    {
        WindowFixture f(true);
        sendJoystick(f, joystickReport(32767, QByteArray(), "80"));
        // This pass aligns the lamps with the report before the counters exist, so the following
        // passes have nothing to change.
        f.window->ReadBufferToZreoOneReport();
        StyleChanges lit(buttonLamp(f, 1));
        StyleChanges dark(buttonLamp(f, 2));
        for (int pass = 0; pass < 5; ++pass)
            f.window->ReadBufferToZreoOneReport();
        QCOMPARE(lit.count, 0);
        QCOMPARE(dark.count, 0);
        sendJoystick(f, joystickReport(32767, QByteArray(), "40"));
        f.window->ReadBufferToZreoOneReport();
        // Between 0x80 and 0x40 only lamps 1 and 2 differ, and each is restyled exactly once.
        QCOMPARE(lit.count, 1);
        QCOMPARE(dark.count, 1);
        QCOMPARE(buttonLamp(f, 2)->styleSheet(), Pressed);
    }

    void switchSlotsRecordTheUsersChoice()
    {
        WindowFixture f(false);
        f.window->SetRXSwitchButtonValue(true);
        f.window->SetRSSwitchButtonValue(true);
        // Each switch slot writes its own byte, 1 for on and 0 for off: RX is byte 2 and RS is
        // byte 5.
        QCOMPARE(f.window->axisSwitchStates, QByteArray::fromHex("000001000001"));
        f.window->SetRXSwitchButtonValue(false);
        QCOMPARE(f.window->axisSwitchStates, QByteArray::fromHex("000000000001"));
    }
};

QTEST_MAIN(TestCalibration)
#include "tst_calibration.moc"
