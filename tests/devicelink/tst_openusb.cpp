// Finding and opening the wheel base among the interfaces of the bus.
#include "devicelink/linkstate.h"
#include "devicelink/openusb.h"
#include "devicelink/sendreport.h"
#include "simbus.h"

#include <QtTest>

using namespace testsupport;
using devicelink::DeviceIdentity;
// Registers DeviceIdentity with the meta-type system so it can serve as a column type in
// opensOnlyItsOwnIdentity_data.
Q_DECLARE_METATYPE(DeviceIdentity)

class TestOpenUsb : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // openWheelBase stores its handles in shared link state, so each test closes them and then
        // checks that no HID handle outlives it.
        devicelink::closeLinkHandles();
        QCOMPARE(hid::openHandleCount(), std::size_t(0));
    }
    void firstOfTwoWheelBasesIsOpened();
    void opensOnlyItsOwnIdentity_data();
    void opensOnlyItsOwnIdentity();
    void failedReadOpenKeepsDeviceFound();
    void reopenClosesEarlierHandles();
};

void TestOpenUsb::firstOfTwoWheelBasesIsOpened()
{
    SimBus bus;
    // The base at index 1 is added before the one at index 0, so what is checked is that bus
    // order, not the order of adding, decides which base opens; the feature length of 32
    // identifies the one chosen.
    sim::SimDevice &second = bus.add(wheelIdentity(0x0522, 40), 1);
    sim::SimDevice &first = bus.add(wheelIdentity(0x0522, 32), 0);
    bool deviceFound = false;
    QVERIFY(devicelink::openWheelBase(devicelink::TunerIdentity, deviceFound) >= 0);
    QVERIFY(deviceFound);
    QVERIFY(devicelink::readHandle != hid::InvalidHandle);
    QVERIFY(devicelink::writeHandle != hid::InvalidHandle);
    QCOMPARE(devicelink::deviceCaps.FeatureReportByteLength, std::uint16_t(32));
    // The chosen base gains one reader and the other base gets none.
    QVERIFY(first.waitForReaders(1, 2000));
    QCOMPARE(second.readerCount(), std::size_t(0));
}

void TestOpenUsb::opensOnlyItsOwnIdentity_data()
{
    QTest::addColumn<int>("vendorId");
    QTest::addColumn<int>("productId");
    QTest::addColumn<DeviceIdentity>("program");
    QTest::addColumn<bool>("found");
    QTest::newRow("tuner finds its base") << 0x0483 << 0x0522 << devicelink::TunerIdentity << true;
    QTest::newRow("updater finds its base") << 0x0483 << 0x0524 << devicelink::UpdaterIdentity << true;
    QTest::newRow("tuner ignores the updater's") << 0x0483 << 0x0524 << devicelink::TunerIdentity << false;
    QTest::newRow("updater ignores the tuner's") << 0x0483 << 0x0522 << devicelink::UpdaterIdentity << false;
    QTest::newRow("same maker, other product") << 0x0483 << 0x5750 << devicelink::TunerIdentity << false;
    QTest::newRow("other maker, same product")
        << 0x1234 << 0x0522 << devicelink::ChannelSetterIdentity << false;
}

void TestOpenUsb::opensOnlyItsOwnIdentity()
{
    QFETCH(int, vendorId);
    QFETCH(int, productId);
    QFETCH(DeviceIdentity, program);
    QFETCH(bool, found);
    SimBus bus;
    // wheelIdentity takes the product id; the vendor id is overwritten afterwards, which gives the
    // row with a different maker.
    hidsim::Identity identity = wheelIdentity(static_cast<std::uint16_t>(productId));
    identity.vendorId = static_cast<std::uint16_t>(vendorId);
    sim::SimDevice &device = bus.add(identity);

    // Starting the flag at the opposite of the expected result proves that openWheelBase writes it
    // in both cases instead of leaving it unchanged.
    bool deviceFound = !found;
    QCOMPARE(devicelink::openWheelBase(program, deviceFound) >= 0, found);
    QCOMPARE(deviceFound, found);
    QCOMPARE(devicelink::readHandle != hid::InvalidHandle, found);
    QCOMPARE(devicelink::writeHandle != hid::InvalidHandle, found);
    if (!found) {
        // Looked at, never opened for reading or writing.
        QTRY_COMPARE(device.connectionCount(), std::size_t(0));
        const std::uint8_t command[11] = {0x80, 1};
        // Even when told the device was found, the send returns -1 because there is no write
        // handle, so nothing reaches the device.
        QCOMPARE(devicelink::sendFeatureReport(command, 11, true, devicelink::InFlightGuard::On), -1);
        QVERIFY(device.featureReports().empty());
    }
}

void TestOpenUsb::failedReadOpenKeepsDeviceFound()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    using Mode = sim::SimDevice::IdentityMode;
    // It answers the identity query, then stops answering.
    device.setIdentityModesForNextConnections({Mode::Normal, Mode::Silent, Mode::Silent});

    bool deviceFound = false;
    devicelink::openWheelBase(devicelink::TunerIdentity, deviceFound);
    QVERIFY(deviceFound);
    // Both handles stay invalid while deviceFound stays true, so found and opened are separate
    // states.
    QCOMPARE(devicelink::readHandle, hid::InvalidHandle);
    QCOMPARE(devicelink::writeHandle, hid::InvalidHandle);
    const std::uint8_t command[11] = {0x80, 1};
    // Here deviceFound is true, so the -1 comes from the invalid write handle alone.
    QCOMPARE(devicelink::sendFeatureReport(command, 11, deviceFound, devicelink::InFlightGuard::On), -1);
    QVERIFY(device.featureReports().empty());
}

void TestOpenUsb::reopenClosesEarlierHandles()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    bool deviceFound = false;
    for (int i = 0; i < 3; ++i)
        devicelink::openWheelBase(devicelink::TunerIdentity, deviceFound);
    QVERIFY(deviceFound);
    // Three opens leave only two handles and two connections, one for reading and one for writing,
    // so each open closes the pair from the open before it.
    QCOMPARE(hid::openHandleCount(), std::size_t(2));
    QTRY_COMPARE(device.connectionCount(), std::size_t(2));

    device.unplug();
    // After the unplug the open returns -1, clears the flag and closes the handles from the
    // earlier open, leaving none.
    QCOMPARE(devicelink::openWheelBase(devicelink::TunerIdentity, deviceFound), -1);
    QVERIFY(!deviceFound);
    QCOMPARE(hid::openHandleCount(), std::size_t(0));
}

QTEST_GUILESS_MAIN(TestOpenUsb)
#include "tst_openusb.moc"
