// The updater's send: a warning box when there is no device.
#include "devicelink/linkstate.h"
#include "devicelink/openusb.h"
#include "devicelink/sendwithwarning.h"
#include "messageboxwatcher.h"
#include "simbus.h"

#include <QtTest>

using namespace testsupport;

class TestSendWithWarning : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { devicelink::closeLinkHandles(); }

    void warnsWithoutDevice()
    {
        // The watcher answers each box with Yes, so the modal box does not block the test, and it
        // records what was shown.
        MessageBoxWatcher boxes(QMessageBox::Yes);
        const std::uint8_t command[11] = {0x80, 0x0A};
        // With deviceFound false the call shows exactly one box and returns -1 without sending; a
        // null parent is accepted.
        QCOMPARE(devicelink::sendFeatureReportOrWarn(nullptr, command, 11, false), -1);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Warning"));
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Equipment not found"));
        // Asked for Yes with No as the default: Qt then offers both.
        QCOMPARE(boxes.seen[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Warning);
    }

    void sendsQuietlyWithDevice()
    {
        SimBus bus;
        sim::SimDevice &device = bus.add(wheelIdentity(0x0524));
        bool found = false;
        devicelink::openWheelBase(devicelink::UpdaterIdentity, found);
        // No answer is set, because no box is expected in this test.
        MessageBoxWatcher boxes;
        const std::uint8_t command[11] = {0x80, 0x0A};
        QCOMPARE(devicelink::sendFeatureReportOrWarn(nullptr, command, 11, found), 1);
        device.setAcceptFeatures(false);
        // A refusal by the device returns 0 and still shows no box: only a missing device brings
        // up the warning.
        QCOMPARE(devicelink::sendFeatureReportOrWarn(nullptr, command, 11, found), 0);
        QCOMPARE(device.featureReports().size(), std::size_t(2));
        QVERIFY(boxes.seen.isEmpty());
    }
};

QTEST_MAIN(TestSendWithWarning)
#include "tst_sendwithwarning.moc"
