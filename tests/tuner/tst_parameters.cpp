// Slider / line-edit pairs, the pending flags and send timers, and what
// reaches the wheel base.
#include "windowfixture.h"

#include <QStackedWidget>
#include <QTimer>

using namespace testsupport;

class TestParameters : public QObject
{
    Q_OBJECT

private slots:
    void sliderMoveIsSentAfterThePause_data();
    void sliderMoveIsSentAfterThePause();
    void typingMovesSliderButSendsOnlyOnReturn();
    void returnSendsOnlyOnParameterPage_data();
    void returnSendsOnlyOnParameterPage();
    void clearedForceFeedbackReadsZero();
    void centreButtonSendsItsRequestOnce();
    void readButtonAndStartAskForParameters();
    void entryFlashesRedThenGrey();
    void noDeviceRefusesButKeepsState();
};

// Each row moves one slider and gives the whole frame expected after the pause. The frame's byte 1
// also tells the test which group to watch: 1 means the machine group, and any other value means
// the game group.
void TestParameters::sliderMoveIsSentAfterThePause_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("expected");
    // lineStreeingAngle 1080, lineDamping 35 and lineGamesJump 7 are typed first.
    QTest::newRow("wheel spring") << "SliderJump" << 60
                                  << QByteArray::fromHex("8001 3804 00 00 00 3c 23 00 00");
    // A value below zero must still reach the base as one frame after the pause, through the same
    // machine-group path as the spring row.
    QTest::newRow("strength below zero")
        << "SliderGramFreeBack" << -40 << QByteArray::fromHex("8001 3804 00 d8 00 00 23 00 00");
    QTest::newRow("game damper") << "SliderGamesDamping" << 120
                                 << QByteArray::fromHex("8002 07 78 00 00 00 00 000000");
}

void TestParameters::sliderMoveIsSentAfterThePause()
{
    QFETCH(QString, slider);
    QFETCH(int, value);
    QFETCH(QByteArray, expected);
    // The fixture built with true is the one whose device records feature reports. The three edits
    // are filled before the slider moves, so the frame the slider sends carries their values.
    WindowFixture f(true);
    f.edit("lineStreeingAngle")->setText(QStringLiteral("1080"));
    f.edit("lineDamping")->setText(QStringLiteral("35"));
    f.edit("lineGamesJump")->setText(QStringLiteral("7"));
    // Filling the edits must not queue a send; otherwise the single report counted later could be
    // theirs.
    QCOMPARE(f.window->machineSendPending, quint8(0));

    const bool machine = expected.at(1) == 1;
    QSlider *s = f.slider(slider.toLatin1().constData());
    // The move sets exactly one pending flag and starts that group's 500 ms timer instead of
    // sending at once.
    s->setValue(value);
    QCOMPARE(f.window->machineSendPending, quint8(machine ? 1 : 0));
    QCOMPARE(f.window->gameSendPending, quint8(machine ? 0 : 1));
    QTimer *timer = machine ? f.window->machineSendTimer : f.window->gameSendTimer;
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 500);
    QVERIFY(f.device->featureReports().empty()); // not at once

    // QTRY_COMPARE keeps the event loop running, which lets the timer fire and send one report.
    QTRY_COMPARE(f.device->featureReports().size(), std::size_t(1));
    QCOMPARE(frameBytes(f.device->featureReports().front()).toHex(' '), expected.toHex(' '));
    // Each feature report is 64 bytes. Everything after the 11-byte frame must be zero, so the
    // test compares 53 zero bytes.
    QCOMPARE(toQByteArray(f.device->featureReports().front()).mid(11), QByteArray(64 - 11, '\0'));
    QVERIFY(!timer->isActive()); // stops itself once sent
    // Waiting 600 ms, longer than one 500 ms interval, shows the timer did not fire again and send
    // a second copy.
    QTest::qWait(600);
    QCOMPARE(f.device->featureReports().size(), std::size_t(1));
}

void TestParameters::typingMovesSliderButSendsOnlyOnReturn()
{
    WindowFixture f(true);
    QLineEdit *edit = f.edit("lineJump");
    // Clearing first means the typed "60" replaces the old text instead of being appended to it.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("60"));
    QCOMPARE(f.slider("SliderJump")->value(), 60);
    QCOMPARE(edit->text(), QStringLiteral("60"));
    QCOMPARE(f.window->machineSendPending, quint8(0));
    // Typing moves the slider on each key but queues nothing, so 700 ms passes, beyond the pause,
    // with no report.
    QTest::qWait(700);
    QVERIFY(f.device->featureReports().empty());

    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE(f.device->featureReports().size(), std::size_t(2)); // machine, then game
    // The first report is the machine group, with 1 at byte 1 and the typed 60 at byte 7.
    QCOMPARE(int(f.device->featureReports()[0][1]), 1);
    QCOMPARE(int(f.device->featureReports()[0][7]), 60);
    QCOMPARE(int(f.device->featureReports()[1][1]), 2);
}

