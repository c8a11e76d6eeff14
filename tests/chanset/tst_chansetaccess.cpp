// A wheel base that is plugged in but closed to the user: the channel setter
// keeps its lamp red, names the device node and the fix, keeps running, and
// connects once the user has access and plugs the base in again.
#include "chanset/window/mainwindow.h"
#include "channelbase.h"
#include "devicelink/usbthread.h"
#include "protocol/channel.h"
#include "unprivileged.h"

#include <QLabel>
#include <QMessageBox>
#include <QtTest>

using namespace testsupport;

class TestChansetAccess : public QObject
{
    Q_OBJECT

private slots:
    void inaccessibleBaseIsReportedAndConnectsLater();
};

void TestChansetAccess::inaccessibleBaseIsReportedAndConnectsLater()
{
    SimBus bus;
    ChannelBase base(bus, 7, 0, false);
    base.device.setSocketMode(0);
    QVERIFY(base.device.plug());
    const QString node = bus.directory() + "/" + QString::fromStdString(base.device.devicePath()) + ".sock";
    const auto lamp = [](MainWindow &w) { return w.findChild<QLabel *>(QStringLiteral("led_indication")); };

    MainWindow window;
    window.show();
    QVERIFY(!window.deviceFound);
    QVERIFY(!window.currentReader());
    QCOMPARE(lamp(window)->styleSheet(),
             QStringLiteral("border-radius:22px;background-color: rgb(170, 0, 0);"));
    QCOMPARE(window.SendDataToUsb(protocol::setChannelCommand(3)), -1);

    QPointer<QMessageBox> message = window.findChild<QMessageBox *>(QStringLiteral("deviceAccessMessage"));
    QVERIFY(message);
    QTRY_VERIFY(message->isVisible());
    QVERIFY2(message->text().contains(node), qPrintable(message->text()));
    QVERIFY(message->text().contains(QStringLiteral("60-wheelbase.rules")));
    QCOMPARE(lamp(window)->toolTip(), message->text());
    // It waits for nobody: the window goes on handling events meanwhile.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(message->windowModality(), Qt::NonModal);

    // Still closed after a re-plug: one message, not a second one.
    base.device.unplug();
    QVERIFY(base.device.plug());
    QTRY_COMPARE(window.findChildren<QMessageBox *>().size(), 1);
    QTest::qWait(100);
    QCOMPARE(window.findChildren<QMessageBox *>().size(), 1);
    QVERIFY(!window.deviceFound);

    // The user installs the rule and plugs the base in again.
    base.device.unplug();
    base.device.setSocketMode(0600);
    QVERIFY(base.device.plug());
    QTRY_VERIFY(window.deviceFound);
    QCOMPARE(lamp(window)->styleSheet(),
             QStringLiteral("border-radius:22px;background-color: rgb(0, 190, 0);"));
    QTRY_COMPARE(base.device.readerCount(), std::size_t(1));
    QVERIFY(window.currentReader() && window.currentReader()->isRunning());
    QTRY_VERIFY(!message);                         // the message has had its say
    QVERIFY(base.device.featureReports().empty()); // an arrival asks nothing
    QCOMPARE(window.SendDataToUsb(protocol::setChannelCommand(3)), 1);
    QCOMPARE(base.received(), QList<QByteArray>{featureReport({0x80, 0x07, 0x03})});
}

WHEELBASE_UNPRIVILEGED_TEST_MAIN(TestChansetAccess)
#include "tst_chansetaccess.moc"
