// The base's 0x80 reports reaching the tuner window through the real device
// link: filed by kind, applied on the 100 ms step, shown and not sent back.
#include "basereports.h"
#include "protocol/blockreports.h"
#include "sim/model/wheelbasemodel.h"

#include <QComboBox>
#include <QtTest>

#include "gaugearc.h"
#include "quc/switchbutton.h"

using namespace testsupport;

namespace {

// The base gets nothing from the window while this passes: no send timer
// fires with a pending change.
void noCommandFor(WindowFixture &f, int ms)
{
    QTest::qWait(ms);
    // Counts every feature report since the fixture started, so callers use this only where
    // nothing should have been sent before.
    QCOMPARE(f.device->featureReports().size(), std::size_t(0));
}

// Long enough that a change the window scheduled for sending would have reached the base. The
// start-up test waits this long too.
constexpr int PastSendDelayMs = 700;

} // namespace

class TestReports : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QTRY_COMPARE(hid::openHandleCount(), std::size_t(0)); }

    void machineReport_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QStringList>(
            "texts"); // angle, strength, filter, spring, damper, return speed, friction
        QTest::addColumn<int>("commandByte");
        // After 8001: the angle as 16 bits, low byte first (0x0384 = 900), the command byte, then
        // strength, filter, spring, damper, return speed and friction, one byte each. So 0x32 =
        // 50, 0x1e = 30, 0x0a = 10, 0x28 = 40.
        QTest::newRow("900 degrees") << QByteArray("8001 8403 00 01 01 32 1e 0a 28")
                                     << QStringList{"900", "1", "1", "50", "30", "10", "40"} << 0;
        // Strength is a signed byte: 0xF6 = 246 − 256 = −10. The angle 0x0438 = 1080, and 7 is
        // taken as the command byte.
        QTest::newRow("strength 0xF6 is -10")
            << QByteArray("8001 3804 07 f6 64 00 64 00 64")
            << QStringList{"1080", "-10", "100", "0", "100", "0", "100"} << 7;
        // Values beyond the controls' ranges show at their limits: angle 0x07D0 = 2000 shows 1600,
        // strength 0x80 = −128 shows −100, and each 0xFF shows 100.
        QTest::newRow("out of range shown as sent")
            << QByteArray("8001 d007 00 80 ff ff ff ff ff")
            << QStringList{"1600", "-100", "100", "100", "100", "100", "100"} << 0;
    }
    void machineReport()
    {
        QFETCH(QByteArray, report);
        QFETCH(QStringList, texts);
        QFETCH(int, commandByte);
        WindowFixture f(true);
        sendReport(*f.device, report.constData());
        // Nothing is shown until the window has applied the report, so the edits are read only
        // after the first pass.
        QVERIFY(awaitPass(f, 1));

        QStringList shown;
        for (const char *edit : {"lineStreeingAngle", "lineGramFreeBack", "lineGramFreeBack_Flider",
                                 "lineJump", "lineDamping", "lineInertia", "lineFriction"})
            shown << f.edit(edit)->text();
        QCOMPARE(shown, texts);
        QCOMPARE(int(f.window->machineCommandByte), commandByte);
        // The base's own values must not be echoed back as a command.
        noCommandFor(f, PastSendDelayMs);
    }

    void machineReportSetsSteeringRange()
    {
        WindowFixture f(true);
        // Only the angle is given: 0x0384 = 900 degrees.
        sendReport(*f.device, "8001 8403");
        QVERIFY(awaitPass(f, 1));
        auto *gauge = f.child<GaugeArc>("gaugeArc");
        QCOMPARE(f.window->steeringRange, quint16(900));
        // The gauge spans half the range on each side of centre: 900 / 2 = 450.
        QCOMPARE(gauge->minValue(), -450.0);
        QCOMPARE(gauge->maxValue(), 450.0);
    }

    void sameMachineReportAppliesOnce()
    {
        WindowFixture f(true);
        sendReport(*f.device, "8001 8403 00 01 01 32");
        QVERIFY(awaitPass(f, 1));
        QCOMPARE(f.edit("lineJump")->text(), QStringLiteral("50"));

        f.slider("SliderJump")->setValue(70); // the user's change, not yet sent
        // An identical report is skipped, so the user's 70 stays in place.
        sendReport(*f.device, "8001 8403 00 01 01 32");
        QVERIFY(awaitPass(f, 2));
        QCOMPARE(f.edit("lineJump")->text(), QStringLiteral("70"));

        sendReport(*f.device, "8001 8403 00 01 01 33"); // one byte differs
        QVERIFY(awaitPass(f, 3));
        // A changed report is applied in full, and its 0x33 = 51 replaces the user's unsent value.
        QCOMPARE(f.edit("lineJump")->text(), QStringLiteral("51"));
    }

    // The command byte the base reported goes out with the next machine
    // report; after a centre request it is back to 0.
    void machineCommandByteFollowsTheBase()
    {
        WindowFixture f(true);
        sendReport(*f.device, "8001 8403 09");
        QVERIFY(awaitPass(f, 1));
        // Centre request. The first feature report below carries 0x2D at index 4 and comes before
        // the damping change.
        f.window->on_toolButton_3_clicked();
        f.slider("SliderDamping")->setValue(35);
        // Two reports: the centre request, then the machine report for the damping change. That
        // report's command byte (index 4) is back to 0 and its damping (index 8) is 35.
        QTRY_COMPARE(f.device->featureReports().size(), std::size_t(2));
        QCOMPARE(int(f.device->featureReports()[0][4]), 0x2D);
        QCOMPARE(int(f.device->featureReports()[1][4]), 0);
        QCOMPARE(int(f.device->featureReports()[1][8]), 35);

        sendReport(*f.device, "8001 8403 09 05"); // differs from the first in the strength
        QVERIFY(awaitPass(f, 2));
        f.slider("SliderDamping")->setValue(36);
        QTRY_COMPARE(f.device->featureReports().size(), std::size_t(3));
        // A new report from the base, here with 9 again, sets the command byte that goes out with
        // the next change.
        QCOMPARE(int(f.device->featureReports()[2][4]), 9);
    }

    void gameReportShownAndUserChangesSurviveTheStatusStream()
    {
        WindowFixture f(true);
        // Six gains, one byte each, from 0x0a = 10 to 0x3c = 60.
        sendReport(*f.device, "8002 0a 14 1e 28 32 3c");
        QVERIFY(awaitPass(f, 1));
        QStringList shown;
        for (const char *edit : {"lineGamesJump", "lineGamesDamping", "lineGamesInertia", "lineGamesFriction",
                                 "lineGamesconstant", "lineGamesSinOne"})
            shown << f.edit(edit)->text();
        QCOMPARE(shown, (QStringList{"10", "20", "30", "40", "50", "60"}));
        noCommandFor(f, PastSendDelayMs);

        // Status keeps coming while the user drags: the old game report must
        // not pull the slider back or cancel the send.
        f.slider("SliderGamesJump")->setValue(120);
        // Passes 2 to 4 arrive while the slider change is still pending.
        for (int marker = 2; marker < 5; ++marker)
            QVERIFY(awaitPass(f, marker));
        QCOMPARE(f.edit("lineGamesJump")->text(), QStringLiteral("120"));
        // Sent once: 120 = 0x78 replaces the first gain, the other five stay as the base reported
        // them, and zeros pad the frame.
        QTRY_COMPARE(f.device->featureReports().size(), std::size_t(1));
        QCOMPARE(frameBytes(f.device->featureReports()[0]).toHex(' '),
                 QByteArray("80 02 78 14 1e 28 32 3c 00 00 00"));
    }

    void modeReport_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<int>("motorSpeed");
        QTest::addColumn<int>("gameMode");
        // Motor speed and game mode are 16-bit indices, low byte first: 0x0003 = 3, 0x0001 = 1.
        QTest::newRow("items already shown") << QByteArray("8004 0000 0000") << 0 << 0;
        QTest::newRow("other items") << QByteArray("8004 0300 0100") << 3 << 1;
        QTest::newRow("last items") << QByteArray("8004 0400 0100") << 4 << 1;
        // A garbled index would blank the box and send 0xFF with the next
        // change; the item shown stays.
        QTest::newRow("index beyond the items") << QByteArray("8004 0500 0200") << 0 << 0;
        // 0x0080 = 128 and 0xFF00 both leave the first items shown.
        QTest::newRow("negative index") << QByteArray("8004 8000 00ff") << 0 << 0;
    }
    void modeReport()
    {
        QFETCH(QByteArray, report);
        QFETCH(int, motorSpeed);
        QFETCH(int, gameMode);
        WindowFixture f(true);
        auto *speed = f.child<QComboBox>("colorComboBox");
        auto *game = f.child<QComboBox>("colorComboBox_2");
        QCOMPARE(speed->currentIndex(), 0);
        QCOMPARE(game->currentIndex(), 0);

        sendReport(*f.device, report.constData());
        QVERIFY(awaitPass(f, 1));
        QCOMPARE(speed->currentIndex(), motorSpeed);
        QCOMPARE(game->currentIndex(), gameMode);
        QVERIFY(f.window->languageGuard);
        noCommandFor(f, 100);

        // From now on the user's choice goes to the base, once, and stays
        // shown while the base's status keeps coming.
        speed->setCurrentIndex(2);
        // Checked without waiting: the index change sends at once, not on the send timer.
        QCOMPARE(f.device->featureReports().size(), std::size_t(1));
        QCOMPARE(frameBytes(f.device->featureReports()[0]).toHex(' '),
                 QByteArray("80 04 02 00 0") + QByteArray::number(gameMode) + " 00 00 00 00 00 00");
        QVERIFY(awaitPass(f, 2));
        QCOMPARE(speed->currentIndex(), 2);
        // The next pass must neither reset the box nor send again.
        QCOMPARE(f.device->featureReports().size(), std::size_t(1));
    }

    void axisReports()
    {
        WindowFixture f(true);
        const char *switches[] = {"switchButton",   "switchButton_2", "switchButton_3",
                                  "switchButton_4", "switchButton_5", "switchButton_6"};
        const char *lower[] = {"lineFriction_2", "lineFriction_4",  "lineFriction_6",
                               "lineFriction_8", "lineFriction_10", "lineFriction_12"};
        const char *upper[] = {"lineFriction_3", "lineFriction_5",  "lineFriction_7",
                               "lineFriction_9", "lineFriction_11", "lineFriction_13"};
        // Each axis report has the block id, a byte, the switch byte, then the lower and upper
        // limits, low byte first: 0x0064 = 100, 0x0fa0 = 4000, 0xffff = 65535, 0x1000 = 4096. Axis
        // six uses block 0x0b, and 0x0a is skipped.
        const char *reports[] = {"8005 00 01 6400 a00f", "8006 00 00 0100 0200", "8007 00 02 0300 0400",
                                 "8008 00 01 0500 0600", "8009 00 01 0700 0800", "800b 00 01 ffff 0010"};
        for (const char *report : reports)
            sendReport(*f.device, report);
        QVERIFY(awaitPass(f, 1));
        // The switch byte 02 of block 07 leaves the third switch off; only 1 turns a switch on.
        const bool on[] = {true, false, false, true, true, true};
        const QString limits[][2] = {{"100", "4000"}, {"1", "2"}, {"3", "4"},
                                     {"5", "6"},      {"7", "8"}, {"65535", "4096"}};
        for (int axis = 0; axis < 6; ++axis) {
            QCOMPARE(f.child<SwitchButton>(switches[axis])->isChecked(), on[axis]);
            QCOMPARE(f.edit(lower[axis])->text(), limits[axis][0]);
            QCOMPARE(f.edit(upper[axis])->text(), limits[axis][1]);
        }
        // One byte per axis, in axis order, 1 for on.
        QCOMPARE(f.window->axisSwitchStates, QByteArray::fromHex("010000010101"));

        // A report saying "off" leaves a switch on; a repeated report is not
        // applied again.
        f.edit("lineFriction_2")->setText(QStringLiteral("222"));
        sendReport(*f.device, "8005 00 01 6400 a00f");
        // A changed report for axis four: its upper limit 0x0007 = 7 is applied, but the switch
        // byte 00 does not turn the switch off.
        sendReport(*f.device, "8008 00 00 0500 0700");
        QVERIFY(awaitPass(f, 2));
        QCOMPARE(f.edit("lineFriction_2")->text(), QStringLiteral("222"));
        QVERIFY(f.child<SwitchButton>("switchButton_4")->isChecked());
        QCOMPARE(f.edit("lineFriction_9")->text(), QStringLiteral("7"));
        QCOMPARE(f.window->SendYAxisData(), 0);
        QCOMPARE(f.window->SendRSAxisData(), 0);
        noCommandFor(f, 100);
    }

    void blocksThatAreNotKept()
    {
        WindowFixture f(true);
        // Other 0x80 block ids, a report not starting with 0x80 and a two-byte report: none of
        // them is filed or shown.
        for (const char *report : {"8003 01 00", "800c 8403", "8000 8403", "0201 8403", "0000"})
            sendReport(*f.device, report);
        QVERIFY(awaitPass(f, 1));
        // Only the status block is filed, apparently from the pass marker's status report.
        QCOMPARE(f.window->latestBlocks.keys(), (QList<quint8>{protocol::StatusBlock}));
        QCOMPARE(f.edit("lineStreeingAngle")->text(), QString());
        QVERIFY(f.window->joystickReport().isNull());

        // The stored block 0x10 is kept, and nothing reads it.
        sendReport(*f.device, "8010 01 02 03");
        QVERIFY(awaitPass(f, 2));
        // left(5) compares the header and the three data bytes only.
        QCOMPARE(f.window->latestBlocks.value(0x10).left(5), QByteArray::fromHex("8010010203"));
        QVERIFY(!f.window->reportTimer->isActive()); // the pass stopped it
    }

    // What a base holds reaches every control at start, and nothing of it
    // goes back.
    void startUpShowsTheBasesParameters()
    {
        QTemporaryDir folder;
        // Profiles go to a temporary folder, so start-up reads and writes none outside the test.
        profiles::setApplicationFolder(folder.path());
        SimBus bus;
        sim::SimDevice &device = bus.add(wheelIdentity());
        sim::WheelBaseModel model(device);
        sim::WheelBaseParameters p = sim::factoryParameters();
        p.machine.steeringAngle = 1080;
        p.machine.forceFeedback = -25;
        p.gameGains = {11, 22, 33, 44, 55, 66};
        p.mode = {4, 1};
        p.axes[2] = {true, 10, 4000};
        model.setParameters(p);
        // All six effects on, code 0, version 5000, 24 V. The voltage label reaching 24 marks the
        // end of the start-up reading.
        model.setStatus({0x003F, 0, 5000, 24});

        // Built directly, not through the fixture, so at start the window finds the device and
        // model already prepared.
        Widget window;
        auto *voltage = window.findChild<QLabel *>(QStringLiteral("label_33"));
        QTRY_COMPARE(voltage->text(), QStringLiteral("24"));
        const auto edit = [&window](const char *name) {
            return window.findChild<QLineEdit *>(QString::fromLatin1(name))->text();
        };
        QCOMPARE(edit("lineStreeingAngle"), QStringLiteral("1080"));
        QCOMPARE(edit("lineGramFreeBack"), QStringLiteral("-25"));
        QCOMPARE(edit("lineGamesSinOne"), QStringLiteral("66"));
        QCOMPARE(edit("lineFriction_6"), QStringLiteral("10"));
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("colorComboBox"))->currentIndex(), 4);
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("colorComboBox_2"))->currentIndex(), 1);
        QVERIFY(window.findChild<SwitchButton *>(QStringLiteral("switchButton_3"))->isChecked());

        QTest::qWait(PastSendDelayMs);
        // After the send delay only the read request has reached the base, and the model's
        // parameters are still exactly p.
        QCOMPARE(device.featureReports().size(), std::size_t(1)); // the read request, nothing else
        QVERIFY(model.parameters() == p);
    }
};

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
