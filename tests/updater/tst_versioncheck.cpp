// "Check Update" end to end: the base's version, the update server's version
// file and firmware file over a real FTP server on 127.0.0.1, and every way
// the check can end.
#include "updaterfixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace testsupport;

namespace {
// Box texts are compared exactly, so a change to the window's wording must be matched in these
// constants and in the literal texts the rows below use.
const QString NewFirmware = QStringLiteral("new firmware,updata or not？");
const QString Successful = QStringLiteral("Update is Successful");
const QString Latest = QStringLiteral("Latest version");

// A loopback port that nobody listens on: bound once, then let go.
quint16 unusedLoopbackPort()
{
    // With sin_port left at zero, bind lets the system pick a free loopback port, which
    // getsockname reads back; once the socket is closed nothing listens there, so a connection to
    // it is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}
} // namespace

// Each slot builds its own UpdaterFixture, so no base, server folder or window carries over
// between cases; each slot ending in _data supplies the rows of the slot of the same name.
class TestVersionCheck : public QObject
{
    Q_OBJECT

private slots:
    void versions_data();
    void versions();
    void newerFirmwareIsFetched();
    void secondVersionReplyDoesNothing();
    void unusableVersionFiles_data();
    void unusableVersionFiles();
    void firmwareProblems_data();
    void firmwareProblems();
    void serverProblems_data();
    void serverProblems();

private:
    // Presses "Check Update" and waits until the check has shown `boxes` boxes.
    static void checkUpdate(UpdaterFixture &f, MessageBoxWatcher &watcher, int boxes);
};

// The watcher's list grows across presses, so `boxes` is the total seen since the watcher was
// made: unusableVersionFiles passes 1 and then 2. The second compare after the short wait fails
// the case if a further box arrives late.
void TestVersionCheck::checkUpdate(UpdaterFixture &f, MessageBoxWatcher &watcher, int boxes)
{
    QTest::mouseClick(f.button("TBFlush"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), boxes, 10000);
    QTest::qWait(50); // nothing more follows
    QCOMPARE(watcher.seen.size(), boxes);
}

// The rows pin where the version ranges split: 3199 still picks QXC while 3200 picks QXD, 5999 is
// the last QXJ, and 999 and 6000 match no model, so the expected server path is empty and the box
// reports a version error.
void TestVersionCheck::versions_data()
{
    QTest::addColumn<int>("deviceVersion");
    QTest::addColumn<QString>("versionFile"); // served with the device's own version
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("checkUpdateUsable");

    QTest::newRow("3199 is QXC") << 3199 << "QXC/QXC.txt" << Latest << false;
    QTest::newRow("3200 is QXD") << 3200 << "QXD/QXD.txt" << Latest << false;
    QTest::newRow("5999 is QXJ") << 5999 << "QXJ/QXJ.txt" << Latest << false;
    QTest::newRow("999 has no model") << 999 << ""
                                      << "Version of the error" << true;
    QTest::newRow("6000 has no model") << 6000 << ""
                                       << "Version of the error" << true;
}

void TestVersionCheck::versions()
{
    QFETCH(int, deviceVersion);
    QFETCH(QString, versionFile);
    QFETCH(QString, box);
    QFETCH(bool, checkUpdateUsable);
    UpdaterFixture f(UpdaterFixture::WithBase, quint16(deviceVersion));
    QVERIFY(f.startServer());
    // Every model's version file names the device's version, so only the
    // right file gives "Latest version" without a question.
    for (const char *model : {"QXA", "QXB", "QXC", "QXD", "QXE", "QXF", "QXG", "QXH", "QXJ"})
        QVERIFY(f.serve(QStringLiteral("%1/%1.txt").arg(QLatin1String(model)),
                        QByteArray::number(deviceVersion) + "\r\nnotes\r\n"));
    f.openWindow();
    MessageBoxWatcher watcher(QMessageBox::Yes);
    checkUpdate(f, watcher, 1);
    QCOMPARE(watcher.seen[0].text, box);
    QCOMPARE(watcher.seen[0].title, QStringLiteral("Warning"));
    QCOMPARE(f.window->deviceVersion, QString::number(deviceVersion));
    QCOMPARE(f.window->serverFilePath, versionFile);
    // After "Latest version" the check button is expected to be disabled, but after the version
    // error it stays enabled; "DownLoad" is disabled in both cases because nothing was fetched.
    QCOMPARE(f.button("TBFlush")->isEnabled(), checkUpdateUsable);
    QVERIFY(!f.button("toolButton_2")->isEnabled());
    // The version file is not kept.
    if (!versionFile.isEmpty())
        QVERIFY(!QFile::exists(f.localFile(versionFile)));
}

// This version file ends its lines with a bare LF, while the rows of versions use CRLF, so both
// endings must be read. 3107 is newer than 3106, so the window asks, the watcher answers Yes, and
// QXC/3107.bin is fetched.
void TestVersionCheck::newerFirmwareIsFetched()
{
    UpdaterFixture f(UpdaterFixture::WithBase, 3106);
    QVERIFY(f.startServer());
    const QByteArray firmware = toQByteArray(exampleFirmware());
    QVERIFY(f.serve(QStringLiteral("QXC/QXC.txt"), "3107\nsecond line\n"));
    QVERIFY(f.serve(QStringLiteral("QXC/3107.bin"), firmware));
    f.openWindow();
    MessageBoxWatcher watcher(QMessageBox::Yes);
    checkUpdate(f, watcher, 2);
    QCOMPARE(texts(watcher), (QStringList{NewFirmware, Successful}));
    QCOMPARE(watcher.seen[0].title, QStringLiteral("Information"));
    QCOMPARE(watcher.seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
    QCOMPARE(watcher.seen[1].title, QStringLiteral("Warning"));

    QCOMPARE(f.window->serverFilePath, QStringLiteral("QXC/3107.bin"));
    QCOMPARE(f.window->flashFilePath, f.localFile(QStringLiteral("QXC/3107.bin")));
    QCOMPARE(readFile(f.window->flashFilePath), firmware);
    QVERIFY(!QFile::exists(f.localFile(QStringLiteral("QXC/QXC.txt"))));
    QVERIFY(f.button("toolButton_2")->isEnabled());
    QVERIFY(f.button("TBFlush")->isEnabled());

    // And the fetched file is what the base then receives.
    f.device->clearFeatureReports();
    QTest::mouseClick(f.button("toolButton_2"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.window->transfer().state().complete, 10000);
    // The example file is 616 bytes for 400 DSP and 200 ARM bytes, so mid(16) drops what precedes
    // the images and the base must end up with exactly the remaining 600.
    QCOMPARE(toQByteArray(f.model->dspImage()) + toQByteArray(f.model->armImage()), firmware.mid(16));
}

// Once a check has shown its box, a further version reply from the base must not start another,
// even though the server now offers a newer version that a new check would fetch.
void TestVersionCheck::secondVersionReplyDoesNothing()
{
    UpdaterFixture f(UpdaterFixture::WithBase, 3106);
    QVERIFY(f.startServer());
    QVERIFY(f.serve(QStringLiteral("QXC/QXC.txt"), "3106\n"));
    f.openWindow();
    MessageBoxWatcher watcher(QMessageBox::Yes);
    checkUpdate(f, watcher, 1);
    QCOMPARE(texts(watcher), QStringList{Latest});

    // A newer version on the server now makes no difference: the check ran.
    QVERIFY(f.serve(QStringLiteral("QXC/QXC.txt"), "3107\n"));
    QVERIFY(f.serve(QStringLiteral("QXC/3107.bin"), toQByteArray(exampleFirmware())));
    const protocol::InputReport reply = protocol::updaterVersionReply(3106);
    // The reply is pushed as an input report, as the base would send it unasked; the fixed 300 ms
    // wait gives the window time to react before the box texts and the absent QXC/3107.bin are
    // checked.
    f.device->sendInputReport(sim::Bytes(reply.begin(), reply.end()));
    QTest::qWait(300);
    QCOMPARE(texts(watcher), QStringList{Latest});
    QVERIFY(!QFile::exists(f.localFile(QStringLiteral("QXC/3107.bin"))));
}

void TestVersionCheck::unusableVersionFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // "<none>": no file on the server
    QTest::addColumn<QString>("says");
    QTest::newRow("path upwards") << QByteArray("../../x\n") << "names \"../../x\"";
    QTest::newRow("folder") << QByteArray("QXD/3300\n") << "names \"QXD/3300\"";
    QTest::newRow("trailing space") << QByteArray("3107 \n") << "names \"3107 \"";
    QTest::newRow("no line") << QByteArray() << "names no version";
    QTest::newRow("empty first line") << QByteArray("\n3107\n") << "names no version";
    QTest::newRow("missing on the server") << QByteArray("<none>") << "could not be fetched";
}

// Nothing is fetched or written, the user is told why, and may try again.
void TestVersionCheck::unusableVersionFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, says);
    UpdaterFixture f(UpdaterFixture::WithBase, 3106);
    QVERIFY(f.startServer());
    if (content != "<none>")
        QVERIFY(f.serve(QStringLiteral("QXC/QXC.txt"), content));
    QVERIFY(f.serve(QStringLiteral("x.bin"), "not firmware"));
    f.openWindow();
    MessageBoxWatcher watcher(QMessageBox::Yes);
    checkUpdate(f, watcher, 1);
    QVERIFY2(watcher.seen[0].text.contains(says), qPrintable(watcher.seen[0].text));
    QVERIFY(watcher.seen[0].text.contains(QStringLiteral("QXC/QXC.txt")));
    QVERIFY(f.window->flashFilePath.isEmpty());
    QVERIFY(!f.button("toolButton_2")->isEnabled());
    QVERIFY(f.button("TBFlush")->isEnabled());
    // QDir::Files leaves folders out, so the "file" folder itself is not listed and a QXC folder
    // that was never made gives an empty list; only updater.ini may remain.
    const QStringList left =
        QDir(f.applicationFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)
        + QDir(f.localFile(QStringLiteral("QXC"))).entryList(QDir::Files | QDir::NoDotAndDotDot);
    QCOMPARE(left, QStringList{QStringLiteral("updater.ini")});

