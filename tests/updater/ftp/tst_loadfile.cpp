// The window's fetch over the own FTP client: what the owner sees for a
// fetched firmware, a missing or empty one, a refused login, a broken
// transfer and an unusable server setting.
#include "updater/firmware/firmwarefile.h"
#include "updater/ftp/ftpthread.h"
#include "updater/settings/applicationfolder.h"
#include "updater/window/mainwindow.h"

#include "localftpserver.h"
#include "messageboxwatcher.h"
#include "scriptedftpserver.h"
#include "simbus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using testsupport::MessageBoxWatcher;
using Script = std::vector<ScriptedFtpServer::Step>;
using S = ScriptedFtpServer;

namespace {

// Builds a real firmware file with firmware::buildFirmwareFile from a DSP image and an ARM image
// of the given lengths. The two images are filled with different deterministic byte patterns.
QByteArray firmwareFile(int dspLength, int armLength)
{
    firmware::Bytes dsp(static_cast<std::size_t>(dspLength)), arm(static_cast<std::size_t>(armLength));
    for (std::size_t i = 0; i < dsp.size(); ++i)
        dsp[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    for (std::size_t i = 0; i < arm.size(); ++i)
        arm[i] = static_cast<std::uint8_t>(255 - i % 251);
    const firmware::Bytes file = firmware::buildFirmwareFile(dsp, arm);
    return QByteArray(reinterpret_cast<const char *>(file.data()), static_cast<int>(file.size()));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The same script joining as in the client test: the first script by value, then the second
// appended.
Script operator+(Script first, const Script &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

// initTestCase starts one local server for all tests. init gives each test a fresh application
// folder and simulated bus, and each test builds its own window through makeWindow. cleanup then
// destroys that window before the bus.
class TstLoadFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fetchedFirmwareEnablesDownLoad();
    void fetchedFileIsNoFirmware();
    void modelFirmware_data();
    void modelFirmware();
    void versionFileNamingNoVersion();
    void missingFirmware();
    void refusedLogin();
    void noFirmwareNoRetr_data();
    void noFirmwareNoRetr();
    void brokenTransferIsAFailure();
    void unusableServerSetting();
    void fetchThreadSwitch();

private:
    // A window whose updater.ini names the given port on 127.0.0.1.
    void makeWindow(quint16 port, const QByteArray &ini = QByteArray());
    // Ends in a slash, so paths built with "/QXC/..." contain a double slash, while modelFirmware
    // appends serverPath directly.
    QString fileFolder() const { return m_appFolder->path() + QStringLiteral("/file/"); }
    QToolButton *button(const char *name) const
    {
        return m_window->findChild<QToolButton *>(QString::fromLatin1(name));
    }

    QTemporaryDir m_serverRoot;
    QByteArray m_firmware;
    // Serves m_serverRoot to every test that does not start its own server.
    std::unique_ptr<testsupport::LocalFtpServer> m_server;
    std::unique_ptr<testsupport::SimBus> m_bus;
    std::unique_ptr<QTemporaryDir> m_appFolder;
    // Created in makeWindow and destroyed in cleanup before the bus is reset.
    std::unique_ptr<MainWindow> m_window;
};

void TstLoadFile::initTestCase()
{
    QVERIFY(QDir(m_serverRoot.path()).mkpath(QStringLiteral("QXB")));
    QVERIFY(QDir(m_serverRoot.path()).mkpath(QStringLiteral("QXC")));
    // 16000 DSP bytes and 24000 ARM bytes, checked later byte for byte against the download.
    m_firmware = firmwareFile(16000, 24000);
    QVERIFY(writeFile(m_serverRoot.filePath("QXC/3106.bin"), m_firmware));
    // The version file lists 3106 first, and that is the version the QXC slot fetches.
    QVERIFY(writeFile(m_serverRoot.filePath("QXC/QXC.txt"), "3106\n3105\n"));
    // A smaller firmware for the other model folder.
    QVERIFY(writeFile(m_serverRoot.filePath("QXB/2100.bin"), firmwareFile(800, 1600)));
    QVERIFY(writeFile(m_serverRoot.filePath("QXB/QXB.txt"), "2100\n"));
    // Whole, but not firmware: its header names a DSP image past the end.
    QVERIFY(writeFile(m_serverRoot.filePath("QXC/3105.bin"), QByteArray(4000, '\xff')));
    m_server = std::make_unique<testsupport::LocalFtpServer>(m_serverRoot.path());
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
}

void TstLoadFile::init()
{
    // An empty simulated bus: no base, and no real device touched.
    m_bus = std::make_unique<testsupport::SimBus>();
    // A new folder each test, so every window reads an updater.ini that this test wrote itself.
    m_appFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_appFolder->isValid());
    updater::setApplicationFolder(m_appFolder->path());
}

void TstLoadFile::cleanup()
{
    m_window.reset();
    m_bus.reset();
    // Clears the application folder once the window that used it is gone.
    updater::setApplicationFolder(QString());
}

void TstLoadFile::makeWindow(quint16 port, const QByteArray &ini)
{
    const QByteArray content =
        ini.isEmpty() ? "[Server]\nHost=127.0.0.1\nPort=" + QByteArray::number(port) + "\n" : ini;
    QVERIFY(writeFile(m_appFolder->filePath(QStringLiteral("updater.ini")), content));
    m_window = std::make_unique<MainWindow>();
    // A new window starts with toolButton_2 disabled, the state that a successful fetch must
    // change.
    QVERIFY(!button("toolButton_2")->isEnabled());
}

void TstLoadFile::fetchedFirmwareEnablesDownLoad()
{
    makeWindow(m_server->port());
    // Disabled first, so that the check at the end shows the fetch turned it on.
    button("TBFlush")->setEnabled(false);
    // Answers every message box with Yes and records each one, so the tests can count the boxes
    // and read their titles and texts.
    MessageBoxWatcher boxes(QMessageBox::Yes);
    m_window->LoadFile(QStringLiteral("QXC/3106.bin"), fileFolder());

    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].title, QStringLiteral("Warning"));
    QCOMPARE(boxes.seen[0].text, QStringLiteral("Update is Successful"));
    QCOMPARE(boxes.seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
    QCOMPARE(readAll(fileFolder() + "/QXC/3106.bin"), m_firmware);
    QVERIFY(button("toolButton_2")->isEnabled());
    QVERIFY(button("TBFlush")->isEnabled());
    // "DownLoad" sends what was just fetched.
    QCOMPARE(QFileInfo(m_window->flashFilePath).canonicalFilePath(),
             QFileInfo(fileFolder() + "/QXC/3106.bin").canonicalFilePath());
}

// The transfer completes, but the file fails the firmware check: the file is removed, the button
// stays off and flashFilePath stays empty.
void TstLoadFile::fetchedFileIsNoFirmware()
{
    makeWindow(m_server->port());
    MessageBoxWatcher boxes(QMessageBox::Yes);
    m_window->LoadFile(QStringLiteral("QXC/3105.bin"), fileFolder());

    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, QStringLiteral("Update failed"));
    QVERIFY(!QFile::exists(fileFolder() + "/QXC/3105.bin"));
    QVERIFY(!button("toolButton_2")->isEnabled());
    QVERIFY(m_window->flashFilePath.isEmpty());
}

