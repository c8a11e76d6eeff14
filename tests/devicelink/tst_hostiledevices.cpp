// Devices that misbehave on the connection itself must not hang the program
// or lose the base: one that never accepts, never reads what it is sent,
// answers late, or is not ready when it appears.
#include "devicelink/devicesession.h"
#include "devicelink/linkstate.h"
#include "simbus.h"

#include <QSignalSpy>
#include <QtTest>

using namespace testsupport;
using devicelink::DeviceSession;
using devicelink::LinkError;

namespace {
const std::uint8_t Command[11] = {0x80, 0x24, 1, 2, 3, 4, 5, 6, 7, 8, 9};
using Mode = sim::SimDevice::IdentityMode;

int send(DeviceSession &session)
{
    return session.send(Command, sizeof Command, devicelink::InFlightGuard::On);
}
} // namespace

class TestHostileDevices : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QTRY_COMPARE(hid::openHandleCount(), std::size_t(0)); }
    void interfaceThatNeverAcceptsIsSkipped();
    void deviceThatNeverReadsTimesOutSends();
    void lateAnswerBelongsToItsOwnSend();
    void backgroundOpenWaitsForAnUnreadyBase_data();
    void backgroundOpenWaitsForAnUnreadyBase();
    void backgroundOpenGivesUpAfterAFewAttempts();
};

void TestHostileDevices::interfaceThatNeverAcceptsIsSkipped()
{
    SimBus bus;
    sim::SimDevice &stuck = bus.add(wheelIdentity(), 0, false);
    stuck.setAcceptConnections(false);
    QVERIFY(stuck.plug());
    sim::SimDevice &base = bus.add(wheelIdentity(), 1);
    QObject window;
    DeviceSession session(devicelink::TunerIdentity, &window);
    // The first open fills the stuck backlog; the second one's connect would
    // wait for room there for as long as the device lives.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(session.open());
        QVERIFY(session.isOpen());
        QCOMPARE(session.devicePath(), QString::fromStdString(base.devicePath()));
    }
    QVERIFY(session.send(Command, sizeof Command, devicelink::InFlightGuard::On) == 1);
}

void TestHostileDevices::deviceThatNeverReadsTimesOutSends()
{
    // Frames of almost 64 KiB fill the socket after a few sends.
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity(0x0522, 0xFFFF));
    QObject window;
    DeviceSession session(devicelink::TunerIdentity, &window);
    QVERIFY(session.open());
    device.setReadFromHost(false);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(send(session), 0);
        QCOMPARE(session.lastError(), LinkError::TimedOut);
    }
    device.setReadFromHost(true);
    QCOMPARE(send(session), 1);
}

void TestHostileDevices::lateAnswerBelongsToItsOwnSend()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    QObject window;
    DeviceSession session(devicelink::TunerIdentity, &window);
    QVERIFY(session.open());

    // Refused, but only after the host stopped waiting.
    device.setAcceptFeatures(false);
    device.setAnswerDelay(1500);
    QCOMPARE(send(session), 0);
    QCOMPARE(session.lastError(), LinkError::TimedOut);

    // The next send is accepted; the refusal still on its way is not its.
    device.setAcceptFeatures(true);
    device.setAnswerDelay(0);
    QCOMPARE(send(session), 1);
    QCOMPARE(session.lastError(), LinkError::None);
    QCOMPARE(device.featureReports().size(), std::size_t(2));
}

void TestHostileDevices::backgroundOpenWaitsForAnUnreadyBase_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("appears before it listens") << "listens late";
    QTest::newRow("identity comes late once") << "identity late";
    QTest::newRow("opens fail once after the query") << "half open";
}

void TestHostileDevices::backgroundOpenWaitsForAnUnreadyBase()
{
    QFETCH(QString, fixture);
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity(), 0, false);
    if (fixture == "listens late")
        device.setListenDelay(300);
    else if (fixture == "identity late")
        device.setIdentityModesForNextConnections({Mode::Silent});
    else
        device.setIdentityModesForNextConnections({Mode::Normal, Mode::Silent, Mode::Silent});
    QVERIFY(device.plug());

    QObject window;
    DeviceSession session(devicelink::TunerIdentity, &window);
    QSignalSpy finished(&session, &DeviceSession::openFinished);
    session.openInBackground();
    QVERIFY(session.isOpening());
    QTRY_VERIFY(!finished.isEmpty());
    // Not ready the first time: not connected, and still trying.
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(!session.deviceFound());
    QVERIFY(!session.isOpen());
    QVERIFY(session.isOpening());

    QTRY_VERIFY_WITH_TIMEOUT(finished.last().first().toBool(), 10000);
    QVERIFY(session.deviceFound() && session.isOpen());
    QVERIFY(!session.isOpening());
    QCOMPARE(send(session), 1);
}

void TestHostileDevices::backgroundOpenGivesUpAfterAFewAttempts()
{
    // A base that keeps failing its opens is not asked for ever.
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity(), 0, false);
    std::vector<Mode> modes;
    for (int i = 0; i < 8; ++i)
        modes.insert(modes.end(), {Mode::Normal, Mode::Silent, Mode::Silent});
    device.setIdentityModesForNextConnections(modes);
    QVERIFY(device.plug());
    QObject window;
    DeviceSession session(devicelink::TunerIdentity, &window);
    QSignalSpy finished(&session, &DeviceSession::openFinished);
    session.openInBackground();
    QTRY_VERIFY_WITH_TIMEOUT(!session.isOpening(), 20000);
    // A bounded number of attempts, each one reported, none connected.
    QVERIFY(finished.size() > 1);
    for (const QList<QVariant> &attempt : finished)
        QCOMPARE(attempt.first().toBool(), false);
    QCOMPARE(session.lastError(), LinkError::TimedOut);
    QCOMPARE(hid::openHandleCount(), std::size_t(0));
}

QTEST_MAIN(TestHostileDevices)
#include "tst_hostiledevices.moc"
