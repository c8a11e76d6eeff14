// The updater window with the simulated boot loader: start-up, the controls,
// the transfer end to end, files it must refuse, time-outs and unplugging.
#include "updaterfixture.h"

#include "devicelink/devicesession.h"
#include "devicelink/usbthread.h"
#include "platform/hidport.h"
#include "quc/progressbarcolor.h"
#include "quc/roundcircle.h"

#include <QLabel>
#include <QProcess>
#include <QTimer>

using namespace testsupport;
using protocol::UpdaterCommand;

namespace {

QList<UpdaterCommand> expectedTransfer(int dspFrames, int armFrames)
{
    // For the 616-byte example, the expected sequence uses 50 DSP and 25 ARM data frames: 400 / 8
    // and 200 / 8.
    QList<UpdaterCommand> commands{UpdaterCommand::UpgradeRequest, UpdaterCommand::DspHandshake};
    for (int i = 0; i < dspFrames; ++i)
        commands << UpdaterCommand::DspData;
    commands << UpdaterCommand::DspEnd << UpdaterCommand::ArmHandshake;
    for (int i = 0; i < armFrames; ++i)
        commands << UpdaterCommand::ArmData;
    commands << UpdaterCommand::ArmEnd;
    return commands;
}

} // namespace

class TestUpdaterWindow : public QObject
{
    Q_OBJECT

private slots:
    // This runs after every test function and waits until every HID handle is closed, so a handle
    // left open fails the test that left it.
    void cleanup() { QTRY_COMPARE(hid::openHandleCount(), std::size_t(0)); }
    void startsWithBase();
    void startsWithoutBase();
    void plugAndUnplugTurnTheRing();
    void transferEndToEnd();
    void refusedFiles_data();
    void refusedFiles();
    void upgradeUnansweredGivesErrorOneOnTheTenthTick();
    void downLoadWithoutBase();
    void baseGoesAwayMidPhase_data();
    void baseGoesAwayMidPhase();
    void closeButtonQuitsDuringTransfer();
    void draggingMovesTheWindow();
    void secondCopyLeavesQuietly();

private:
    // Makes `file` the fetched firmware and presses "DownLoad".
    static void startTransfer(UpdaterFixture &f, const firmware::Bytes &file);
    // Drives the running sender's ticks by hand until a box shows (at most
    // `limit` ticks), instead of waiting seconds for the 2 ms timer.
    static int tickUntilBox(UpdaterFixture &f, MessageBoxWatcher &watcher, int limit);
};

void TestUpdaterWindow::startsWithBase()
{
    UpdaterFixture f;
    f.openWindow();
    MainWindow &w = *f.window;
    QVERIFY(w.deviceFound);
    // The reader thread is running right after the window opens.
    QVERIFY(w.currentReader() && w.currentReader()->isRunning());
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    auto *ring = f.child<RoundCircle>("roundCircle");
    // With a base present, the ring turns clockwise in blue (0, 0, 255).
    QVERIFY(ring->clockWise());
    QCOMPARE(ring->pieColor1Start(), QColor(0, 0, 255));
    QCOMPARE(ring->pieColor1End(), QColor(0, 0, 255));
    QCOMPARE(f.child<QLabel>("label_3")->text(), QStringLiteral("DownLoad..."));
    QCOMPARE(f.button("TBFlush")->text(), QStringLiteral("Check Update"));
    QCOMPARE(f.button("toolButton_2")->text(), QStringLiteral("DownLoad"));
    QVERIFY(f.button("TBFlush")->isEnabled());
    QVERIFY(!f.button("toolButton_2")->isEnabled());

    // The hidden buttons stay hidden once the window shows.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Showing the window must not make toolButton or toolButton_3 visible. toolButton_4, used
    // below as the close button, does show.
    QVERIFY(!f.button("toolButton")->isVisible());
    QVERIFY(!f.button("toolButton_3")->isVisible());
    QVERIFY(f.button("toolButton_4")->isVisible());
    QVERIFY(w.applicationDir == f.applicationFolder());
    // Every model has its local folder.
    for (const char *model : {"QXA", "QXD", "QXJ"})
        QVERIFY(QFileInfo(f.localFile(QLatin1String(model))).isDir());
}

