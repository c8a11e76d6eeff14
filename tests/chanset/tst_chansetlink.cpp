// The channel setter and its wheel base: what the base receives, what the
// window shows of the base's reports, plug and unplug, and a base that is
// there but cannot be opened.
#include "chanset/window/mainwindow.h"
#include "channelbase.h"
#include "devicelink/devicesession.h"
#include "devicelink/usbevent.h"
#include "devicelink/usbthread.h"
#include "protocol/channel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

using namespace testsupport;

namespace {

const QString GreenLamp = QStringLiteral("border-radius:22px;background-color: rgb(0, 190, 0);");
const QString RedLamp = QStringLiteral("border-radius:22px;background-color: rgb(170, 0, 0);");

QComboBox *channelBox(MainWindow &window)
{
    return window.findChild<QComboBox *>(QStringLiteral("CB_Channel"));
}
QString shownChannel(MainWindow &window)
{
    return window.findChild<QLabel *>(QStringLiteral("LB_ChanneShow"))->text();
}
QString lamp(MainWindow &window)
{
    return window.findChild<QLabel *>(QStringLiteral("led_indication"))->styleSheet();
}

// One way a person changes the box: an item index, a key, or a click on an
// item of the opened list ("list:<index>").
void choose(QComboBox *box, const QString &step)
{
    static const QHash<QString, Qt::Key> keys = {
        {QStringLiteral("Home"), Qt::Key_Home},
        {QStringLiteral("End"), Qt::Key_End},
        {QStringLiteral("Up"), Qt::Key_Up},
        {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("PageDown"), Qt::Key_PageDown},
    };
    if (keys.contains(step)) {
        QTest::keyClick(box, keys.value(step));
    } else if (step.startsWith(QStringLiteral("list:"))) {
        box->showPopup();
        QAbstractItemView *view = box->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const QModelIndex item = view->model()->index(step.mid(5).toInt(), 0);
        view->scrollTo(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(item).center());
        QTRY_VERIFY(!view->window()->isVisible());
    } else {
        box->setCurrentIndex(step.toInt());
    }
}

QByteArray report(std::initializer_list<int> head)
{
    QByteArray bytes(20, '\0');
    int i = 0;
    for (int b : head)
        bytes[i++] = static_cast<char>(b);
    return bytes;
}

} // namespace

class TestChansetLink : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QTRY_COMPARE(hid::openHandleCount(), std::size_t(0)); }

    void startUpAsksForTheChannel();
    void choosingSends_data();
    void choosingSends();
    void choosingTheCurrentItemSendsNothing_data();
    void choosingTheCurrentItemSendsNothing();
    void channelReport_data();
    void channelReport();
    void foreignEventsChangeNothing();
    void startsWithoutBase();
    void plugAndUnplug();
    void otherDevicesChangeNothing();
    void unusableBaseIsNamed();
    void closingTheWindowEndsTheReader();
};

// The base present at start is asked once for its channel; filling the box
// sends nothing. Its answer, and a report it sends by itself, show their
// channel without moving the box.
void TestChansetLink::startUpAsksForTheChannel()
{
    SimBus bus;
    ChannelBase base(bus, 9);
    MainWindow window;
    QVERIFY(window.deviceFound);
    QCOMPARE(lamp(window), GreenLamp);
    QVERIFY(window.currentReader() && window.currentReader()->isRunning());

    QCOMPARE(base.received(), QList<QByteArray>{featureReport({0x80, 0x03, 0x01})});
    QTRY_COMPARE(shownChannel(window), QStringLiteral("9"));
    QCOMPARE(channelBox(window)->count(), 127);
    QCOMPARE(channelBox(window)->currentText(), QStringLiteral("1"));

    base.device.sendInputReport(bytes({0x80, 0x07, 0x2A}));
    QTRY_COMPARE(shownChannel(window), QStringLiteral("42"));
    QCOMPARE(channelBox(window)->currentIndex(), 0);
    QCOMPARE(base.received().size(), 1);
}

// Each change of the chosen item sends 0x80 0x07 and the item's channel,
// zero-filled; the base keeps it and reports it back.
void TestChansetLink::choosingSends_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("sent");

    QTest::newRow("item 127") << QStringList{"126"} << QList<int>{0x7F};
    QTest::newRow("item 1 after item 64") << QStringList{"63", "0"} << QList<int>{0x40, 0x01};
    QTest::newRow("keyboard: End, then Home") << QStringList{"End", "Home"} << QList<int>{0x7F, 0x01};
    QTest::newRow("keyboard: Down, Down") << QStringList{"Down", "Down"} << QList<int>{0x02, 0x03};
    QTest::newRow("clicked in the list") << QStringList{"list:99"} << QList<int>{100};
}