void TstLoadFile::modelFirmware_data()
{
    QTest::addColumn<bool>("modelQXB");
    QTest::addColumn<QString>("serverPath");

    // The row names are the slots called. Each slot reads its model's version file and fetches the
    // version listed first.
    QTest::newRow("Slot_LoadBinToTwo") << true << "QXB/2100.bin";
    QTest::newRow("Slot_LoadBinToThree") << false << "QXC/3106.bin";
}

void TstLoadFile::modelFirmware()
{
    QFETCH(bool, modelQXB);
    QFETCH(QString, serverPath);
    makeWindow(m_server->port());
    MessageBoxWatcher boxes(QMessageBox::Yes);
    if (modelQXB)
        m_window->Slot_LoadBinToTwo();
    else
        m_window->Slot_LoadBinToThree();

    // serverFilePath is the firmware path built from the version file's first line: 2100 for QXB
    // and 3106 for QXC.
    QCOMPARE(m_window->serverFilePath, serverPath);
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, QStringLiteral("Update is Successful"));
    QCOMPARE(readAll(fileFolder() + serverPath), readAll(m_serverRoot.filePath(serverPath)));
    QVERIFY(button("toolButton_2")->isEnabled());
    // The version file is read and gone; the firmware stays.
    const QString model = serverPath.left(3);
    QVERIFY(!QFile::exists(fileFolder() + model + "/" + model + ".txt"));
}

