// The tuner window against hostile hot-plug: bases that are not ready when
// they appear, buses full of silent interfaces, watches that lose changes,
// a second interface that comes and goes, a base that stops reading, and a
// hundred re-plugs of a streaming base.
#include "devicelink/usbevent.h"
#include "devicelink/usbthread.h"
#include "simbus.h"
#include "tuner/profiles/profilefolder.h"
#include "tuner/window/widget.h"

#include <QDir>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace testsupport;

namespace {

using Mode = sim::SimDevice::IdentityMode;
const unsigned char Command[11] = {0x80, 0x24};

// Open descriptors and threads of this process, to show that plugging does
// not leave any behind.
int entriesIn(const char *folder)
{
    return static_cast<int>(
        QDir(QString::fromLatin1(folder)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// Counts the reports the reader posts to a window.
class ReportCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == USBEvent::EventType)
            ++count;
        return false;
    }
};

// A base that streams joystick reports, as the real one does, with a counter
// in bytes 1 and 2 so a test can tell new reports from old.
class Streamer
{
public:
    explicit Streamer(sim::SimDevice &device)
        : m_thread([this, &device] {
            for (std::uint16_t n = 0; !m_stop; ++n) {
                device.sendInputReport(bytes({1, n & 0xFF, n >> 8}));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        })
    {
    }
    ~Streamer()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

class TestTunerHotplug : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_applicationFolder.isValid());
        profiles::setApplicationFolder(m_applicationFolder.path());
    }
    void init() { m_staleCloses = hid::staleCloseCount(); }
    void cleanup()
    {
        QTRY_COMPARE(hid::openHandleCount(), std::size_t(0));
        QCOMPARE(hid::staleCloseCount(), m_staleCloses); // each handle closed once
    }
    void unreadyBaseIsFoundWhenReady_data();
    void unreadyBaseIsFoundWhenReady();
    void windowRunsWhileSilentInterfacesAreAsked();
    void lostChangesAreRecovered_data();
    void lostChangesAreRecovered();
    void secondInterfaceLeavingKeepsTheLink();
    void failedArrivalLeavesNoReaderWork();
    void baseThatStopsReadingDoesNotHangSends();
    void hundredReplugsOfAStreamingBase();

private:
    QTemporaryDir m_applicationFolder;
    std::size_t m_staleCloses = 0;
};

void TestTunerHotplug::unreadyBaseIsFoundWhenReady_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("appears before it listens") << "listens late";
    QTest::newRow("identity comes late once") << "identity late";
    QTest::newRow("silent interface with the base's name first") << "silent first";
}

void TestTunerHotplug::unreadyBaseIsFoundWhenReady()
{
    QFETCH(QString, fixture);
    SimBus bus;
    sim::SimDevice &base = bus.add(wheelIdentity(), 1, false);
    sim::SimDevice &silent = bus.add(wheelIdentity(), 0, false);
    silent.setIdentityMode(Mode::Silent);
    Widget window;
    QVERIFY(!window.deviceFound);

    if (fixture == "listens late")
        base.setListenDelay(300);
    else if (fixture == "identity late")
        base.setIdentityModesForNextConnections({Mode::Silent});
    else
        QVERIFY(silent.plug());
    QVERIFY(base.plug());

    // Meanwhile the window says "not connected".
    QTRY_VERIFY(window.deviceArrived);
    QVERIFY(!window.deviceFound);
    QCOMPARE(window.SendDataToUsb(Command), -1);

    QTRY_VERIFY_WITH_TIMEOUT(window.deviceFound, 10000);
    QTRY_COMPARE(base.readerCount(), std::size_t(1));
    QVERIFY(window.currentReader() && window.currentReader()->isRunning());
    base.clearFeatureReports();
    QCOMPARE(window.SendDataToUsb(Command), 1);
}

void TestTunerHotplug::windowRunsWhileSilentInterfacesAreAsked()
{
    SimBus bus;
    hidsim::Identity other = wheelIdentity(0x0001);
    other.vendorId = 0x1234;
    for (int i = 0; i < 30; ++i)
        bus.add(other, i).setIdentityMode(Mode::Silent);
    sim::SimDevice &base = bus.add(wheelIdentity(), 0, false);
    Widget window;
    QVERIFY(!window.deviceFound);

    // A timer of the window's thread looks at the window while the base is
    // being looked for: it only runs if the search does not hold the thread.
    int ticksWhileSearching = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (window.deviceArrived && !window.deviceFound)
            ++ticksWhileSearching;
    });
    ticker.start(10);
    QVERIFY(base.plug());
    QTRY_VERIFY_WITH_TIMEOUT(window.deviceFound, 10000);
    QVERIFY2(ticksWhileSearching > 0, "the window's thread waited for the search");
}

void TestTunerHotplug::lostChangesAreRecovered_data()
{
    QTest::addColumn<bool>("recreateFolder");
    QTest::newRow("changes dropped by a full watch queue") << false;
    QTest::newRow("bus folder removed and made again") << true;
}