void TestChansetLink::choosingSends()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, sent);

    SimBus bus;
    ChannelBase base(bus, 5);
    MainWindow window;
    QVERIFY(base.device.waitForFeatureReports(1, 2000)); // the read request
    base.device.clearFeatureReports();

    for (const QString &step : steps)
        choose(channelBox(window), step);

    QList<QByteArray> expected;
    for (int channel : sent)
        expected << featureReport({0x80, 0x07, channel});
    QCOMPARE(base.received(), expected);
    QCOMPARE(int(base.radio.channel()), sent.last());
    QTRY_COMPARE(shownChannel(window), QString::number(sent.last()));
    QCOMPARE(channelBox(window)->currentIndex(), sent.last() - 1);
}

void TestChansetLink::choosingTheCurrentItemSendsNothing_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("step");
    QTest::newRow("item 1 again") << 0 << QStringLiteral("0");
    QTest::newRow("item 30 again") << 29 << QStringLiteral("29");
    QTest::newRow("Home on item 1") << 0 << QStringLiteral("Home");
    QTest::newRow("Up on item 1") << 0 << QStringLiteral("Up");
    QTest::newRow("End on item 127") << 126 << QStringLiteral("End");
    QTest::newRow("Down on item 127") << 126 << QStringLiteral("Down");
    QTest::newRow("item 30 clicked in the list") << 29 << QStringLiteral("list:29");
}

void TestChansetLink::choosingTheCurrentItemSendsNothing()
{
    QFETCH(int, current);
    QFETCH(QString, step);

    SimBus bus;
    ChannelBase base(bus, 5);
    MainWindow window;
    channelBox(window)->setCurrentIndex(current);
    base.device.clearFeatureReports();

    choose(channelBox(window), step);
    // Sends wait for the base's answer, so anything sent is on record now.
    QCOMPARE(base.received(), QList<QByteArray>());
    QCOMPARE(channelBox(window)->currentIndex(), current);
}

// Reports as the reader hands them to the window.
void TestChansetLink::channelReport_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QString>("shown");
    QTest::newRow("channel 12") << report({0x80, 0x07, 0x0C}) << QStringLiteral("12");
    QTest::newRow("channel 127") << report({0x80, 0x07, 0x7F}) << QStringLiteral("127");
    QTest::newRow("above 127, unsigned") << report({0x80, 0x07, 0xC8}) << QStringLiteral("200");
    QTest::newRow("255") << report({0x80, 0x07, 0xFF}) << QStringLiteral("255");
    QTest::newRow("channel 0") << report({0x80, 0x07, 0x00}) << QStringLiteral("0");
    QTest::newRow("read/save echo") << report({0x80, 0x03, 0x0C}) << QStringLiteral("5");
    QTest::newRow("status block") << report({0x80, 0x0A, 0x0C}) << QStringLiteral("5");
    QTest::newRow("joystick report") << report({0x01, 0x07, 0x0C}) << QStringLiteral("5");
    QTest::newRow("another report ID") << report({0x81, 0x07, 0x0C}) << QStringLiteral("5");
    QTest::newRow("failed read") << report({}) << QStringLiteral("5");
}

void TestChansetLink::channelReport()
{
    QFETCH(QByteArray, report);
    QFETCH(QString, shown);

    SimBus bus;
    MainWindow window;
    channelBox(window)->setCurrentIndex(40);
    USBEvent event(report);
    QCoreApplication::sendEvent(&window, &event);
    QCOMPARE(shownChannel(window), shown);
    QCOMPARE(channelBox(window)->currentIndex(), 40);
}

void TestChansetLink::foreignEventsChangeNothing()
{
    SimBus bus;
    MainWindow window;
    // The reader's event type, but not the reader's event.
    QEvent impostor(USBEvent::EventType);
    QCoreApplication::sendEvent(&window, &impostor);
    // Another user event type carrying a channel report.
    struct OtherEvent : QEvent {
        OtherEvent()
            : QEvent(QEvent::Type(QEvent::User + 2))
        {
        }
        QByteArray report = QByteArray::fromHex("80070c");
    } other;
    QCoreApplication::sendEvent(&window, &other);
    QCOMPARE(shownChannel(window), QStringLiteral("5"));
}

void TestChansetLink::startsWithoutBase()
{
    SimBus bus;
    MainWindow window;
    QVERIFY(!window.deviceFound);
    QCOMPARE(lamp(window), RedLamp);
    QVERIFY(!window.currentReader());
    QCOMPARE(window.SendDataToUsb(protocol::setChannelCommand(3)), -1);
    // Choosing a channel builds the command, which goes nowhere.
    channelBox(window)->setCurrentIndex(2);
    QVERIFY(window.channelCommand == protocol::setChannelCommand(3));
    QCOMPARE(shownChannel(window), QStringLiteral("5"));
}

