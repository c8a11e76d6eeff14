// Hot-plug through the monitor, delivered on the GUI thread.
#include "devicelink/devicenotifier.h"
#include "simbus.h"

#include <QSignalSpy>
#include <QtTest>

using namespace testsupport;

class TestDeviceNotifier : public QObject
{
    Q_OBJECT

private slots:
    void reportsEachChangeOnceWithItsPath()
    {
        SimBus bus;
        DeviceNotifier notifier;
        // The notifier must already be watching before any change occurs, or the plugs below would
        // go unseen.
        QVERIFY(notifier.isWatching());
        QSignalSpy arrived(&notifier, &DeviceNotifier::deviceArrived);
        QSignalSpy removed(&notifier, &DeviceNotifier::deviceRemoved);
        // The device is added unplugged, so its first arrival comes from plug() inside the loop.
        sim::SimDevice &device = bus.add(wheelIdentity(), 0, false);
        const QString path = QString::fromStdString(device.devicePath());

        for (int cycle = 0; cycle < 2; ++cycle) { // a re-plug under the same name
            QVERIFY(device.plug());
            // Notifications arrive through the event loop, so the spies are polled until each
            // count rises.
            QTRY_COMPARE(arrived.size(), cycle + 1);
            QCOMPARE(arrived.last().at(0).toString(), path);
            QCOMPARE(removed.size(), cycle);
            device.unplug();
            QTRY_COMPARE(removed.size(), cycle + 1);
            QCOMPARE(removed.last().at(0).toString(), path);
        }
        // The 100 ms wait lets any late or duplicate notification arrive before checking that each
        // change was reported exactly once.
        QTest::qWait(100);
        QCOMPARE(arrived.size(), 2);
        QCOMPARE(removed.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDeviceNotifier)
#include "tst_devicenotifier.moc"