void TstLoadFile::versionFileNamingNoVersion()
{
    // The first line would lead the fetch out of the download folder.
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("QXC")));
    // The first line is not a plain version number, so no firmware path is built from it.
    QVERIFY(writeFile(root.filePath("QXC/QXC.txt"), "../../3106\n"));
    testsupport::LocalFtpServer server(root.path());
    QVERIFY2(server.start(), qPrintable(server.error()));
    makeWindow(server.port());
    MessageBoxWatcher boxes(QMessageBox::Yes);
    m_window->Slot_LoadBinToThree();

    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY(boxes.seen[0].text.contains(QStringLiteral("not a version number")));
    // serverFilePath still names the version file, because no firmware path replaced it.
    QCOMPARE(m_window->serverFilePath, QStringLiteral("QXC/QXC.txt"));
    QVERIFY(!button("toolButton_2")->isEnabled());
}

void TstLoadFile::missingFirmware()
{
    makeWindow(m_server->port());
    MessageBoxWatcher boxes(QMessageBox::Yes);
    m_window->LoadFile(QStringLiteral("QXC/3999.bin"), fileFolder());

    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].title, QStringLiteral("Warning"));
    QCOMPARE(boxes.seen[0].text, QStringLiteral("Update failed"));
    QVERIFY(!QFile::exists(fileFolder() + "/QXC/3999.bin"));
    QVERIFY(!button("toolButton_2")->isEnabled());
}

void TstLoadFile::refusedLogin()
{
    // Another password than the updater's.
    QTemporaryDir root;
    // This server accepts only the password "secret", so the window's login is refused.
    testsupport::LocalFtpServer strictServer(root.path(), QStringLiteral("ftp"), QStringLiteral("secret"));
    QVERIFY2(strictServer.start(), qPrintable(strictServer.error()));
    makeWindow(strictServer.port());
    MessageBoxWatcher boxes(QMessageBox::Yes);
    m_window->LoadFile(QStringLiteral("QXC/3106.bin"), fileFolder());

    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, QStringLiteral("Update failed"));
    QVERIFY(!button("toolButton_2")->isEnabled());
}

// Both SIZE answers must stop the fetch before RETR: a refusal, and a size of 0.
void TstLoadFile::noFirmwareNoRetr_data()
{
    QTest::addColumn<QByteArray>("sizeReply");
    QTest::newRow("missing file") << QByteArray("550 QXC/3000.bin is not retrievable.\r\n");
    QTest::newRow("empty file") << QByteArray("213 0\r\n");
}

void TstLoadFile::noFirmwareNoRetr()
{
    QFETCH(QByteArray, sizeReply);
    // The script ends after the SIZE reply, so finished() holds only if the client sent nothing
    // more.
    ScriptedFtpServer server(S::login() + Script{S::expect("SIZE QXC/3000.bin"), S::send(sizeReply)});
    makeWindow(server.port());
    MessageBoxWatcher boxes(QMessageBox::Yes);
    m_window->LoadFile(QStringLiteral("QXC/3000.bin"), fileFolder());

    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, QStringLiteral("Update failed"));
    QTRY_VERIFY2(server.finished(), server.failure().constData());
    QVERIFY(!server.commands().contains("RETR QXC/3000.bin"));
    QVERIFY(!QFile::exists(fileFolder() + "/QXC/3000.bin"));
    QVERIFY(!button("toolButton_2")->isEnabled());
}