void TestTunerHotplug::lostChangesAreRecovered()
{
    QFETCH(bool, recreateFolder);
    SimBus bus;
    sim::SimDevice &base = bus.add(wheelIdentity());
    Widget window;
    QVERIFY(window.deviceFound);

    if (recreateFolder) {
        base.unplug();
        QTRY_VERIFY(!window.deviceFound);
        QVERIFY(bus.removeFolder());
        QVERIFY(bus.makeFolder());
    } else {
        // Twice the kernel's default queue of changes, then the unplug,
        // before the window gets to look: the removal itself is dropped.
        bus.floodFolder(16384);
        base.unplug();
        QTRY_VERIFY(!window.deviceFound);
        QVERIFY(window.deviceRemoved);
    }
    QVERIFY(base.plug());
    QTRY_VERIFY(window.deviceFound);
    QTRY_COMPARE(base.readerCount(), std::size_t(1));

    // And the watch goes on working after that.
    base.unplug();
    QTRY_VERIFY(!window.deviceFound);
    QVERIFY(base.plug());
    QTRY_VERIFY(window.deviceFound);
}

void TestTunerHotplug::secondInterfaceLeavingKeepsTheLink()
{
    SimBus bus;
    sim::SimDevice &base = bus.add(wheelIdentity());
    sim::SimDevice &second = bus.add(wheelIdentity(), 1);
    Widget window;
    QVERIFY(base.waitForReaders(1, 2000));
    USBThread *reader = window.currentReader();

    second.unplug();
    QVERIFY(second.plug());
    second.unplug();
    QTest::qWait(200);
    QVERIFY(window.deviceFound);
    QCOMPARE(window.currentReader(), reader);
    QCOMPARE(base.readerCount(), std::size_t(1));
    base.sendInputReport(bytes({1, 0x55}));
    QTRY_COMPARE(window.joystickReport().mid(1, 1), QByteArray(1, 0x55));

    // The opened interface leaving does end it.
    base.unplug();
    QTRY_VERIFY(!window.deviceFound);
    QVERIFY(!window.currentReader());
}

void TestTunerHotplug::failedArrivalLeavesNoReaderWork()
{
    SimBus bus;
    sim::SimDevice &base = bus.add(wheelIdentity());
    Widget window;
    QVERIFY(base.waitForReaders(1, 2000));
    base.unplug();
    QTRY_VERIFY(!window.deviceFound);
    // The reader has ended with the removal; what it posted before is in.
    QCoreApplication::sendPostedEvents(&window, USBEvent::EventType);

    // It comes back answering only the identity query, every time.
    std::vector<Mode> modes;
    for (int i = 0; i < 8; ++i)
        modes.insert(modes.end(), {Mode::Normal, Mode::Silent, Mode::Silent});
    base.setIdentityModesForNextConnections(modes);
    ReportCounter counter;
    window.installEventFilter(&counter);
    QVERIFY(base.plug());
    QTRY_VERIFY(window.deviceArrived);
    QTest::qWait(1500);
    QVERIFY(!window.deviceFound);
    QVERIFY(!window.currentReader());
    QCOMPARE(counter.count, 0);
    window.removeEventFilter(&counter);
}

void TestTunerHotplug::baseThatStopsReadingDoesNotHangSends()
{
    // Frames of almost 64 KiB fill the socket after a few sends.
    SimBus bus;
    sim::SimDevice &base = bus.add(wheelIdentity(0x0522, 0xFFFF));
    Widget window;
    QVERIFY(window.deviceFound);
    base.setReadFromHost(false);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(window.SendDataToUsb(Command), 0);
    base.setReadFromHost(true);
    QCOMPARE(window.SendDataToUsb(Command), 1);
}

void TestTunerHotplug::hundredReplugsOfAStreamingBase()
{
    SimBus bus;
    sim::SimDevice &base = bus.add(wheelIdentity());
    Widget window;
    QVERIFY(base.waitForReaders(1, 2000));
    Streamer streamer(base);

    int descriptors = 0;
    int threads = 0;
    for (int cycle = 0; cycle < 100; ++cycle) {
        base.unplug();
        QTRY_VERIFY(!window.deviceFound);
        QVERIFY(base.plug());
        QTRY_VERIFY(window.deviceFound);
        QTRY_COMPARE(base.readerCount(), std::size_t(1));
        if (cycle == 0) {
            // Whatever the first cycle set up for good is the baseline.
            descriptors = entriesIn("/proc/self/fd");
            threads = entriesIn("/proc/self/task");
        }
    }
    QCOMPARE(base.readerCount(), std::size_t(1));
    QCOMPARE(window.findChildren<USBThread *>().size(), 1);
    QVERIFY(window.currentReader() && window.currentReader()->isRunning());
    const QByteArray seen = window.joystickReport();
    QTRY_VERIFY(window.joystickReport() != seen);
    QCOMPARE(window.joystickReport().at(0), char(1));
    QTRY_COMPARE(entriesIn("/proc/self/fd"), descriptors);
    QTRY_COMPARE(entriesIn("/proc/self/task"), threads);
    QCOMPARE(hid::openHandleCount(), std::size_t(2));
}

QTEST_MAIN(TestTunerHotplug)
#include "tst_tunerhotplug.moc"
