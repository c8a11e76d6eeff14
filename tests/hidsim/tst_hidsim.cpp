// The host side of the simulated HID bus against simulated devices, including
// devices that break the rules.
#include "platform/devicemonitor.h"
#include "platform/hidport.h"
#include "platform/hidsim_frame.h"
#include "simbus.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;
// IdentityMode must be a registered metatype, or QTest::addColumn and QFETCH cannot carry it in
// the data rows below.
Q_DECLARE_METATYPE(sim::SimDevice::IdentityMode)

namespace {

// Collects monitor changes until count have come or timeoutMs has passed. One read can bring
// several changes, so the result may hold more than count, and it holds fewer on timeout. Callers
// compare the size to catch both missing and extra changes.
std::vector<hid::DeviceChange> waitForChanges(hid::DeviceMonitor &monitor, std::size_t count,
                                              int timeoutMs = 3000)
{
    std::vector<hid::DeviceChange> changes;
    QElapsedTimer clock;
    clock.start();
    while (changes.size() < count && clock.elapsed() < timeoutMs) {
        // The poll result is ignored: readChanges runs either way, so the 50 ms wait only paces
        // the loop.
        pollfd p{monitor.fd(), POLLIN, 0};
        ::poll(&p, 1, 50);
        for (const auto &c : monitor.readChanges())
            changes.push_back(c);
    }
    return changes;
}

} // namespace

class TestHidsim : public QObject
{
    Q_OBJECT

private slots:
    void frameDecoderReassemblesAnySplit();
    void frameDecoderHoldsCutFrame();
    void enumeratesSocketsInByteOrder();
    void openReportsIdentityAndFeatureLength();
    void brokenIdentitySkipsInterface_data();
    void brokenIdentitySkipsInterface();
    void setFeatureResult_data();
    void setFeatureResult();
    void readDeliversReportsInOrder();
    void readEndsWhenDeviceGoes_data();
    void readEndsWhenDeviceGoes();
    void closeFromAnotherThreadEndsRead();
    void monitorReportsArrivalAndRemovalOnce();
    void noDescriptorLeftMeansNoOpen();
    // Runs after every test function, so each test must close every handle it opened.
    void cleanup() { QCOMPARE(hid::openHandleCount(), std::size_t(0)); }
};

void TestHidsim::frameDecoderReassemblesAnySplit()
{
    sim::Bytes stream = hidsim::encodeIdentity(wheelIdentity());
    const sim::Bytes report = bytes({1, 2, 3, 4, 5});
    const sim::Bytes second = hidsim::encodeFrame(hidsim::ReportFrame, report);
    stream.insert(stream.end(), second.begin(), second.end());
    // A frame of an unknown type with no payload shows that empty and unknown frames still come
    // through the decoder.
    const sim::Bytes empty = hidsim::encodeFrame('Z', nullptr, 0);
    stream.insert(stream.end(), empty.begin(), empty.end());

    // Every cut point from 0 to the stream's size is tried: inside a header, inside a payload and
    // on frame boundaries. Frames are taken after each feed, so a frame completed by the second
    // piece must come out then.
    for (std::size_t split = 0; split <= stream.size(); ++split) {
        hidsim::FrameDecoder decoder;
        std::vector<hidsim::Frame> frames;
        hidsim::Frame f;
        decoder.feed(stream.data(), split);
        while (decoder.next(f))
            frames.push_back(f);
        decoder.feed(stream.data() + split, stream.size() - split);
        while (decoder.next(f))
            frames.push_back(f);
        QCOMPARE(frames.size(), std::size_t(3));
        hidsim::Identity id;
        QVERIFY(hidsim::decodeIdentity(frames[0].payload, id));
        QCOMPARE(id.productId, std::uint16_t(0x0522));
        QCOMPARE(frames[1].type, std::uint8_t(hidsim::ReportFrame));
        QVERIFY(frames[1].payload == report);
        QCOMPARE(frames[2].type, std::uint8_t('Z'));
        QVERIFY(frames[2].payload.empty());
        // Nothing is left over once the last whole frame is taken.
        QCOMPARE(decoder.pendingBytes(), std::size_t(0));
    }
}