    // Mended on the server, a second "Check Update" gets there.
    QVERIFY(f.serve(QStringLiteral("QXC/QXC.txt"), "3106\n"));
    checkUpdate(f, watcher, 2);
    QCOMPARE(watcher.seen[1].text, Latest);
}

// A 10-byte file is shorter than the 16 bytes that precede the images in the example file; the
// empty row checks that a size of 0 is reported as such.
void TestVersionCheck::firmwareProblems_data()
{
    QTest::addColumn<QByteArray>("firmware"); // "<none>": not on the server
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing on the server") << QByteArray("<none>") << "QXC/3107.bin from 127.0.0.1";
    QTest::newRow("truncated header") << QByteArray(10, 'x') << "not a usable firmware file (10 bytes)";
    QTest::newRow("empty") << QByteArray() << "not a usable firmware file (0 bytes)";
}

// "Update failed", with the reason; no file is left that "DownLoad" could take.
void TestVersionCheck::firmwareProblems()
{
    QFETCH(QByteArray, firmware);
    QFETCH(QString, reason);
    UpdaterFixture f(UpdaterFixture::WithBase, 3106);
    QVERIFY(f.startServer());
    // 3107 is newer than the base's 3106, so every row reaches the question box and then the
    // firmware fetch, which is where the rows differ.
    QVERIFY(f.serve(QStringLiteral("QXC/QXC.txt"), "3107\n"));
    if (firmware != "<none>")
        QVERIFY(f.serve(QStringLiteral("QXC/3107.bin"), firmware));
    f.openWindow();
    MessageBoxWatcher watcher(QMessageBox::Yes);
    checkUpdate(f, watcher, 2);
    QCOMPARE(texts(watcher), (QStringList{NewFirmware, QStringLiteral("Update failed")}));
    QVERIFY(!QFile::exists(f.localFile(QStringLiteral("QXC/3107.bin"))));
    QVERIFY(!f.button("toolButton_2")->isEnabled());
    QVERIFY(f.button("TBFlush")->isEnabled());
    QVERIFY2(watcher.seen[1].informativeText.contains(reason), qPrintable(watcher.seen[1].informativeText));
}

