// The one send operation: its guards, its length rule and its results.
#include "devicelink/linkstate.h"
#include "devicelink/openusb.h"
#include "devicelink/sendreport.h"
#include "simbus.h"

#include <QtTest>

#include <thread>

using namespace testsupport;
using devicelink::InFlightGuard;

namespace {
// Eleven bytes; sendsFeatureReportLength expects them padded with zeros up to the device's feature
// report length.
const std::uint8_t Command[11] = {0x80, 0x24, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// With the defaults, send() is the ordinary case: device found and the in-flight guard on.
int send(bool deviceFound = true, InFlightGuard guard = InFlightGuard::On)
{
    return devicelink::sendFeatureReport(Command, sizeof Command, deviceFound, guard);
}
} // namespace

class TestSendReport : public QObject
{
    Q_OBJECT

private slots:
    // The tests open handles into shared link state, so each test closes them to give the next one
    // a fresh start.
    void cleanup() { devicelink::closeLinkHandles(); }
    void refusedWithoutDevice();
    void sendsFeatureReportLength_data();
    void sendsFeatureReportLength();
    void deviceRefusalThenRecovery();
    void shortFeatureReportIsNotSent();
    void secondSendWhileOneIsInFlight();
};

void TestSendReport::refusedWithoutDevice()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    bool deviceFound = false;
    QCOMPARE(send(false), -1); // before any open
    devicelink::openWheelBase(devicelink::TunerIdentity, deviceFound);
    QCOMPARE(send(false), -1); // removal cleared the flag
    // The write handle is closed by hand while the flag stays true, which shows that the handle is
    // checked apart from deviceFound.
    hid::close(devicelink::writeHandle);
    devicelink::writeHandle = hid::InvalidHandle;
    QCOMPARE(send(true), -1);
    QVERIFY(device.featureReports().empty());
}

void TestSendReport::sendsFeatureReportLength_data()
{
    QTest::addColumn<int>("featureLength");
    QTest::newRow("exactly the command") << 11;
    QTest::newRow("one more") << 12;
    QTest::newRow("64") << 64;
    QTest::newRow("65") << 65;
}

void TestSendReport::sendsFeatureReportLength()
{
    QFETCH(int, featureLength);
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity(0x0522, static_cast<std::uint16_t>(featureLength)));
    bool deviceFound = false;
    devicelink::openWheelBase(devicelink::TunerIdentity, deviceFound);
    QCOMPARE(send(deviceFound), 1);
    QVERIFY(device.waitForFeatureReports(1, 1000));
    // Expected is the command followed by zeros: for a length of 65 that is 11 command bytes and
    // 54 zero bytes.
    sim::Bytes expected(static_cast<std::size_t>(featureLength), 0);
    std::copy(std::begin(Command), std::end(Command), expected.begin());
    QVERIFY(device.featureReports().front() == expected);
}

void TestSendReport::deviceRefusalThenRecovery()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    bool deviceFound = false;
    devicelink::openWheelBase(devicelink::TunerIdentity, deviceFound);
    device.setAcceptFeatures(false);
    // 0 means the report was sent but the device refused it, unlike -1, which means nothing was
    // sent; both attempts reach the device, so it records two reports.
    QCOMPARE(send(), 0);
    device.setAcceptFeatures(true);
    QCOMPARE(send(), 1);
    QCOMPARE(device.featureReports().size(), std::size_t(2));

    device.unplug(); // gone without a removal notice yet: the send fails
    QCOMPARE(send(), 0);
}

void TestSendReport::shortFeatureReportIsNotSent()
{
    SimBus bus;
    // A feature length of 8 is shorter than the 11-byte command, so the send is rejected with -1
    // before anything is written.
    sim::SimDevice &device = bus.add(wheelIdentity(0x0522, 8));
    bool deviceFound = false;
    devicelink::openWheelBase(devicelink::TunerIdentity, deviceFound);
    QCOMPARE(send(deviceFound), -1);
    QVERIFY(device.featureReports().empty());
}

void TestSendReport::secondSendWhileOneIsInFlight()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    bool deviceFound = false;
    devicelink::openWheelBase(devicelink::TunerIdentity, deviceFound);
    device.setAnswerFeatures(false); // the first send waits for an answer that never comes

    // 99 is none of the results -1, 0 or 1, so the later check proves that the thread stored its
    // own result.
    int firstResult = 99;
    std::thread first([&] { firstResult = send(); });
    QVERIFY(device.waitForFeatureReports(1, 1000));
    // The first send is still waiting, so the guarded second send returns -1 without writing; the
    // device keeps a single report.
    QCOMPARE(send(true, InFlightGuard::On), -1);
    first.join();
    // The unanswered first send ends with 0 once its wait runs out.
    QCOMPARE(firstResult, 0);
    QCOMPARE(device.featureReports().size(), std::size_t(1));

    device.setAnswerFeatures(true);
    QCOMPARE(send(), 1); // the guard was released
    // Without the guard (the updater's way) nothing holds a send back.
    QCOMPARE(send(true, InFlightGuard::Off), 1);
}

QTEST_GUILESS_MAIN(TestSendReport)
#include "tst_sendreport.moc"