// A base plugged in after start turns the lamp green and is read, but not
// asked for its channel; unplugged, the lamp turns red and sends are refused.
// A base with two interfaces announces both: the arrival work runs once.
void TestChansetLink::plugAndUnplug()
{
    SimBus bus;
    ChannelBase base(bus, 7, 0, false);
    ChannelBase secondInterface(bus, 7, 1, false);
    MainWindow window;
    QCOMPARE(lamp(window), RedLamp);

    QString lastShown = QStringLiteral("5");
    for (int cycle = 0; cycle < 3; ++cycle) {
        QVERIFY(base.device.plug());
        QVERIFY(secondInterface.device.plug());
        QTRY_COMPARE(lamp(window), GreenLamp);
        QVERIFY(window.deviceFound);
        QVERIFY(window.currentReader() && window.currentReader()->isRunning());
        QTRY_COMPARE(base.device.readerCount(), std::size_t(1));
        QTest::qWait(100); // the second interface's notice must not open again
        QCOMPARE(base.device.readerCount(), std::size_t(1));
        QCOMPARE(secondInterface.device.readerCount(), std::size_t(0));
        QCOMPARE(base.received(), QList<QByteArray>()); // no read request
        QCOMPARE(shownChannel(window), lastShown);

        // The reader delivers what the base sends by itself.
        base.device.sendInputReport(bytes({0x80, 0x07, 0x0C}));
        QTRY_COMPARE(shownChannel(window), QStringLiteral("12"));
        channelBox(window)->setCurrentIndex(19 + cycle);
        QCOMPARE(base.received(), QList<QByteArray>{featureReport({0x80, 0x07, 20 + cycle})});
        QTRY_COMPARE(shownChannel(window), QString::number(20 + cycle));
        lastShown = shownChannel(window);
        base.device.clearFeatureReports();

        QPointer<USBThread> reader = window.currentReader();
        base.device.unplug();
        secondInterface.device.unplug();
        QTRY_COMPARE(lamp(window), RedLamp);
        QVERIFY(!window.deviceFound);
        QVERIFY(!window.currentReader());
        QVERIFY(!reader);
        QCOMPARE(window.SendDataToUsb(protocol::setChannelCommand(1)), -1);
    }
}

void TestChansetLink::otherDevicesChangeNothing()
{
    SimBus bus;
    ChannelBase base(bus, 7);
    sim::SimDevice &updaterBase = bus.add(wheelIdentity(0x0524), 0, false);
    hidsim::Identity mouseIdentity = wheelIdentity(0xc077);
    mouseIdentity.vendorId = 0x046d;
    sim::SimDevice &mouse = bus.add(mouseIdentity, 0, false);
    MainWindow window;
    USBThread *reader = window.currentReader();
    QVERIFY(reader);

    for (sim::SimDevice *other : {&updaterBase, &mouse}) {
        QVERIFY(other->plug());
        other->unplug();
    }
    QTest::qWait(200);
    QCOMPARE(lamp(window), GreenLamp);
    QCOMPARE(window.currentReader(), reader);
    QCOMPARE(base.device.readerCount(), std::size_t(1));
}

// Found but not opened is no connection: the lamp stays red, nothing reads,
// and a message beside the window, which it does not hold up, says what
// stands in the way.
void TestChansetLink::unusableBaseIsNamed()
{
    using Mode = sim::SimDevice::IdentityMode;
    SimBus bus;
    ChannelBase base(bus, 7, 0, false);
    // The query succeeds, the opens for reading and writing answer garbage.
    base.device.setIdentityModesForNextConnections({Mode::Normal, Mode::Malformed, Mode::Malformed});
    QVERIFY(base.device.plug());
    MainWindow window;
    QVERIFY(window.deviceFound);
    QCOMPARE(lamp(window), RedLamp);
    QVERIFY(!window.currentReader());
    QCOMPARE(base.received(), QList<QByteArray>());
    QCOMPARE(window.SendDataToUsb(protocol::setChannelCommand(3)), -1);

    QPointer<QMessageBox> message = window.findChild<QMessageBox *>(QStringLiteral("deviceAccessMessage"));
    QVERIFY(message);
    QTRY_VERIFY(message->isVisible());
    QCOMPARE(message->windowModality(), Qt::NonModal);
    QCOMPARE(message->windowTitle(), QStringLiteral("Warning"));
    const QString node = bus.directory() + "/" + QString::fromStdString(base.device.devicePath()) + ".sock";
    QVERIFY2(message->text().contains(node), qPrintable(message->text()));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("led_indication"))->toolTip(), message->text());

    // Plugged in again, it answers properly: connected, and the message goes.
    base.device.unplug();
    QTRY_VERIFY(!window.deviceFound);
    QVERIFY(base.device.plug());
    QTRY_COMPARE(lamp(window), GreenLamp);
    QTRY_VERIFY(!message);
    QVERIFY(window.currentReader());
}

void TestChansetLink::closingTheWindowEndsTheReader()
{
    SimBus bus;
    ChannelBase base(bus, 7);
    auto *window = new MainWindow;
    QPointer<USBThread> reader = window->currentReader();
    QVERIFY(reader);
    QVERIFY(base.device.waitForReaders(1, 2000));
    bool finishedBeforeWindowWent = false;
    connect(window, &QObject::destroyed, this,
            [&] { finishedBeforeWindowWent = !reader || reader->isFinished(); });
    delete window; // the read was still waiting for the base
    QVERIFY(finishedBeforeWindowWent);
    QVERIFY(!reader);
}

QTEST_MAIN(TestChansetLink)
#include "tst_chansetlink.moc"
