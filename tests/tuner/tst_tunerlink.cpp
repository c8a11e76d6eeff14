// The tuner window and its wheel base: start-up with and without a device,
// plug and unplug, quitting, and the one-copy rule.
#include "devicelink/linkstate.h"
#include "devicelink/usbthread.h"
#include "simbus.h"
#include "tuner/profiles/profilefolder.h"
#include "tuner/window/widget.h"

#include <QProcess>
#include <QtTest>

using namespace testsupport;

// Each case builds its own SimBus and Widget as locals, so nothing of one case's devices or window
// is left for the next; init and cleanup run around every case to check the shared handle
// counters.
class TestTunerLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QTemporaryDir::path() is empty when the folder could not be made, so validity is checked
        // before that path is handed on as the profile folder.
        QVERIFY(m_applicationFolder.isValid());
        // Runs once, before the first case builds a window.
        profiles::setApplicationFolder(m_applicationFolder.path());
    }
    // The stale-close counter keeps growing across cases, so its value at the start of each case
    // is the baseline that cleanup compares against.
    void init() { m_staleCloses = hid::staleCloseCount(); }
    void cleanup()
    {
        // Polls instead of comparing once: the case's window and bus are already gone here, and
        // handles may still be closing while cleanup starts.
        QTRY_COMPARE(hid::openHandleCount(), std::size_t(0));
        QCOMPARE(hid::staleCloseCount(), m_staleCloses); // each handle closed once
    }
    void readsFromDevicePresentAtStart();
    void startsWithoutDevice();
    void plugAndUnplugCycles();
    void otherDevicesChangeNothing();
    void escapeQuits_data();
    void escapeQuits();
    void closingWindowEndsReaderFirst();
    void secondCopyLeavesQuietly();

private:
    QTemporaryDir m_applicationFolder; // profiles go here
    std::size_t m_staleCloses = 0;
};

void TestTunerLink::readsFromDevicePresentAtStart()
{
    SimBus bus;
    // Added before the window is built, so the window finds the base during construction and no
    // arrival notice is involved.
    sim::SimDevice &device = bus.add(wheelIdentity());
    Widget window;
    QVERIFY(window.deviceFound);
    QVERIFY(window.currentReader() && window.currentReader()->isRunning());
    // The report is sent only once a reader is waiting on the device, or it could go out before
    // anyone reads.
    QVERIFY(device.waitForReaders(1, 2000));
    device.sendInputReport(bytes({1, 0x34, 0x12}));
    QTRY_COMPARE(window.joystickReport().left(3), QByteArray("\x01\x34\x12", 3));
    // Only three bytes were sent, but the stored report is 20 bytes long.
    QCOMPARE(window.joystickReport().size(), 20);
    // Present at start: no arrival was handled, so both kinds of notice count.
    QVERIFY(!window.deviceArrived);
    QVERIFY(!window.deviceRemoved);
}

void TestTunerLink::startsWithoutDevice()
{
    SimBus bus;
    Widget window;
    QVERIFY(!window.deviceFound);
    QVERIFY(!window.currentReader());
    // Only the first two bytes are given; the other nine are zero. With no base the send returns
    // -1.
    const unsigned char command[11] = {0x80, 0x24};
    QCOMPARE(window.SendDataToUsb(command), -1);
}

void TestTunerLink::plugAndUnplugCycles()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    // A second interface of the same base announces itself too.
    sim::SimDevice &secondInterface = bus.add(wheelIdentity(), 1);
    Widget window;
    QVERIFY(device.waitForReaders(1, 2000));

    for (int cycle = 0; cycle < 3; ++cycle) {
        // QPointer turns null once the old reader is deleted, which is how the wait below tells
        // that it was disposed of.
        QPointer<USBThread> oldReader = window.currentReader();
        device.unplug();
        secondInterface.unplug();
        // Removal is handled through the window's events, so the test polls rather than checking
        // at once.
        QTRY_VERIFY(!window.deviceFound);
        QVERIFY(window.deviceRemoved);
        QVERIFY(!window.currentReader());
        QTRY_VERIFY(!oldReader); // disposed of once it finished
        const unsigned char command[11] = {0x80, 0x24};
        QCOMPARE(window.SendDataToUsb(command), -1);

        QVERIFY(device.plug());
        QVERIFY(secondInterface.plug());
        QTRY_VERIFY(window.deviceFound);
        QVERIFY(window.deviceArrived);
        QTRY_COMPARE(device.readerCount(), std::size_t(1));
        QTest::qWait(100); // the second interface's notice must not open again
        QCOMPARE(device.readerCount(), std::size_t(1));
        QCOMPARE(secondInterface.readerCount(), std::size_t(0));
        QVERIFY(window.currentReader() && window.currentReader()->isRunning());
        QCOMPARE(window.SendDataToUsb(command), 1);
        QCOMPARE(hid::openHandleCount(), std::size_t(2)); // old handles were closed
    }
    // Reports still reach the window through the reader from the last plug: byte 1 carries the 7.
    device.sendInputReport(bytes({1, 7}));
    QTRY_COMPARE(window.joystickReport().mid(1, 1), QByteArray(1, 7));
}

