// Plugging the base out and in while the tuner runs: one reader, one read
// request and the connection sequence per plug-in, the display of a window
// without a base after each removal, and nothing for other devices.
#include "basereports.h"
#include "devicelink/usbthread.h"

#include <QLabel>
#include <QtTest>

#include "quc/gaugesimple.h"

using namespace testsupport;

namespace {

// Each lamp state is compared as its whole style-sheet string, so these must match what the window
// sets character for character.
const QString Grey = QStringLiteral("image: url(://LedGrayThree.png);");
const QString Red = QStringLiteral("image: url(://LedRedThree.png);");
const QString Green = QStringLiteral("image: url(://LedGreenThree.png);");
// The one feature report expected after each plug-in. It is compared as hex so that a mismatch
// prints readably.
const QByteArray ReadRequest = QByteArray::fromHex("8003010000000000000000");

// Returns the sheets of the four connection lamps in the order the sequence lights them, lamp 1
// first.
QStringList connectionLamps(WindowFixture &f)
{
    QStringList looks;
    for (const char *name : {"label_47", "label_50", "label_51", "label_54"})
        looks << f.child<QLabel>(name)->styleSheet();
    return looks;
}

} // namespace

class TestReplug : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QTRY_COMPARE(hid::openHandleCount(), std::size_t(0)); }

    void threeCycles()
    {
        WindowFixture f(true);
        // The base has a second interface, which announces itself too.
        sim::SimDevice &second = f.bus.add(wheelIdentity(), 1);
        // Four manual steps run the sequence to its end, with lamp 4 green and the counter back at
        // 0, so the loop starts from a finished sequence and not from wherever the 1000 ms timer
        // had got to.
        for (int step = 0; step < 4; ++step)
            f.window->usbStatuLedShow();
        QCOMPARE(connectionLamps(f), (QStringList{Grey, Grey, Grey, Green}));

        // Three cycles show that nothing builds up across plug-ins: readers, read requests and
        // timers are counted afresh each time.
        for (int cycle = 0; cycle < 3; ++cycle) {
            // Held as a QPointer so the check after removal can see the old reader object deleted
            // instead of left dangling.
            QPointer<USBThread> oldReader = f.window->currentReader();
            // Status fields, low byte first: flags 0x003F, code 4, version 0x1388 = 5000, voltage
            // 0x0018 = 24. The input report that follows becomes the stored joystick report.
            sendReport(*f.device, "800a 3f00 0400 8813 1800");
            f.device->sendInputReport(bytes({1, 0xff, 0x7f, 0xff, 0x0f, 0, 0, 0, 0, 0, 0, 0, 0x80}));
            QTRY_COMPARE(f.child<QLabel>("label_33")->text(), QStringLiteral("24"));

            f.device->unplug();
            second.unplug();
            QTRY_VERIFY(f.window->deviceRemoved);
            QVERIFY(!f.window->deviceFound);
            QVERIFY(!f.window->currentReader());
            // The reader may go away only after the removal flag is set, so this waits for it
            // instead of checking once.
            QTRY_VERIFY(!oldReader);
            QVERIFY(!f.window->joystickTimer->isActive());
            QVERIFY(!f.window->statusLampTimer->isActive());
            // Removal resets the display to its look without a base: lamp 4 grey, version and
            // voltage 0, gauge 0, status-code and joystick LEDs grey.
            QCOMPARE(f.child<QLabel>("label_54")->styleSheet(), Grey);
            QCOMPARE(f.child<QLabel>("label_16")->text(), QStringLiteral("0"));
            QCOMPARE(f.child<QLabel>("label_33")->text(), QStringLiteral("0"));
            QCOMPARE(f.child<GaugeSimple>("progressBar")->value(), 0);
            QCOMPARE(f.child<QLabel>("imagePilot5")->styleSheet(),
                     QStringLiteral("image: url(://LEDGrayG.png);"));
            QCOMPARE(f.child<QLabel>("led_1")->styleSheet(), QStringLiteral("image: url(://LEDGrayG.png);"));
            // The last joystick report is kept, but not shown while unplugged.
            QTest::qWait(120);
            QCOMPARE(f.child<QLabel>("led_1")->styleSheet(), QStringLiteral("image: url(://LEDGrayG.png);"));

            // Emptying the log lets the counts below see only what this plug-in sent.
            f.device->clearFeatureReports();
            QVERIFY(f.device->plug());
            QVERIFY(second.plug());
            QTRY_VERIFY(f.window->deviceArrived);
            QVERIFY(f.device->waitForReaders(1, 2000));
            QTRY_COMPARE(f.device->featureReports().size(), std::size_t(1));
            QTest::qWait(150); // the second interface's notice changes nothing
            QCOMPARE(f.device->featureReports().size(), std::size_t(1));
            QCOMPARE(frameBytes(f.device->featureReports()[0]).toHex(), ReadRequest.toHex());
            // Exactly one reader, and on the first interface only; opening the second interface as
            // well would show up as a second reader.
            QCOMPARE(f.device->readerCount(), std::size_t(1));
            QCOMPARE(second.readerCount(), std::size_t(0));
            QVERIFY(f.window->currentReader() && f.window->currentReader()->isRunning());
            QVERIFY(f.window->joystickTimer->isActive());

            // The sequence plays again from its first step.
            QVERIFY(f.window->statusLampTimer->isActive());
            // Lamp 1 red shows the counter at 0, where the finished sequence left it; removal
            // itself does not move it (see the next test).
            f.window->usbStatuLedShow();
            QCOMPARE(connectionLamps(f), (QStringList{Red, Grey, Grey, Grey}));
            for (int step = 1; step < 4; ++step)
                f.window->usbStatuLedShow();
            QCOMPARE(connectionLamps(f), (QStringList{Grey, Grey, Grey, Green}));
            // The timer stops itself once lamp 4 turns green.
            QVERIFY(!f.window->statusLampTimer->isActive());
            // The stored joystick report shows again.
            QTRY_COMPARE(f.child<QLabel>("led_1")->styleSheet(), Red);
        }
    }

    void sequenceGoesOnFromWhereRemovalLeftIt()
    {
        WindowFixture f(true);
        f.window->usbStatuLedShow();
        f.window->usbStatuLedShow(); // lamp 2 red
        f.device->unplug();
        QTRY_VERIFY(f.window->deviceRemoved);
        // Two steps were taken, and removal keeps the counter at 2.
        QCOMPARE(int(f.window->statusLampStep), 2);
        QVERIFY(f.device->plug());
        QTRY_VERIFY(f.window->deviceFound); // opened off the window's thread
        QVERIFY(f.window->statusLampTimer->isActive());
        f.window->usbStatuLedShow();
        // The next step lights lamp 3: the sequence continues from step 2 instead of restarting.
        QCOMPARE(connectionLamps(f), (QStringList{Grey, Grey, Red, Grey}));
    }

    void otherDevicesChangeNothing()
    {
        WindowFixture f(true);
        // Two other identities are built from wheelIdentity with other arguments; the first also
        // has another vendor id.
        hidsim::Identity mouseIdentity = wheelIdentity(0xc077);
        mouseIdentity.vendorId = 0x046d;
        sim::SimDevice &mouse = f.bus.add(mouseIdentity);
        sim::SimDevice &bootLoader = f.bus.add(wheelIdentity(0x0524));
        USBThread *reader = f.window->currentReader();
        // Recorded, not asserted, because the lamp sequence may still be running here; the check
        // below only needs it unchanged.
        const bool lampTimer = f.window->statusLampTimer->isActive();
        mouse.unplug();
        bootLoader.unplug();
        QVERIFY(mouse.plug());
        // Gives any device notice 200 ms to reach the window before the checks.
        QTest::qWait(200);
        QVERIFY(f.window->deviceFound);
        // No removal or arrival flag, the same reader object and no read request: the base's link
        // was left alone.
        QVERIFY(!f.window->deviceRemoved && !f.window->deviceArrived);
        QCOMPARE(f.window->currentReader(), reader);
        QVERIFY(f.window->joystickTimer->isActive());
        QCOMPARE(f.window->statusLampTimer->isActive(), lampTimer);
        QCOMPARE(f.device->featureReports().size(), std::size_t(0));
        QCOMPARE(f.device->readerCount(), std::size_t(1));
    }
};

QTEST_MAIN(TestReplug)
#include "tst_replug.moc"