void TestUpdaterWindow::startsWithoutBase()
{
    UpdaterFixture f(UpdaterFixture::WithoutBase);
    f.openWindow();
    // With no base attached, deviceFound stays false from the start.
    QVERIFY(!f.window->deviceFound);
    // The reader runs all the same, reading nothing.
    QVERIFY(f.window->currentReader() && f.window->currentReader()->isRunning());
    auto *ring = f.child<RoundCircle>("roundCircle");
    // Without a base, the ring turns the other way in red (255, 0, 0).
    QVERIFY(!ring->clockWise());
    QCOMPARE(ring->pieColor1Start(), QColor(255, 0, 0));
}

void TestUpdaterWindow::plugAndUnplugTurnTheRing()
{
    UpdaterFixture f(UpdaterFixture::WithoutBase);
    f.openWindow();
    auto *ring = f.child<RoundCircle>("roundCircle");
    // Two cycles show that plugging in again after an unplug is still noticed.
    for (int cycle = 0; cycle < 2; ++cycle) {
        sim::SimDevice &base = f.bus.add(wheelIdentity(0x0524));
        QTRY_VERIFY(f.window->deviceFound);
        // The base must get a reader within 2000 ms of being plugged in.
        QVERIFY(base.waitForReaders(1, 2000));
        QVERIFY(ring->clockWise());
        QCOMPARE(ring->pieColor1Start(), QColor(0, 0, 255));
        base.unplug();
        QTRY_VERIFY(!f.window->deviceFound);
        QVERIFY(!ring->clockWise());
        QCOMPARE(ring->pieColor1Start(), QColor(255, 0, 0));
    }
    // The tuner's base is not the updater's.
    f.bus.add(wheelIdentity(0x0522));
    // The 200 ms give detection time to run; deviceFound must still be false after it.
    QTest::qWait(200);
    QVERIFY(!f.window->deviceFound);
}

void TestUpdaterWindow::startTransfer(UpdaterFixture &f, const firmware::Bytes &file)
{
    // The file is written where the window reads it. flashFilePath is set and "DownLoad" enabled
    // directly, without going through "Check Update".
    const QString path = f.localFile(QStringLiteral("QXC/3107.bin"));
    QVERIFY(writeFile(path, toQByteArray(file)));
    f.window->flashFilePath = path;
    f.button("toolButton_2")->setEnabled(true);
    QTest::mouseClick(f.button("toolButton_2"), Qt::LeftButton);
}

// The 616-byte example: the base receives every frame in order, both images
// byte-equal to the file, and the window ends where it should.
void TestUpdaterWindow::transferEndToEnd()
{
    UpdaterFixture f;
    f.openWindow();
    // The watcher answers Yes to any message box and keeps what it saw.
    MessageBoxWatcher watcher(QMessageBox::Yes);
    const firmware::Bytes file = exampleFirmware();
    startTransfer(f, file);
    // The label changes as soon as the click returns.
    QCOMPARE(f.child<QLabel>("label_3")->text(), QStringLiteral("连接固件中..."));
    QTRY_VERIFY_WITH_TIMEOUT(f.window->transfer().state().complete, 10000);

    // These are 400 / 8 DSP frames and 200 / 8 ARM frames, each image closed by its end frame.
    QCOMPARE(f.commandsReceived(), expectedTransfer(50, 25));
    // The model's images must equal the file split at 16 and 416.
    QVERIFY(f.model->dspImage() == firmware::Bytes(file.begin() + 16, file.begin() + 416));
    QVERIFY(f.model->armImage() == firmware::Bytes(file.begin() + 416, file.end()));
    QCOMPARE(f.model->misplacedFrames(), 0);
    // Every frame went out at the base's feature report length, zero-filled.
    for (const sim::Bytes &report : f.device->featureReports()) {
        QCOMPARE(report.size(), std::size_t(64));
        // Every byte from index 11 to the end of the 64-byte report must be zero.
        QVERIFY(std::all_of(report.begin() + 11, report.end(), [](std::uint8_t b) { return b == 0; }));
    }

    QVERIFY(!f.button("toolButton_2")->isEnabled());
    QVERIFY(!f.window->dspTimer->isActive());
    QVERIFY(!f.window->armTimer->isActive());
    QVERIFY(!f.window->upgradeTimer->isActive());
    auto *bar = f.child<ProgressBarColor>("progressBarColor");
    // 616 is the whole file's length.
    QCOMPARE(bar->maxValue(), 616);
    QCOMPARE(bar->value(), 616);
    QVERIFY(watcher.seen.isEmpty()); // a good transfer shows no box
}