void TestTunerLink::otherDevicesChangeNothing()
{
    SimBus bus;
    sim::SimDevice &wheel = bus.add(wheelIdentity());
    // Added unplugged, so the window never sees it until the loop below plugs it.
    sim::SimDevice &updaterBase = bus.add(wheelIdentity(0x0524), 0, false);
    hidsim::Identity mouseIdentity = wheelIdentity(0xc077);
    mouseIdentity.vendorId = 0x046d;
    sim::SimDevice &mouse = bus.add(mouseIdentity, 0, false);
    Widget window;
    QVERIFY(wheel.waitForReaders(1, 2000));
    USBThread *reader = window.currentReader();

    // Each plug and unplug produces an arrival and a removal notice that the window must ignore.
    for (sim::SimDevice *other : {&updaterBase, &mouse}) {
        QVERIFY(other->plug());
        other->unplug();
    }
    // Gives the window time to handle those notices before checking that the reader is still the
    // original one.
    QTest::qWait(200);
    QVERIFY(window.deviceFound);
    QCOMPARE(window.currentReader(), reader);
    QCOMPARE(wheel.readerCount(), std::size_t(1));
}

void TestTunerLink::escapeQuits_data()
{
    QTest::addColumn<bool>("withDevice");
    QTest::newRow("no device") << false;
    QTest::newRow("device attached") << true;
}

void TestTunerLink::escapeQuits()
{
    QFETCH(bool, withDevice);
    SimBus bus;
    if (withDevice)
        bus.add(wheelIdentity());
    Widget window;
    QCOMPARE(window.deviceFound, withDevice);
    window.show();

    // A zero-delay timer fires only once exec() below is running, so the key press reaches a live
    // event loop.
    QTimer::singleShot(0, &window, [&window] { QTest::keyClick(&window, Qt::Key_Escape); });
    // A guard: if Escape did not end the loop, exec returns 99 after five seconds and the compare
    // fails instead of hanging.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0); // Escape ended the event loop
    QCOMPARE(devicelink::readHandle, hid::InvalidHandle);
}

void TestTunerLink::closingWindowEndsReaderFirst()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    // Built on the heap so the test controls the moment of deletion.
    auto *window = new Widget;
    QPointer<USBThread> reader = window->currentReader();
    QVERIFY(reader);
    QVERIFY(device.waitForReaders(1, 2000));
    bool finishedBeforeWindowWent = false;
    // QObject::destroyed is emitted after Widget's own destructor has finished but before child
    // objects are deleted, so the reader must already be finished at that point.
    connect(window, &QObject::destroyed, this,
            [&] { finishedBeforeWindowWent = !reader || reader->isFinished(); });
    delete window; // the read was still pending on a silent device
    QVERIFY(finishedBeforeWindowWent);
    QVERIFY(!reader);
}

void TestTunerLink::secondCopyLeavesQuietly()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen lets the child processes run without a display; HIDSIM_DIR points them at this
    // test's simulated bus.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HIDSIM_DIR"), bus.directory());
    QProcess first, second;
    for (QProcess *p : {&first, &second}) {
        p->setProcessEnvironment(env);
        p->setProgram(QStringLiteral(TUNER_EXECUTABLE));
    }
    first.start();
    QVERIFY(first.waitForStarted());
    // Both copies count the running tuners at start; only once the first one
    // reads from the base has it counted and decided to stay.
    QVERIFY(device.waitForReaders(1, 10000));
    second.start();
    QVERIFY(second.waitForFinished(10000));
    // The second copy must end by itself, normally and with exit code 0, not through a crash.
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running); // the copy that was there stays
    // terminate() only asks the first copy to quit; waitForFinished then confirms it did.
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
}

QTEST_MAIN(TestTunerLink)
#include "tst_tunerlink.moc"