void TestHidsim::frameDecoderHoldsCutFrame()
{
    hidsim::FrameDecoder decoder;
    const sim::Bytes cut = bytes({'R', 20, 0, 1, 2}); // announces 20 bytes, brings 2
    decoder.feed(cut.data(), cut.size());
    hidsim::Frame f;
    QVERIFY(!decoder.next(f));
    // The cut frame is kept whole, all five bytes pending, not dropped or half used.
    QCOMPARE(decoder.pendingBytes(), cut.size());

    hidsim::Identity id;
    // Both a three-byte payload and a nine-byte payload of zeros are refused as identities.
    QVERIFY(!hidsim::decodeIdentity(bytes({1, 2, 3}), id));
    QVERIFY(!hidsim::decodeIdentity(sim::Bytes(9, 0), id));
}

void TestHidsim::enumeratesSocketsInByteOrder()
{
    SimBus bus;
    bus.addNamed("hid#vid_0483&pid_0522#1", wheelIdentity());
    bus.addNamed("Zeta", wheelIdentity());
    bus.addNamed("hid#vid_0483&pid_0522#0", wheelIdentity());
    bus.addNamed("later", wheelIdentity(), false); // not plugged in
    QFile plainFile(bus.directory() + QStringLiteral("/file.sock"));
    QVERIFY(plainFile.open(QIODevice::WriteOnly)); // not a socket: no interface

    // Byte order puts "Zeta" first, since 'Z' (0x5A) sorts before 'h' (0x68), and "#0" before
    // "#1". "later" is not plugged in and file.sock is not a socket, so neither is listed.
    const std::vector<std::string> expected{"Zeta", "hid#vid_0483&pid_0522#0", "hid#vid_0483&pid_0522#1"};
    QVERIFY(hid::enumerate() == expected);
}

void TestHidsim::openReportsIdentityAndFeatureLength()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity(0x0524, 33));
    // Query access is enough to read the attributes and the feature report length.
    const hid::Handle h = hid::open(device.devicePath(), hid::Access::Query);
    QVERIFY(h != hid::InvalidHandle);
    hid::Attributes attributes;
    std::uint16_t length = 0;
    QVERIFY(hid::getAttributes(h, attributes));
    QVERIFY(hid::getFeatureReportLength(h, length));
    QCOMPARE(attributes.vendorId, std::uint16_t(0x0483));
    QCOMPARE(attributes.productId, std::uint16_t(0x0524));
    QCOMPARE(length, std::uint16_t(33));
    hid::close(h);

    QCOMPARE(hid::open("no-such-device", hid::Access::Query), hid::InvalidHandle);
    // A name reaching outside the bus directory is refused like an unknown one.
    QCOMPARE(hid::open("../escape", hid::Access::Query), hid::InvalidHandle);
    // h was closed above; a stale handle must stay invalid rather than reach another device.
    QVERIFY(!hid::getAttributes(h, attributes)); // closed handles are dead for good
}

void TestHidsim::brokenIdentitySkipsInterface_data()
{
    QTest::addColumn<sim::SimDevice::IdentityMode>("mode");
    QTest::newRow("never sends I") << sim::SimDevice::IdentityMode::Silent;
    QTest::newRow("malformed I") << sim::SimDevice::IdentityMode::Malformed;
}

void TestHidsim::brokenIdentitySkipsInterface()
{
    QFETCH(sim::SimDevice::IdentityMode, mode);
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    device.setIdentityMode(mode);
    QElapsedTimer clock;
    clock.start();
    // Read access needs a usable identity frame: with none, or a malformed one, the open fails
    // instead of waiting forever.
    QCOMPARE(hid::open(device.devicePath(), hid::Access::Read), hid::InvalidHandle);
    // The host gives up after half a second; this only guards against a hang.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
}