void TestUpdaterWindow::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // "<none>": no file at all
    QTest::addColumn<QString>("says");

    const QByteArray good = toQByteArray(exampleFirmware());
    QByteArray dspPastEnd = good;
    // Per the comment, this sets the DSP length to 656, more than the 600 bytes after the header.
    dspPastEnd[2] = '\x02'; // DSP length 0x290 = 656 > 600
    // Twelve bytes are fewer than the 16-byte header.
    QTest::newRow("truncated header") << good.left(12) << "shorter than its 16-byte header";
    QTest::newRow("DSP length past the end") << dspPastEnd << "DSP image of 656 bytes";
    // Cutting the file to 612 leaves 612 − 416 = 196 ARM bytes, which is not a multiple of 8.
    QTest::newRow("ARM image not whole frames") << good.left(612) << "ARM image of 196 bytes";
    QTest::newRow("empty file") << QByteArray() << "is empty";
    QTest::newRow("no file") << QByteArray("<none>") << "cannot be opened";
}

// A file the base cannot take whole is refused before the base hears of it.
void TestUpdaterWindow::refusedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, says);
    UpdaterFixture f;
    f.openWindow();
    const QString path = f.localFile(QStringLiteral("QXC/3107.bin"));
    // The missing-file row writes nothing, so opening the path fails.
    if (content != "<none>")
        QVERIFY(writeFile(path, content));
    f.window->flashFilePath = path;
    f.button("toolButton_2")->setEnabled(true);

    MessageBoxWatcher watcher(QMessageBox::Yes);
    QTest::mouseClick(f.button("toolButton_2"), Qt::LeftButton);
    QTRY_COMPARE(watcher.seen.size(), 1);
    QVERIFY2(watcher.seen[0].text.contains(says), qPrintable(watcher.seen[0].text));
    // Every refusal says "Nothing was sent", except the missing-file row.
    QVERIFY(watcher.seen[0].text.contains(QStringLiteral("Nothing was sent")) || content == "<none>");
    QCOMPARE(watcher.seen[0].title, QStringLiteral("Warning"));
    QVERIFY(!f.window->upgradeTimer->isActive());
    // The 100 ms wait gives any stray report time to arrive before the check.
    QTest::qWait(100);
    QVERIFY(f.device->featureReports().empty());

    // A 'U' from the base now still sends nothing.
    f.device->sendInputReport(bytes({0x80, 0x0C, 'U'}));
    QTRY_COMPARE(watcher.seen.size(), 2);
    QVERIFY(watcher.seen[1].text.contains(QStringLiteral("no usable firmware file")));
    QVERIFY(f.device->featureReports().empty());
    QVERIFY(!f.window->dspTimer->isActive());
}

