// A wheel base that is plugged in but closed to the user: the tuner says so,
// names the device node and the fix, keeps running, and connects once the
// user has access and plugs the base in again.
#include "devicelink/usbthread.h"
#include "simbus.h"
#include "tuner/profiles/profilefolder.h"
#include "tuner/window/widget.h"
#include "unprivileged.h"

#include <QLabel>
#include <QMessageBox>
#include <QtTest>

using namespace testsupport;

class TestTunerAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_applicationFolder.isValid());
        profiles::setApplicationFolder(m_applicationFolder.path());
    }
    void inaccessibleBaseIsReportedAndConnectsLater();

private:
    QTemporaryDir m_applicationFolder;
};

void TestTunerAccess::inaccessibleBaseIsReportedAndConnectsLater()
{
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity(), 0, false);
    device.setSocketMode(0);
    QVERIFY(device.plug());
    const QString node = bus.directory() + "/" + QString::fromStdString(device.devicePath()) + ".sock";

    Widget window;
    window.show();
    QVERIFY(!window.deviceFound);
    QVERIFY(!window.currentReader());
    QCOMPARE(window.findChild<QLabel *>("label_54")->styleSheet(),
             QStringLiteral("image: url(://LedGrayThree.png);"));
    const unsigned char command[11] = {0x80, 0x24};
    QCOMPARE(window.SendDataToUsb(command), -1);

    QPointer<QMessageBox> message = window.findChild<QMessageBox *>("deviceAccessMessage");
    QVERIFY(message);
    QTRY_VERIFY(message->isVisible());
    QVERIFY2(message->text().contains(node), qPrintable(message->text()));
    QVERIFY(message->text().contains("60-wheelbase.rules"));
    // It waits for nobody: the window goes on handling events meanwhile.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(message->windowModality(), Qt::NonModal);
    bool ranOn = false;
    QTimer::singleShot(0, &window, [&] { ranOn = true; });
    QTRY_VERIFY(ranOn);

    // Still closed after a re-plug: one message, not a second one.
    device.unplug();
    QTRY_VERIFY(window.deviceRemoved);
    QVERIFY(device.plug());
    QTRY_VERIFY(window.deviceArrived);
    QVERIFY(!window.deviceFound);
    QCOMPARE(window.findChildren<QMessageBox *>().size(), 1);

    // The user installs the rule and plugs the base in again.
    device.unplug();
    QTRY_VERIFY(window.deviceRemoved);
    device.setSocketMode(0600);
    QVERIFY(device.plug());
    QTRY_VERIFY(window.deviceFound);
    QTRY_COMPARE(device.readerCount(), std::size_t(1));
    QVERIFY(window.currentReader() && window.currentReader()->isRunning());
    QTRY_VERIFY(!message); // the message has had its say
    device.clearFeatureReports();
    QCOMPARE(window.SendDataToUsb(command), 1);
    QCOMPARE(device.featureReports().size(), std::size_t(1));
}

WHEELBASE_UNPRIVILEGED_TEST_MAIN(TestTunerAccess)
#include "tst_tuneraccess.moc"
