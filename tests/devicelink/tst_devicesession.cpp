// The device session: why an open, a send or a read failed, and that every
// handle it opens is closed exactly once.
#include "devicelink/devicesession.h"
#include "devicelink/linkstate.h"
#include "devicelink/usbthread.h"
#include "simbus.h"
#include "unprivileged.h"

#include <QSignalSpy>
#include <QtTest>

using namespace testsupport;
using devicelink::DeviceSession;
using devicelink::LinkError;
// Registering LinkError lets it serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(LinkError)

namespace {
// Every send test sends these 11 bytes whole. An 8-byte report size in sendFailures is too small
// to carry them.
const std::uint8_t Command[11] = {0x80, 0x24, 1, 2, 3, 4, 5, 6, 7, 8, 9};
using Mode = sim::SimDevice::IdentityMode;
} // namespace

class TestDeviceSession : public QObject
{
    Q_OBJECT

private slots:
    // The stale-close counter is cumulative across tests, so it is recorded before each one and
    // cleanup requires that the test added none.
    void init() { m_staleCloses = hid::staleCloseCount(); }
    void cleanup()
    {
        QCOMPARE(hid::openHandleCount(), std::size_t(0));
        QCOMPARE(hid::staleCloseCount(), m_staleCloses);
    }
    void openFailures_data();
    void openFailures();
    void sendFailures_data();
    void sendFailures();
    void unplugDuringReadIsGone();
    void stoppingTheReaderIsNoFailure();
    void handlesClosedExactlyOnce();
    void closedNodeIsNotRetried();

private:
    std::size_t m_staleCloses = 0;
};

void TestDeviceSession::openFailures_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("found");
    QTest::addColumn<LinkError>("reason");
    QTest::addColumn<bool>("namesNode");
    // `found` says whether open() found a matching device; `namesNode` says whether deviceNode()
    // must name that device's socket file.
    QTest::newRow("nothing plugged") << "none" << false << LinkError::NotFound << false;
    QTest::newRow("another product only") << "other" << false << LinkError::NotFound << false;
    // With mode 0 the node exists but cannot be opened. found is false, yet the node is still
    // named so the message can point at it.
    QTest::newRow("node closed to this user") << "mode 000" << false << LinkError::NotPermitted << true;
    QTest::newRow("answers the query, then falls silent")
        << "silent opens" << true << LinkError::TimedOut << true;
    QTest::newRow("answers the opens with garbage")
        << "malformed opens" << true << LinkError::Unusable << true;
    QTest::newRow("opens") << "normal" << true << LinkError::None << true;
}

void TestDeviceSession::openFailures()
{
    QFETCH(QString, fixture);
    QFETCH(bool, found);
    QFETCH(LinkError, reason);
    QFETCH(bool, namesNode);
    SimBus bus;
    sim::SimDevice *device = nullptr;
    if (fixture == "other")
        device = &bus.add(wheelIdentity(0x0524));
    else if (fixture != "none")
        device = &bus.add(wheelIdentity(), 0, false);
    if (fixture == "mode 000")
        device->setSocketMode(0);
    else if (fixture == "silent opens")
        device->setIdentityModesForNextConnections({Mode::Normal, Mode::Silent, Mode::Silent});
    else if (fixture == "malformed opens")
        device->setIdentityModesForNextConnections({Mode::Normal, Mode::Malformed, Mode::Malformed});
    // Devices added unplugged are plugged only after their fixture is set, so the mode and
    // identity settings apply from the first connection.
    if (device && !device->isPlugged())
        QVERIFY(device->plug());

    QObject window;
    DeviceSession session(devicelink::TunerIdentity, &window);
    QCOMPARE(session.open(), found);
    QCOMPARE(session.deviceFound(), found);
    QCOMPARE(session.lastError(), reason);
    QCOMPARE(session.isOpen(), reason == LinkError::None);
    // The expected node is the bus directory, a slash, the device path and ".sock".
    const QString node =
        device ? bus.directory() + "/" + QString::fromStdString(device->devicePath()) + ".sock" : QString();
    QCOMPARE(session.deviceNode(), namesNode ? node : QString());
    QCOMPARE(session.errorString().isEmpty(), reason == LinkError::None);
    if (reason == LinkError::NotPermitted) {
        // The user learns which file is closed to them and how to open it.
        QVERIFY2(session.errorString().contains(node), qPrintable(session.errorString()));
        QVERIFY(session.errorString().contains("60-wheelbase.rules"));
        QVERIFY(session.devicePath().isEmpty());
        // With no open link, send returns -1, which marks a command that cannot be sent at all, as
        // opposed to 0 for a failure the device reports.
        QCOMPARE(session.send(Command, sizeof Command, devicelink::InFlightGuard::On), -1);
    }
}

void TestDeviceSession::sendFailures_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("result");
    QTest::addColumn<LinkError>("reason");
    QTest::newRow("accepted") << "accept" << 1 << LinkError::None;
    QTest::newRow("refused by the device") << "refuse" << 0 << LinkError::Refused;
    QTest::newRow("never answered") << "silent" << 0 << LinkError::TimedOut;
    QTest::newRow("unplugged before the send") << "unplug" << 0 << LinkError::Gone;
    QTest::newRow("too short for the command") << "short" << -1 << LinkError::Unusable;
}