void TestUpdaterWindow::upgradeUnansweredGivesErrorOneOnTheTenthTick()
{
    UpdaterFixture f;
    sim::UpdaterFaults faults;
    // The simulated base ignores the upgrade request.
    faults.acknowledgeUpgrade = false;
    f.model->setFaults(faults);
    f.openWindow();
    MessageBoxWatcher watcher(QMessageBox::Yes);
    startTransfer(f, exampleFirmware());
    QVERIFY(f.window->upgradeTimer->isActive());
    // The interval is 1000 ms, so ten ticks give up after 10 s.
    QCOMPARE(f.window->upgradeTimer->interval(), 1000);
    // The timer is stopped so that its real ticks cannot add to the hand-driven count.
    f.window->upgradeTimer->stop(); // the test ticks it
    QTRY_COMPARE(f.commandsReceived(), QList<UpdaterCommand>{UpdaterCommand::UpgradeRequest});

    for (int tick = 1; tick <= 9; ++tick)
        f.window->UpgradeDelayTimer();
    QTest::qWait(50);
    QVERIFY(watcher.seen.isEmpty());
    // The timer is restarted so that the stop done on the tenth tick can be observed.
    f.window->upgradeTimer->start(); // running, as while waiting
    f.window->UpgradeDelayTimer();
    QTRY_COMPARE(texts(watcher), QStringList{QStringLiteral("Error 1")});
    QVERIFY(!f.window->upgradeTimer->isActive());
    // The box offers only Yes.
    QCOMPARE(watcher.seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
}

void TestUpdaterWindow::downLoadWithoutBase()
{
    UpdaterFixture f(UpdaterFixture::WithoutBase);
    f.openWindow();
    MessageBoxWatcher watcher(QMessageBox::Yes);
    startTransfer(f, exampleFirmware());
    // The request cannot reach a missing base, so the box says "Equipment not found".
    QTRY_COMPARE(texts(watcher), QStringList{QStringLiteral("Equipment not found")});
    QCOMPARE(watcher.seen[0].title, QStringLiteral("Warning"));
    // The wait for the base's answer runs; "Error 1" follows in 10 s.
    QTRY_VERIFY(f.window->upgradeTimer->isActive());
}

int TestUpdaterWindow::tickUntilBox(UpdaterFixture &f, MessageBoxWatcher &watcher, int limit)
{
    // The phase is read from the timers before both are stopped. Stopping them keeps real timer
    // ticks out of the hand count.
    const bool arm = f.window->armTimer->isActive();
    f.window->dspTimer->stop();
    f.window->armTimer->stop();
    const int before = watcher.seen.size();
    int ticks = 0;
    // Each pass calls the phase's send slot once, until a new box appears or `limit` passes are
    // used.
    while (ticks < limit && watcher.seen.size() == before) {
        ++ticks;
        if (arm)
            f.window->SendARMData();
        else
            f.window->SendDSPData();
    }
    return ticks;
}

void TestUpdaterWindow::baseGoesAwayMidPhase_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("afterFrames");
    QTest::addColumn<QString>("error");
    // exampleFirmware(400, 400) has 50 DSP frames, then 50 ARM frames. A fault after more than 50
    // data frames falls in the ARM phase.
    QTest::newRow("unplugged in the DSP phase") << "unplug" << 30 << "Error 2";
    QTest::newRow("unplugged in the ARM phase") << "unplug" << 60 << "Error 5";
    QTest::newRow("silent in the DSP phase") << "silent" << 25 << "Error 2";
    QTest::newRow("fault reported in the DSP phase") << "fault" << 10 << "Error 2";
    QTest::newRow("fault reported in the ARM phase") << "fault" << 55 << "Error 5";
}

