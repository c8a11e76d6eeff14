// The reader thread against simulated devices: order, size, a device that goes
// away, and every way of stopping it.
#include "devicelink/linkstate.h"
#include "devicelink/openusb.h"
#include "devicelink/usbevent.h"
#include "devicelink/usbthread.h"
#include "simbus.h"

#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

// Stands in for a window: keeps every report it is handed.
class Receiver : public QObject
{
public:
    QList<QByteArray> reports;
    QList<int> reportIds;

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() != USBEvent::EventType)
            return;
        const auto *e = static_cast<USBEvent *>(event);
        reports << e->report;
        reportIds << e->reportId;
    }
};

// A wheel base on the bus, opened, with a reader for it (started unless
// told otherwise).
struct OpenedReader {
    explicit OpenedReader(bool enable = true)
        : device(bus.add(wheelIdentity()))
    {
        bool found = false;
        devicelink::openWheelBase(devicelink::TunerIdentity, found);
        reader = std::make_unique<USBThread>(&receiver, devicelink::readHandle, enable && found, nullptr);
        reader->start();
    }
    ~OpenedReader()
    {
        reader->StopOrStart(false);
        devicelink::closeLinkHandles();
        reader->wait();
    }

    SimBus bus;
    sim::SimDevice &device;
    Receiver receiver;
    std::unique_ptr<USBThread> reader;
};

} // namespace

class TestUsbThread : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { devicelink::closeLinkHandles(); }
    void reportsArriveInOrderAsTwentyBytes();
    void disabledReaderStaysIdle();
    void goneDeviceYieldsOneIdZeroThenWaits();
    void stopsIdleReader();
    void stopsReaderBlockedInRead_data();
    void stopsReaderBlockedInRead();
};

void TestUsbThread::reportsArriveInOrderAsTwentyBytes()
{
    OpenedReader link;
    sim::SimDevice &device = link.device;
    Receiver &receiver = link.receiver;
    QVERIFY(device.waitForReaders(1, 2000)); // reports before that go nowhere

    QList<QByteArray> sent;
    for (int i = 0; i < 30; ++i) {
        // Exact, short and long reports: the event always carries 20 bytes.
        const int length = i % 3 == 0 ? 20 : (i % 3 == 1 ? 5 : 31);
        sim::Bytes report(static_cast<std::size_t>(length), 0);
        for (int b = 0; b < length; ++b)
            report[static_cast<std::size_t>(b)] =
                static_cast<std::uint8_t>(b == 0 ? (i % 2 ? 0x80 : 1) : i + b);
        device.sendInputReport(report);
        sent << toQByteArray(report).left(20).leftJustified(20, '\0');
    }
    QTRY_COMPARE(receiver.reports.size(), sent.size());
    QCOMPARE(receiver.reports, sent);
    for (int i = 0; i < sent.size(); ++i)
        QCOMPARE(receiver.reportIds[i], i % 2 ? 0x80 : 1);
}

void TestUsbThread::disabledReaderStaysIdle()
{
    OpenedReader link(false);
    sim::SimDevice &device = link.device;
    Receiver &receiver = link.receiver;
    USBThread &reader = *link.reader;
    QVERIFY(!devicelink::readerEnabled());
    QVERIFY(device.waitForReaders(1, 2000));
    device.sendInputReport(bytes({1, 42}));
    QTest::qWait(100);
    QVERIFY(receiver.reports.isEmpty());

    reader.StopOrStart(true); // reading starts with what the device had sent
    QTRY_COMPARE(receiver.reports.size(), 1);
    QCOMPARE(receiver.reports[0].at(1), char(42));
}

void TestUsbThread::goneDeviceYieldsOneIdZeroThenWaits()
{
    OpenedReader link;
    sim::SimDevice &device = link.device;
    Receiver &receiver = link.receiver;
    USBThread &reader = *link.reader;
    QVERIFY(device.waitForReaders(1, 2000));

    device.unplug();
    QTRY_COMPARE(receiver.reportIds.size(), 1);
    QCOMPARE(receiver.reportIds[0], 0);
    QCOMPARE(receiver.reports[0], QByteArray(20, '\0'));
    // The dead handle is not asked again: no stream of empty reports, no
    // work while the device is away.
    QTest::qWait(300);
    QCOMPARE(receiver.reportIds.size(), 1);
    QVERIFY(reader.isRunning());

    // A new handle (the base is back) wakes it up.
    QVERIFY(device.plug());
    bool found = false;
    devicelink::openWheelBase(devicelink::TunerIdentity, found);
    QVERIFY(found);
    reader.USBReadHandlessss(devicelink::readHandle);
    QVERIFY(device.waitForReaders(1, 2000));
    device.sendInputReport(bytes({1, 9}));
    QTRY_COMPARE(receiver.reportIds.size(), 2);
    QCOMPARE(receiver.reportIds[1], 1);

    reader.StopOrStart(false);
    devicelink::closeLinkHandles();
    QVERIFY(reader.wait(2000));
}

void TestUsbThread::stopsIdleReader()
{
    Receiver receiver;
    USBThread reader(&receiver, hid::InvalidHandle, true, nullptr);
    reader.USBReadHandlessss(hid::InvalidHandle);
    reader.start();
    QTest::qWait(50);
    QVERIFY(reader.isRunning());
    reader.StopOrStart(false);
    QVERIFY(reader.wait(1000));
    QVERIFY(receiver.reports.isEmpty());
}

void TestUsbThread::stopsReaderBlockedInRead_data()
{
    QTest::addColumn<bool>("unplug");
    QTest::newRow("read handle closed (quit)") << false;
    QTest::newRow("device removed") << true;
}

void TestUsbThread::stopsReaderBlockedInRead()
{
    QFETCH(bool, unplug);
    OpenedReader link;
    sim::SimDevice &device = link.device;
    Receiver &receiver = link.receiver;
    USBThread &reader = *link.reader;
    QVERIFY(device.waitForReaders(1, 2000));
    device.sendInputReport(bytes({1}));
    QTRY_COMPARE(receiver.reports.size(), 1);
    QTest::qWait(50); // back in its read; the device says nothing more

    reader.StopOrStart(false);
    QVERIFY(!reader.wait(50)); // still blocked until the read ends
    if (unplug) {
        device.unplug();
    } else {
        hid::close(devicelink::readHandle);
        devicelink::readHandle = hid::InvalidHandle;
    }
    QVERIFY(reader.wait(2000));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(receiver.reports.size(), 1); // a stopping reader posts nothing
}

QTEST_MAIN(TestUsbThread)
#include "tst_usbthread.moc"