// Two rows reach a server that fails them (wrong password, nothing listening) and give the same
// fetch failure; the other two are expected to be refused on what updater.ini says: a host name
// that is not an IPv4 address, or a port above 65535.
void TestVersionCheck::serverProblems_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("says");
    QTest::newRow("refused login") << "login"
                                   << "could not be fetched";
    QTest::newRow("unreachable server") << "unreachable"
                                        << "could not be fetched";
    QTest::newRow("host not an address") << "host"
                                         << "not an IPv4 address";
    QTest::newRow("port out of range") << "port"
                                       << "not a port number";
}

void TestVersionCheck::serverProblems()
{
    QFETCH(QString, problem);
    QFETCH(QString, says);
    UpdaterFixture f(UpdaterFixture::WithBase, 3106);
    // Only the login row starts the server with a password other than the fixture's default, so
    // the login is refused while the version file is still in place.
    QVERIFY(
        f.startServer(problem == QLatin1String("login") ? QStringLiteral("other") : QStringLiteral("vkq")));
    QVERIFY(f.serve(QStringLiteral("QXC/QXC.txt"), "3107\n"));
    // startServer has already written updater.ini, so these rows overwrite it afterwards; the
    // server keeps running while the settings point elsewhere or cannot be used.
    if (problem == QLatin1String("unreachable")) {
        const quint16 port = unusedLoopbackPort();
        QVERIFY(port != 0);
        QVERIFY(f.writeSettings(QStringLiteral("[Server]\nHost=127.0.0.1\nPort=%1\n").arg(port).toLatin1()));
    } else if (problem == QLatin1String("host")) {
        QVERIFY(f.writeSettings("[Server]\nHost=update.example.org\n"));
    } else if (problem == QLatin1String("port")) {
        QVERIFY(f.writeSettings("[Server]\nHost=127.0.0.1\nPort=70000\n"));
    }
    f.openWindow();
    MessageBoxWatcher watcher(QMessageBox::Yes);
    checkUpdate(f, watcher, 1);
    QVERIFY2(watcher.seen[0].text.contains(says), qPrintable(watcher.seen[0].text));
    QVERIFY(!QFile::exists(f.localFile(QStringLiteral("QXC/QXC.txt"))));
    QVERIFY(f.button("TBFlush")->isEnabled());
}

QTEST_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