// The phase ends with its own time-out box; frames due meanwhile fail
// quietly, without an "Equipment not found" box for each.
void TestUpdaterWindow::baseGoesAwayMidPhase()
{
    QFETCH(QString, fault);
    QFETCH(int, afterFrames);
    QFETCH(QString, error);
    UpdaterFixture f;
    sim::UpdaterFaults faults;
    (fault == QLatin1String("unplug")   ? faults.unplugAfterFrames
     : fault == QLatin1String("silent") ? faults.silentAfterFrames
                                        : faults.faultAfterFrames) = afterFrames;
    f.model->setFaults(faults);
    f.openWindow();
    MessageBoxWatcher watcher(QMessageBox::Yes);
    startTransfer(f, exampleFirmware(400, 400));
    // The wait lasts until the model has received at least `afterFrames` data frames.
    QTRY_VERIFY(f.model->dataFrames() >= std::size_t(afterFrames));
    if (fault == QLatin1String("unplug"))
        QTRY_VERIFY(!f.window->deviceFound);
    // Whatever was still due has gone out (or failed) by now.
    const bool armPhase = afterFrames > 50;
    // The ready flag clears once the pending batch has gone out or failed, so the hand ticks start
    // from a quiet phase.
    QTRY_VERIFY(!(armPhase ? f.window->transfer().state().armReady : f.window->transfer().state().dspReady));
    QCOMPARE(f.window->armTimer->isActive(), armPhase);

    // The limit of 3000 sits above 2500, so a time-out that comes late shows as a wrong count
    // instead of a box that never appears.
    const int ticks = tickUntilBox(f, watcher, 3000);
    QCOMPARE(texts(watcher), QStringList{error});
    QVERIFY(ticks <= 2500);
    QVERIFY(!f.window->transfer().state().transferActive);
    QVERIFY(!f.window->dspTimer->isActive());
    QVERIFY(!f.window->armTimer->isActive());
    // "DownLoad" stays usable for another try.
    QVERIFY(f.button("toolButton_2")->isEnabled());
}

void TestUpdaterWindow::closeButtonQuitsDuringTransfer()
{
    UpdaterFixture f;
    f.openWindow();
    // 4000 + 4000 bytes is 1000 data frames, so the transfer is still running when the close
    // button is clicked.
    startTransfer(f, exampleFirmware(4000, 4000));
    QTRY_VERIFY(f.model->dataFrames() > 0);
    QTest::mouseClick(f.button("toolButton_4"), Qt::LeftButton);
    // Right after the click, the reader is gone and the session is closed.
    QVERIFY(!f.window->currentReader());
    QVERIFY(!f.window->session()->isOpen());
}

void TestUpdaterWindow::draggingMovesTheWindow()
{
    UpdaterFixture f(UpdaterFixture::WithoutBase);
    f.openWindow();
    MainWindow &w = *f.window;
    w.move(100, 100);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QPoint start = w.pos();
    // Pressing at (300, 20) and moving to a global point at (330, 45) must move the window by (30,
    // 25).
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(300, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 20), QPointF(w.mapToGlobal(QPoint(330, 45))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    QCOMPARE(w.pos(), start + QPoint(30, 25));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(330, 45));
    // Once the button is released, a move must leave the window where it is.
    QMouseEvent after(QEvent::MouseMove, QPointF(10, 10), QPointF(w.mapToGlobal(QPoint(10, 10))),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &after);
    QCOMPARE(w.pos(), start + QPoint(30, 25));
}

void TestUpdaterWindow::secondCopyLeavesQuietly()
{
    // The empty bus stays alive for the whole test, so neither process finds a base.
    SimBus bus; // an empty bus, so neither copy finds a base
    // A copy under a name of its own: an updater that some other test on
    // this machine runs at the same time is not one of these two.
    QTemporaryDir folder;
    // The copy's name includes this process's ID.
    const QString program = folder.filePath(QStringLiteral("updater-%1").arg(QCoreApplication::applicationPid()));
    QVERIFY(QFile::copy(QStringLiteral(UPDATER_EXECUTABLE), program));
    QProcess first;
    first.setProgram(program);
    first.start();
    QVERIFY(first.waitForStarted());
    // After 500 ms the first copy must still be running.
    QTest::qWait(500);
    QCOMPARE(first.state(), QProcess::Running);

    QProcess second;
    second.setProgram(program);
    second.start();
    // The second copy must exit by itself within 10 s, normally and with code 0.
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    // The first copy is stopped, so no process outlives the test.
    first.terminate();
    QVERIFY(first.waitForFinished(5000));
}

QTEST_MAIN(TestUpdaterWindow)
#include "tst_updaterwindow.moc"