void TestHidsim::setFeatureResult_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("expected");
    // setFeature reports success only when the device both accepts and answers.
    QTest::newRow("accepted") << true << true << true;
    QTest::newRow("refused") << false << true << false;
    QTest::newRow("no answer") << true << false << false;
}

void TestHidsim::setFeatureResult()
{
    QFETCH(bool, accept);
    QFETCH(bool, answer);
    QFETCH(bool, expected);
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    device.setAcceptFeatures(accept);
    device.setAnswerFeatures(answer);
    const hid::Handle h = hid::open(device.devicePath(), hid::Access::Write);
    QVERIFY(h != hid::InvalidHandle);
    const sim::Bytes report = bytes({0x80, 0x24, 1, 2, 3});
    QCOMPARE(hid::setFeature(h, report.data(), report.size()), expected);
    // In every row the device received the bytes, so a false result does not mean the report never
    // arrived.
    QVERIFY(device.waitForFeatureReports(1, 1000));
    QVERIFY(device.featureReports().front() == report);

    // The device answers again: the next send is not confused by the past.
    device.setAcceptFeatures(true);
    device.setAnswerFeatures(true);
    QVERIFY(hid::setFeature(h, report.data(), report.size()));
    hid::close(h);
}

void TestHidsim::readDeliversReportsInOrder()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    const hid::Handle h = hid::open(device.devicePath(), hid::Access::Read);
    QVERIFY(h != hid::InvalidHandle);
    // Waits until the device counts this handle's connection, so reports sent from here on reach
    // it.
    QVERIFY(device.waitForReaders(1, 2000));

    device.sendRaw(hidsim::encodeFrame('?', bytes({9, 9}))); // unknown: ignored
    for (int i = 0; i < 50; ++i)
        device.sendInputReport(bytes({1, i, 255 - i}));
    device.sendInputReport(sim::Bytes(40, 7)); // longer than the caller's buffer
    for (int i = 0; i < 50; ++i) {
        std::uint8_t buffer[20] = {};
        const hid::ReadResult r = hid::read(h, buffer, sizeof buffer);
        QCOMPARE(r.status, hid::ReadStatus::Report);
        QCOMPARE(r.length, std::size_t(3));
        // Byte 1 carries the send index, so each read proves the order as well as the content.
        QCOMPARE(int(buffer[1]), i);
    }
    std::uint8_t buffer[20] = {};
    const hid::ReadResult r = hid::read(h, buffer, sizeof buffer);
    // The 40-byte report is cut to the 20-byte buffer, and length tells what was copied: 20, not
    // 40.
    QCOMPARE(r.length, std::size_t(20));
    QCOMPARE(int(buffer[19]), 7);
    hid::close(h);
}

void TestHidsim::readEndsWhenDeviceGoes_data()
{
    QTest::addColumn<QByteArray>("lastWords");
    QTest::addColumn<bool>("unplug");
    QTest::newRow("unplugged") << QByteArray() << true;
    // 0x14 announces a 20-byte payload of which only three bytes come, leaving the host's decoder
    // holding a cut frame when the device goes.
    QTest::newRow("closes mid-frame") << QByteArray("R\x14\x00\x01\x02", 5) << false;
    QTest::newRow("closes after a header") << QByteArray("R", 1) << false;
}

void TestHidsim::readEndsWhenDeviceGoes()
{
    QFETCH(QByteArray, lastWords);
    QFETCH(bool, unplug);
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    const hid::Handle h = hid::open(device.devicePath(), hid::Access::Read);
    QVERIFY(device.waitForReaders(1, 2000));

    hid::ReadResult result;
    // The read blocks until the device goes, so it runs on its own thread while this one makes the
    // device go.
    std::thread reader([&] {
        std::uint8_t buffer[20];
        result = hid::read(h, buffer, sizeof buffer);
    });
    if (!lastWords.isEmpty())
        device.sendRaw(sim::Bytes(lastWords.begin(), lastWords.end()));
    // Whether the device unplugs or only drops its readers, and even with a cut frame pending, the
    // blocked read must end with Gone.
    if (unplug)
        device.unplug();
    else
        device.dropReaders();
    reader.join();
    QCOMPARE(result.status, hid::ReadStatus::Gone);
    // The handle still needs closing after Gone, or cleanup finds it open.
    hid::close(h);
}