void TestParameters::returnSendsOnlyOnParameterPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("reports");
    // Enter sends both groups only while stackedWidget shows page 0; the other pages send nothing.
    QTest::newRow("parameters") << 0 << 2;
    QTest::newRow("calibration") << 1 << 0;
    QTest::newRow("information") << 2 << 0;
}

void TestParameters::returnSendsOnlyOnParameterPage()
{
    QFETCH(int, page);
    QFETCH(int, reports);
    WindowFixture f(true);
    f.child<QStackedWidget>("stackedWidget")->setCurrentIndex(page);
    // The key goes to the window itself, not to an edit. The 50 ms wait lets any report it causes
    // arrive before counting.
    QTest::keyClick(f.window.get(), Qt::Key_Enter);
    QTest::qWait(50);
    QCOMPARE(int(f.device->featureReports().size()), reports);
}

void TestParameters::clearedForceFeedbackReadsZero()
{
    WindowFixture f(false);
    QLineEdit *edit = f.edit("lineGramFreeBack");
    edit->setText(QStringLiteral("-25"));
    QCOMPARE(f.slider("SliderGramFreeBack")->value(), -25);
    // An emptied edit reads as zero: the slider goes to 0 and the edit is refilled with "0".
    edit->clear();
    QCOMPARE(f.slider("SliderGramFreeBack")->value(), 0);
    QCOMPARE(edit->text(), QStringLiteral("0"));
}

void TestParameters::centreButtonSendsItsRequestOnce()
{
    WindowFixture f(true);
    // The click sends one report at once, with 0x2D at byte 4.
    f.window->on_toolButton_3_clicked();
    QCOMPARE(f.device->featureReports().size(), std::size_t(1));
    QCOMPARE(int(f.device->featureReports()[0][4]), 0x2D);
    // The next timed machine send carries 0 at byte 4, so the request goes out once and is not
    // repeated in later parameter frames.
    f.slider("SliderJump")->setValue(70);
    QTRY_COMPARE(f.device->featureReports().size(), std::size_t(2));
    QCOMPARE(int(f.device->featureReports()[1][4]), 0);
}

void TestParameters::readButtonAndStartAskForParameters()
{
    // Bus, folder and device are set up by hand, so the report the window sends on start-up is the
    // first one recorded, within 2000 ms.
    SimBus bus;
    QTemporaryDir folder;
    profiles::setApplicationFolder(folder.path());
    sim::SimDevice &device = bus.add(wheelIdentity());
    Widget window;
    QVERIFY(device.waitForFeatureReports(1, 2000));
    QCOMPARE(frameBytes(device.featureReports()[0]).toHex(), QByteArray("8003010000000000000000"));
    window.on_tbt_readdata_clicked();
    QCOMPARE(frameBytes(device.featureReports()[1]).toHex(), QByteArray("8003010000000000000000"));
    // The read button sends the same frame again and leaves readRequest at 0.
    QCOMPARE(window.readRequest, quint8(0));
}

void TestParameters::entryFlashesRedThenGrey()
{
    WindowFixture f(false);
    f.window->show();
    QLineEdit *edit = f.edit("lineDamping");
    edit->setText(QStringLiteral("35")); // only an acceptable entry is confirmed
    // Return on an acceptable entry turns the border 3 px red at once.
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(edit->styleSheet().startsWith(QStringLiteral("QLineEdit{border:3px rgb(255,0,0);")));
    // 120 ms into the flash the border is still red, and the second press comes then.
    QTest::qWait(120);
    QTest::keyClick(edit, Qt::Key_Return); // a second press during the flash
    QTest::qWait(120);
    QVERIFY(edit->styleSheet().startsWith(QStringLiteral("QLineEdit{border:3px"))); // counts from the latest
    // Once the flash ends the border returns to 1 px grey; QTRY_VERIFY polls until it does.
    QTRY_VERIFY(edit->styleSheet().startsWith(QStringLiteral("QLineEdit{border:1px rgb(124,124,124);")));
}

void TestParameters::noDeviceRefusesButKeepsState()
{
    WindowFixture f(false);
    f.window->on_toolButton_3_clicked();
    QCOMPARE(f.window->machineCommandByte, quint8(0)); // cleared although nothing went out
    // With no device a slider move still queues a machine send.
    f.slider("SliderFriction")->setValue(12);
    QCOMPARE(f.window->machineSendPending, quint8(1));
    // While a send is pending, SetSendMachineryData returns 0 and stops the timer; with nothing
    // pending it returns -1.
    QCOMPARE(f.window->SetSendMachineryData(), 0);
    QVERIFY(!f.window->machineSendTimer->isActive());
    f.window->machineSendPending = 0;
    QCOMPARE(f.window->SetSendMachineryData(), -1);
}

QTEST_MAIN(TestParameters)
#include "tst_parameters.moc"