void TestDeviceSession::sendFailures()
{
    QFETCH(QString, fixture);
    QFETCH(int, result);
    QFETCH(LinkError, reason);
    SimBus bus;
    // The second argument sets the report size: 8 for the "short" fixture and 64 otherwise.
    sim::SimDevice &device = bus.add(wheelIdentity(0x0522, fixture == "short" ? 8 : 64));
    QObject window;
    DeviceSession session(devicelink::TunerIdentity, &window);
    QVERIFY(session.open());
    device.setAcceptFeatures(fixture != "refuse");
    device.setAnswerFeatures(fixture != "silent");
    // The unplug comes after a successful open, so the failure belongs to the send and is reported
    // as Gone rather than NotFound.
    if (fixture == "unplug")
        device.unplug();

    // A result of 1 means accepted, 0 means the device refused, stayed silent or vanished, and -1
    // means the command could not be sent at all.
    QCOMPARE(session.send(Command, sizeof Command, devicelink::InFlightGuard::On), result);
    QCOMPARE(session.lastError(), reason);

    // A failure is the last send's alone: the next good one clears it.
    if (fixture == "refuse" || fixture == "silent") {
        device.setAcceptFeatures(true);
        device.setAnswerFeatures(true);
        QCOMPARE(session.send(Command, sizeof Command, devicelink::InFlightGuard::On), 1);
        QCOMPARE(session.lastError(), LinkError::None);
    }
}

void TestDeviceSession::unplugDuringReadIsGone()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    QObject window;
    DeviceSession session(devicelink::TunerIdentity, &window);
    QVERIFY(session.open());
    QVERIFY(session.startReader(true));
    // Waiting for one reader connection ensures the read is already pending when the device is
    // pulled.
    QVERIFY(device.waitForReaders(1, 2000));
    QCOMPARE(session.lastError(), LinkError::None);

    device.unplug(); // the reader is blocked in its read
    // The reader reports from its own thread, so lastError is polled until Gone appears.
    QTRY_COMPARE(session.lastError(), LinkError::Gone);
    // The message names the node, so the user can tell which device vanished.
    QVERIFY(session.errorString().contains(session.deviceNode()));
    session.close();
}

void TestDeviceSession::stoppingTheReaderIsNoFailure()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    QObject window;
    DeviceSession session(devicelink::TunerIdentity, &window);
    QVERIFY(session.open());
    session.startReader(true);
    QVERIFY(device.waitForReaders(1, 2000));
    session.stopReader(); // ends the pending read by closing its handle
    // processEvents delivers anything the reader queued to the GUI thread, so an error raised by
    // the stop would be visible to the check below.
    QCoreApplication::processEvents();
    QCOMPARE(session.lastError(), LinkError::None);
    // After stopReader the session holds no reader object.
    QVERIFY(!session.reader());
}

void TestDeviceSession::handlesClosedExactlyOnce()
{
    // The cleanup proves it: nothing left open, no close of a closed handle.
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    QObject window;
    {
        DeviceSession session(devicelink::TunerIdentity, &window);
        QVERIFY(session.open());
        session.startReader(true);
        QVERIFY(session.open()); // a reopen replaces reader and handles
        session.startReader(true);
        QVERIFY(device.waitForReaders(1, 2000));
        // Only the reopened pair of handles is open at this point; the first open's handles must
        // already have been closed.
        QCOMPARE(hid::openHandleCount(), std::size_t(2));

        // Unplug, stop, forget and a double close run in an overlapping order. Cleanup's
        // stale-close check requires that none of these closes a handle twice.
        device.unplug();
        session.stopReader();
        session.forget();
        session.close();
        session.close();
        QCOMPARE(hid::openHandleCount(), std::size_t(0));
        QCOMPARE(devicelink::readHandle, hid::InvalidHandle);
        QCOMPARE(devicelink::writeHandle, hid::InvalidHandle);

        // After a full teardown the same session can open again once the device is plugged back
        // in.
        QVERIFY(device.plug());
        QVERIFY(session.open());
        session.startReader(true);
        QVERIFY(device.waitForReaders(1, 2000));
    } // the destructor closes what the last open opened
    // The device sees its connections end only after the destructor runs, so the count is polled
    // down to zero.
    QTRY_COMPARE(device.connectionCount(), std::size_t(0));
}

void TestDeviceSession::closedNodeIsNotRetried()
{
    // No attempt can open it until the user changes its rights, and then
    // the base is plugged in again: asking again would only be noise.
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity(), 0, false);
    device.setSocketMode(0);
    QVERIFY(device.plug());
    QObject window;
    DeviceSession session(devicelink::TunerIdentity, &window);
    QSignalSpy finished(&session, &DeviceSession::openFinished);
    // The open runs in the background and reports once through openFinished, with false as its
    // first argument.
    session.openInBackground();
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(session.lastError(), LinkError::NotPermitted);
    // isOpening is false after the single failure, so no further attempt is pending.
    QVERIFY(!session.isOpening());
}

WHEELBASE_UNPRIVILEGED_TEST_MAIN(TestDeviceSession)
#include "tst_devicesession.moc"