void TestHidsim::closeFromAnotherThreadEndsRead()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    const hid::Handle h = hid::open(device.devicePath(), hid::Access::Read);
    QVERIFY(device.waitForReaders(1, 2000));
    std::atomic<bool> done{false};
    hid::ReadResult result;
    std::thread reader([&] {
        std::uint8_t buffer[20];
        result = hid::read(h, buffer, sizeof buffer);
        done = true;
    });
    // Gives the reader time to block inside read before the check and the close.
    QTest::qWait(50);
    QVERIFY(!done); // a silent device keeps the read waiting
    // Closing from this thread while the read blocks ends it with Closed, which tells it apart
    // from a device that left.
    hid::close(h);
    reader.join();
    QCOMPARE(result.status, hid::ReadStatus::Closed);
}

void TestHidsim::monitorReportsArrivalAndRemovalOnce()
{
    SimBus bus;
    auto monitor = hid::createDeviceMonitor();
    QVERIFY(monitor->fd() >= 0);
    // The device is added unplugged, so its arrival shows up only at plug(), after the monitor
    // exists.
    sim::SimDevice &device = bus.add(wheelIdentity(), 0, false);

    QVERIFY(device.plug());
    // A plain file created and removed in the bus directory is no interface; had it been reported,
    // the single change read below would not be the device's arrival.
    QFile other(bus.directory() + QStringLiteral("/notes.txt"));
    QVERIFY(other.open(QIODevice::WriteOnly)); // not an interface: no report
    other.remove();
    auto changes = waitForChanges(*monitor, 1);
    QCOMPARE(changes.size(), std::size_t(1));
    QCOMPARE(changes[0].kind, hid::DeviceChange::Arrival);
    QCOMPARE(changes[0].devicePath, device.devicePath());

    device.unplug();
    // Asking for two with a short timeout waits the full 300 ms, so a doubled removal would appear
    // as a second change.
    changes = waitForChanges(*monitor, 2, 300); // waits for a second one that must not come
    QCOMPARE(changes.size(), std::size_t(1));
    QCOMPARE(changes[0].kind, hid::DeviceChange::Removal);
    QCOMPARE(changes[0].devicePath, device.devicePath());
}

// An open whose read could never be cancelled would hang whoever stops its
// reader; without a descriptor left for the cancel flag there is no open.
void TestHidsim::noDescriptorLeftMeansNoOpen()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    const std::string path = device.devicePath();
    // dup returns the lowest free descriptor; closing it leaves it free. With the soft limit set
    // to that number, every new descriptor would have to be below it, and all of those are taken.
    // If 0 to 5 are open, dup gives 6, the limit becomes 6, and no descriptor is left.
    const int lowestFree = ::dup(0);
    QVERIFY(lowestFree >= 0);
    ::close(lowestFree);
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    const hid::Handle handle = hid::open(path, hid::Access::Read);
    // The error is read before the limit is restored, while the failed open is still the last hid
    // call.
    const hid::Error error = hid::lastError();
    ::setrlimit(RLIMIT_NOFILE, &saved);

    QCOMPARE(handle, hid::InvalidHandle);
    QCOMPARE(error, hid::Error::OutOfResources);
    // With descriptors to spare it opens as ever.
    const hid::Handle again = hid::open(path, hid::Access::Read);
    QVERIFY(again != hid::InvalidHandle);
    hid::close(again);
}

// Builds main without a GUI application, since these tests only need the event loop and sockets.
QTEST_GUILESS_MAIN(TestHidsim)
#include "tst_hidsim.moc"