void TstLoadFile::brokenTransferIsAFailure()
{
    // SIZE is asked before PASV and again after it. The server announces 3000 bytes but sends only
    // 1000 before a 226, so the size check must turn the success reply into a failure.
    const Script transfer{S::expect("SIZE"),
                          S::send("213 3000\r\n"),
                          S::listenData(),
                          S::expect("PASV"),
                          S::send("227 (127,0,0,1,<port>)\r\n"),
                          S::acceptData(),
                          S::expect("SIZE"),
                          S::send("213 3000\r\n"),
                          S::expect("RETR QXC/3106.bin"),
                          S::send("150 go\r\n"),
                          S::sendData(QByteArray(1000, 'f')),
                          S::closeData(),
                          S::send("226 done\r\n")};
    ScriptedFtpServer server(S::login() + transfer);
    makeWindow(server.port());
    MessageBoxWatcher boxes(QMessageBox::Yes);
    m_window->LoadFile(QStringLiteral("QXC/3106.bin"), fileFolder());

    QTRY_VERIFY2(server.finished(), server.failure().constData());
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, QStringLiteral("Update failed"));
    QVERIFY(!QFile::exists(fileFolder() + "/QXC/3106.bin"));
    QVERIFY(!button("toolButton_2")->isEnabled());
}

void TstLoadFile::unusableServerSetting()
{
    ScriptedFtpServer server(S::login());
    // The port is the scripted server's, but the host is a name rather than an address. The window
    // refuses the setting before any command reaches that server.
    makeWindow(0, "[Server]\nHost=update.example\nPort=" + QByteArray::number(server.port()) + "\n");
    MessageBoxWatcher boxes(QMessageBox::Yes);
    m_window->LoadFile(QStringLiteral("QXC/3106.bin"), fileFolder());

    QCOMPARE(boxes.seen.size(), 1);
    // The message names both the settings file and the host that cannot be used.
    QVERIFY(boxes.seen[0].text.contains(QStringLiteral("updater.ini")));
    QVERIFY(boxes.seen[0].text.contains(QStringLiteral("update.example")));
    QVERIFY(server.commands().isEmpty());
}

// The slot only logs while the window has no thread. Once ftpThread is set, it switches the thread
// to running and ends its waiting state.
void TstLoadFile::fetchThreadSwitch()
{
    makeWindow(m_server->port());
    QLoggingCategory::setFilterRules(QStringLiteral("wheelbase.updater.debug=true"));
    // Without a thread, only the log line.
    QTest::ignoreMessage(QtDebugMsg, "::::::::::::::::timerFlushFile is Start ::::::::");
    m_window->Slot_SetFtpThreadLoadingStatus();

    // Parented to the window, so the window's destruction in cleanup deletes the thread.
    auto *thread = new FtpThread(m_window.get());
    m_window->ftpThread = thread;
    // Off and waiting before the call, so the checks after it show what the slot changed.
    thread->setRunning(false);
    thread->setWaiting(true);
    QTest::ignoreMessage(QtDebugMsg, "::::::::::::::::timerFlushFile is Start ::::::::");
    m_window->Slot_SetFtpThreadLoadingStatus();
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(thread->isRunningFlagSet());
    QVERIFY(!thread->isWaiting());

    // Switched on, a start fetches the file once.
    thread->setServer(QStringLiteral("127.0.0.1"), m_server->port());
    thread->setPaths(QStringLiteral("QXC/3106.bin"), fileFolder());
    // With the running flag set, one start fetches the file once. wait allows it 10 s to finish.
    thread->start();
    QVERIFY(thread->wait(10000));
    QCOMPARE(thread->lastResult(), updater::FtpFetchResult::Done);
    QCOMPARE(readAll(fileFolder() + "/QXC/3106.bin"), m_firmware);

    // Switched off, a start does nothing.
    QVERIFY(QFile::remove(fileFolder() + "/QXC/3106.bin"));
    // With the flag cleared, start returns without fetching, so the removed file does not come
    // back.
    thread->setRunning(false);
    thread->start();
    QVERIFY(thread->wait(10000));
    QVERIFY(!QFile::exists(fileFolder() + "/QXC/3106.bin"));
}

// The window needs a full widget application, unlike the two pure FTP tests.
QTEST_MAIN(TstLoadFile)
#include "tst_loadfile.moc"
