// The updater's FTP client against a real server on 127.0.0.1 (every
// operation, refused login, missing file) and against a scripted one for
// what real servers do not do on request: glued, split, oversized, silent
// and cut-off replies, odd passive ports and broken transfers.
#include "updater/ftp/ftpclient.h"

#include "localftpserver.h"
#include "scriptedftpserver.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Script = std::vector<ScriptedFtpServer::Step>;
using S = ScriptedFtpServer;
// Registers Script as a metatype so QFETCH can carry a whole server script as a data column in
// silentServerTimesOut_data and brokenDownloads_data.
Q_DECLARE_METATYPE(Script)

namespace {

// Short waits: nothing here needs the product's pauses, and a silent server
// must fail the test quickly.
FtpTiming testTiming(int replyTimeoutMs = 2000)
{
    // The reply timeout is the only setting a caller can change: silentServerTimesOut and
    // brokenDownloads pass 300 ms so the client gives up well before the script's 1000 ms silences
    // end, and every other test keeps 2000 ms.
    FtpTiming timing;
    timing.connectTimeoutMs = 2000;
    timing.replyTimeoutMs = replyTimeoutMs;
    timing.greetingPauseMs = 0;
    timing.replyPauseMs = 0;
    return timing;
}

// Returns the bytes "<missing>" rather than an empty array when the file cannot be opened. A file
// that is absent therefore never compares equal to the expected empty content of empty.bin.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True only if the file opens and every byte is written. An empty array writes 0 of 0 bytes, so
// empty.bin still counts as written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Takes the first script by value and appends the second, so S::login() + Script{...} gives one
// script with the login steps first.
Script operator+(Script first, const Script &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Every byte value, line ends that a text-mode transfer would rewrite, and a
// length that is no multiple of the 1000-byte chunk.
QByteArray binaryFirmware()
{
    // The explicit length 6 keeps the embedded NUL and the bytes after it, which a plain C string
    // would cut off at the NUL.
    QByteArray bytes = QByteArray("\r\n\n\r\0\x1a", 6);
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    // A fixed seed gives the same bytes on every run, so a failing comparison can be repeated.
    QRandomGenerator random(1234);
    // 6 leading bytes plus 256 byte values make 262, and random bytes fill the rest up to 150007.
    // With 1000-byte chunks that is 150 full chunks and a last chunk of 7 bytes.
    while (bytes.size() < 150 * 1000 + 7)
        bytes.append(static_cast<char>(random.bounded(256)));
    return bytes;
}

} // namespace

// initTestCase fills one server tree and starts one local server that every test shares. init
// gives each test a fresh local folder, and the scripted tests build their own server inside the
// test.
class TstFtpClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // A real server.
    void download_data();
    void download();
    void uploadAndFolderOperations();
    void refusedLogin();
    void missingFile();
    void unreachableServer();

    // A scripted server.
    void transferRepliesInOneReceive();
    void multiLineOpenerInPieces();
    void passivePortAtTheLoginAddress();
    void replyLengthLimit_data();
    void replyLengthLimit();
    void silentServerTimesOut_data();
    void silentServerTimesOut();
    void connectionClosedMidReply();
    void brokenDownloads_data();
    void brokenDownloads();

private:
    std::unique_ptr<FtpClient> loggedInClient(const QString &password = QStringLiteral("vkq"));
    // A client logged in at a scripted server.
    std::unique_ptr<FtpClient> clientOf(const ScriptedFtpServer &server, int replyTimeoutMs = 2000);

    // The folder the local server serves. It lives for the whole test case, so uploads and folder
    // operations show up on its disk.
    QTemporaryDir m_serverRoot;
    // Started once in initTestCase and shared by every real-server test.
    std::unique_ptr<testsupport::LocalFtpServer> m_server;
    // Replaced in init, so each test downloads into an empty folder and the previous folder is
    // deleted with its QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_local;
    // Written to the server as QXC/3106.bin and later uploaded, so downloads and uploads can be
    // compared byte for byte.
    QByteArray m_firmware;
};

void TstFtpClient::initTestCase()
{
    QVERIFY(m_serverRoot.isValid());
    const QDir root(m_serverRoot.path());
    m_firmware = binaryFirmware();
    QVERIFY(root.mkpath(QStringLiteral("QXC")));
    // A version file whose first line names the firmware beside it.
    QVERIFY(writeFile(root.filePath("QXC/QXC.txt"), "3106\nfirst line is the newest\n"));
    QVERIFY(writeFile(root.filePath("QXC/3106.bin"), m_firmware));
    QVERIFY(writeFile(root.filePath("readme.txt"), "text\nwith\nUnix line ends\n"));
    // Exactly 1000 bytes, so the transfer ends right on a chunk boundary with no partial chunk.
    QVERIFY(writeFile(root.filePath("chunk.bin"), QByteArray(1000, '\x5a')));
    // Zero bytes: the size must read 0 and the download must still succeed.
    QVERIFY(writeFile(root.filePath("empty.bin"), QByteArray()));

    m_server = std::make_unique<testsupport::LocalFtpServer>(m_serverRoot.path());
    // QVERIFY2 shows the server's own error text if it cannot start.
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
}

void TstFtpClient::init()
{
    m_local = std::make_unique<QTemporaryDir>();
    QVERIFY(m_local->isValid());
    // Downloads keep their relative server path, so "QXC/3106.bin" needs this subfolder to exist
    // locally.
    QVERIFY(QDir(m_local->path()).mkpath(QStringLiteral("QXC")));
}

std::unique_ptr<FtpClient> TstFtpClient::loggedInClient(const QString &password)
{
    auto client = std::make_unique<FtpClient>();
    client->setTiming(testTiming());
    client->setLoginInfo(QStringLiteral("127.0.0.1"), QStringLiteral("ftp"), password, m_server->port());
    return client;
}

// Uses the same user "ftp" and password "vkq" as loggedInClient. The multiLineOpenerInPieces
// script expects exactly "USER ftp" and "PASS vkq".
std::unique_ptr<FtpClient> TstFtpClient::clientOf(const ScriptedFtpServer &server, int replyTimeoutMs)
{
    auto client = std::make_unique<FtpClient>();
    client->setTiming(testTiming(replyTimeoutMs));
    client->setLoginInfo(QStringLiteral("127.0.0.1"), QStringLiteral("ftp"), QStringLiteral("vkq"),
                         server.port());
    return client;
}

void TstFtpClient::download_data()
{
    // Each row is a path relative to the server root and is also used as the local file name.
    QTest::addColumn<QString>("name");

    QTest::newRow("text file keeps its line ends") << "readme.txt";
    QTest::newRow("binary firmware in a model folder") << "QXC/3106.bin";
    QTest::newRow("exactly one chunk") << "chunk.bin";
    QTest::newRow("empty file") << "empty.bin";
}

void TstFtpClient::download()
{
    QFETCH(QString, name);
    auto client = loggedInClient();
    // connectAndLogin reports success as 0 and failure as -1, while download, upload and logout
    // report success as 1.
    QCOMPARE(client->connectAndLogin(), 0);
    // A successful login has already listed the root folder, so lastListing holds names without a
    // separate list call.
    QVERIFY(client->lastListing().contains(QStringLiteral("readme.txt")));

    // The expected bytes come from the server's disk, so one row checks both the SIZE answer and
    // the exact content, including 0 and empty for empty.bin.
    const QByteArray expected = readAll(m_serverRoot.filePath(name));
    QCOMPARE(client->fileSize(name), qint64(expected.size()));
    QCOMPARE(client->download(name, m_local->path()), 1);
    QCOMPARE(readAll(m_local->filePath(name)), expected);
    QCOMPARE(client->logout(), 1);
}

// Each change on the server refreshes lastListing. The test checks that listing after every step,
// together with the server folder on disk.
void TstFtpClient::uploadAndFolderOperations()
{
    auto client = loggedInClient();
    QCOMPARE(client->connectAndLogin(), 0);
    const QDir root(m_serverRoot.path());

    QCOMPARE(client->makeDirectory(QStringLiteral("incoming")), 0);
    QVERIFY(client->lastListing().contains(QStringLiteral("incoming")));
    QVERIFY(root.exists(QStringLiteral("incoming")));

    QCOMPARE(client->changeDirectory(QStringLiteral("incoming")), 0);
    // A newly made folder lists as empty, with no "." or ".." entries.
    QVERIFY(client->lastListing().isEmpty());

    const QString localPath = m_local->filePath(QStringLiteral("3107.bin"));
    QVERIFY(writeFile(localPath, m_firmware));
    // upload takes a local path, but only its base name "3107.bin" appears on the server.
    QCOMPARE(client->upload(localPath), 1);
    QCOMPARE(client->lastListing(), QStringList{"3107.bin"});
    QCOMPARE(readAll(root.filePath("incoming/3107.bin")), m_firmware);

    QCOMPARE(client->rename(QStringLiteral("3107.bin"), QStringLiteral("3108.bin")), 0);
    QCOMPARE(client->lastListing(), QStringList{"3108.bin"});
    QVERIFY(root.exists(QStringLiteral("incoming/3108.bin")));

    QCOMPARE(client->deleteFile(QStringLiteral("3108.bin")), 0);
    QVERIFY(client->lastListing().isEmpty());
    QVERIFY(!root.exists(QStringLiteral("incoming/3108.bin")));

    // Returns to the root, because the folder can only be removed from its parent.
    QCOMPARE(client->changeDirectory(QStringLiteral("..")), 0);
    QCOMPARE(client->removeDirectory(QStringLiteral("incoming")), 0);
    QVERIFY(!client->lastListing().contains(QStringLiteral("incoming")));
    QVERIFY(!root.exists(QStringLiteral("incoming")));

    // Refusals are failures, and the conversation stays in step after them.
    QCOMPARE(client->removeDirectory(QStringLiteral("incoming")), -1);
    // A rename of a name that does not exist is refused the same way as the removal of a folder
    // that is gone.
    QCOMPARE(client->rename(QStringLiteral("nothing"), QStringLiteral("something")), -1);
    // A local file that does not exist is a failure as well.
    QCOMPARE(client->upload(m_local->filePath(QStringLiteral("not-there.bin"))), -1);
    // After three refusals in a row the SIZE answer still matches the real file. This shows that
    // each reply was still paired with its own command.
    QCOMPARE(client->fileSize(QStringLiteral("readme.txt")),
             qint64(readAll(root.filePath("readme.txt")).size()));

    // logout returns 1 once the server says goodbye.
    QCOMPARE(client->logout(), 1);
    // After the goodbye the connection is gone.
    QCOMPARE(client->fileSize(QStringLiteral("readme.txt")), qint64(-1));
}

// The wrong password makes the login fail, and lastReply keeps the server's 530 refusal. Later
// calls fail without a connection, and download creates no local file.
void TstFtpClient::refusedLogin()
{
    auto client = loggedInClient(QStringLiteral("wrong"));
    QCOMPARE(client->connectAndLogin(), -1);
    QVERIFY(client->lastReply().startsWith("530"));
    QCOMPARE(client->fileSize(QStringLiteral("readme.txt")), qint64(-1));
    QCOMPARE(client->download(QStringLiteral("readme.txt"), m_local->path()), -1);
    QVERIFY(!QFile::exists(m_local->filePath(QStringLiteral("readme.txt"))));
}

// A stale local copy is planted first. A failed download must leave it byte for byte as it was.
void TstFtpClient::missingFile()
{
    const QString localPath = m_local->filePath(QStringLiteral("QXC/3999.bin"));
    QVERIFY(writeFile(localPath, "an earlier copy"));

    auto client = loggedInClient();
    QCOMPARE(client->connectAndLogin(), 0);
    // A file that does not exist has size -1, the same value any failure gives.
    QCOMPARE(client->fileSize(QStringLiteral("QXC/3999.bin")), qint64(-1));
    QCOMPARE(client->download(QStringLiteral("QXC/3999.bin"), m_local->path()), -1);
    QCOMPARE(readAll(localPath), QByteArray("an earlier copy"));
    // A local folder that does not exist fails before anything is asked.
    QCOMPARE(client->download(QStringLiteral("readme.txt"), m_local->filePath(QStringLiteral("none"))), -1);
    // Still in step.
    QCOMPARE(client->fileSize(QStringLiteral("readme.txt")),
             qint64(readAll(m_serverRoot.filePath("readme.txt")).size()));
}

void TstFtpClient::unreachableServer()
{
    FtpClient client;
    client.setTiming(testTiming());
    // The scripted server's port, once it is gone, is a port nobody serves.
    quint16 port = 0;
    {
        // An empty script: the server only holds a port while this scope lasts, and the port is
        // free again once it is destroyed.
        ScriptedFtpServer gone({});
        port = gone.port();
    }
    client.setLoginInfo(QStringLiteral("127.0.0.1"), QStringLiteral("ftp"), QStringLiteral("vkq"), port);
    // Nobody listens on the port, so the connection fails with -1. Calls that need a connection
    // fail afterwards, and logout does too.
    QCOMPARE(client.connectAndLogin(), -1);
    QCOMPARE(client.fileSize(QStringLiteral("readme.txt")), qint64(-1));
    QCOMPARE(client.logout(), -1);

    // Given as a host name and left at the default port, this setting must also end in -1.
    client.setLoginInfo(QStringLiteral("update.example"), QStringLiteral("ftp"), QStringLiteral("vkq"));
    QCOMPARE(client.connectAndLogin(), -1);
}

void TstFtpClient::transferRepliesInOneReceive()
{
    // The server announces the transfer and ends it in one write, after the
    // data went out: the 226 answers the next reply without another receive.
    const QByteArray listing = "-rw-r--r-- 1 ftp ftp 1048576 Mar 01 10:00 3106.bin\r\n";
    // The LIST reply comes as one write holding both the 150 and the 226, after the data
    // connection has already closed. The SIZE exchange after it shows whether the client kept the
    // 226 rather than dropping it.
    ScriptedFtpServer server(Script{S::send("220 ready\r\n"), S::expect("USER"), S::send("331 pw\r\n"),
                                    S::expect("PASS"), S::send("230 in\r\n"), S::expect("TYPE I"),
                                    S::send("200 binary\r\n"), S::listenData(), S::expect("PASV"),
                                    S::send("227 Entering Passive Mode (127,0,0,1,<port>).\r\n"),
                                    S::acceptData(), S::expect("LIST -al"), S::sendData(listing),
                                    S::closeData(), S::send("150 Here it comes.\r\n226 Done.\r\n"),
                                    S::expect("SIZE 3106.bin"), S::send("213 1048576\r\n")});
    QVERIFY(server.listening());
    auto client = clientOf(server);
    QCOMPARE(client->connectAndLogin(), 0);
    // The reply left over at the end of the login is the 226 that came glued to the 150. So the
    // client split one receive into two replies.
    QVERIFY(client->lastReply().startsWith("226 Done."));
    // The listing line is reduced to the file name alone.
    QCOMPARE(client->lastListing(), QStringList{"3106.bin"});
    // The SIZE answer still lands on the SIZE command: 1048576, not the left-over 226.
    QCOMPARE(client->fileSize(QStringLiteral("3106.bin")), qint64(1048576));
    // Waits until the server has run through its whole script, and shows the server's failure text
    // if it has not.
    QTRY_VERIFY2(server.finished(), server.failure().constData());
}

void TstFtpClient::multiLineOpenerInPieces()
{
    // The greeting breaks off after "220-", in the middle of a line, and the login reply pauses
    // between its lines. In both cases the client must keep reading until the line with the code
    // and a space ends the reply.
    ScriptedFtpServer server(
        Script{S::send("220-Wheel base updates\r\n220-"), S::silence(100),
               S::send("second line\r\n220 ready\r\n"), S::expect("USER ftp"), S::send("331 pw\r\n"),
               S::expect("PASS vkq"), S::send("230-Welcome\r\n230-to the update server\r\n"), S::silence(100),
               S::send("230 Login successful.\r\n"), S::expect("TYPE I"), S::send("200 binary\r\n"),
               S::listenData(), S::expect("PASV"), S::send("227 (127,0,0,1,<port>)\r\n"), S::acceptData(),
               S::expect("LIST"), S::closeData(), S::send("150 go\r\n"), S::send("226 done\r\n")});
    auto client = clientOf(server);
    QCOMPARE(client->connectAndLogin(), 0);
    QTRY_VERIFY2(server.finished(), server.failure().constData());
    // Each command arrives once and in order. A client that answered a part of a reply too early
    // would send a command twice or too soon.
    QCOMPARE(server.commands(), (QList<QByteArray>{"USER ftp", "PASS vkq", "TYPE I", "PASV", "LIST -al"}));
}

void TstFtpClient::passivePortAtTheLoginAddress()
{
    // The host numbers name another machine; the data connection still goes
    // to the server the client logged in to.
    ScriptedFtpServer server(S::login()
                             + Script{S::listenData(5001), S::expect("PASV"),
                                      S::send("227 Entering Passive Mode (10,9,8,7,19,137).\r\n"),
                                      S::acceptData(), S::expect("LIST -al"),
                                      S::sendData("-rw-r--r-- 1 o g 4 Jan 1 10:00 QXB.txt\r\n"),
                                      S::closeData(), S::send("150 go\r\n"), S::send("226 done\r\n")});
    auto client = clientOf(server);
    QCOMPARE(client->connectAndLogin(), 0);
    const int listed = client->listDirectory();
    // If another program already holds 5001, the scripted server reports "taken" and the test
    // cannot run here.
    if (server.failure().contains("taken"))
        QSKIP("port 5001 is in use on this machine");
    QCOMPARE(listed, 0);
    // dataPort reports the port that was decoded and used.
    QCOMPARE(client->dataPort(), 5001);
    QCOMPARE(client->lastListing(), QStringList{"QXB.txt"});
    QTRY_VERIFY2(server.finished(), server.failure().constData());
}

void TstFtpClient::replyLengthLimit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");

    // The length column is the full reply including its line end, and the result column is the
    // expected return of logout.
    QTest::newRow("999 bytes fit the buffer") << 999 << 1;
    QTest::newRow("1000 bytes do not") << 1000 << -1;
    QTest::newRow("far longer") << 5000 << -1;
}

void TstFtpClient::replyLengthLimit()
{
    QFETCH(int, length);
    QFETCH(int, result);
    // "221 " is 4 bytes, then length-6 x's, then "\r\n" is 2 bytes, so the reply is exactly length
    // bytes long. 999 is accepted and 1000 is refused.
    const QByteArray reply = "221 " + QByteArray(length - 6, 'x') + "\r\n";
    ScriptedFtpServer server(S::login() + Script{S::expect("QUIT"), S::send(reply)});
    auto client = clientOf(server);
    QCOMPARE(client->connectAndLogin(), 0);

    QLoggingCategory::setFilterRules(QStringLiteral("wheelbase.updater.debug=true"));
    if (result < 0)
        QTest::ignoreMessage(QtDebugMsg, "ERROR! Too long information too receive!");
    // 1 when the 221 is accepted. -1 when the reply is too long for the client.
    QCOMPARE(client->logout(), result);
    QLoggingCategory::setFilterRules(QString());
}

void TstFtpClient::silentServerTimesOut_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QList<QByteArray>>("commands");

    // The commands column lists what the server must have received before the client gave up.
    QTest::newRow("no greeting") << Script{S::silence(1000)} << QList<QByteArray>();
    QTest::newRow("no answer to the password")
        << Script{S::send("220 ready\r\n"), S::expect("USER"), S::send("331 pw\r\n"), S::expect("PASS"),
                  S::silence(1000)}
        << QList<QByteArray>{"USER ftp", "PASS vkq"};
    // Without its line end the greeting is never complete, so the wait runs into the timeout, just
    // as if nothing had arrived.
    QTest::newRow("greeting without its line end")
        << Script{S::send("220 ready"), S::silence(1000)} << QList<QByteArray>();
}

void TstFtpClient::silentServerTimesOut()
{
    QFETCH(Script, script);
    QFETCH(QList<QByteArray>, commands);
    ScriptedFtpServer server(script);
    // A 300 ms timeout ends the wait long before the 1000 ms silence is over.
    auto client = clientOf(server, 300);
    QCOMPARE(client->connectAndLogin(), -1);
    // Out of step for good: nothing more is sent.
    QCOMPARE(client->fileSize(QStringLiteral("3106.bin")), qint64(-1));
    // The recorded commands are exactly those sent before the timeout, so no later call reached
    // the server.
    QCOMPARE(server.commands(), commands);
}

void TstFtpClient::connectionClosedMidReply()
{
    // "213 10" has no line end before the server closes. The reply is never complete, and fileSize
    // must not read it as 10.
    ScriptedFtpServer server(S::login() + Script{S::expect("SIZE"), S::send("213 10"), S::close()});
    auto client = clientOf(server);
    QCOMPARE(client->connectAndLogin(), 0);
    QCOMPARE(client->fileSize(QStringLiteral("3106.bin")), qint64(-1));
    // The closed connection also makes the next download fail without creating a file.
    QCOMPARE(client->download(QStringLiteral("3106.bin"), m_local->path()), -1);
    QVERIFY(!QFile::exists(m_local->filePath(QStringLiteral("3106.bin"))));
}

void TstFtpClient::brokenDownloads_data()
{
    QTest::addColumn<Script>("script");
    // Says whether the client must have sent RETR before giving up. In these scripts the client
    // asks PASV, then SIZE, then RETR.
    QTest::addColumn<bool>("retrSent");

    // The passive opening shared by every row after the first.
    const Script passive{S::listenData(), S::expect("PASV"), S::send("227 (127,0,0,1,<port>)\r\n"),
                         S::acceptData()};
    // A 227 with no numbers gives no port, so the client stops before SIZE and RETR.
    QTest::newRow("227 without a port")
        << (S::login() + Script{S::expect("PASV"), S::send("227 Entering Passive Mode.\r\n")}) << false;
    // A SIZE answer that is not a number, like a refused SIZE in the next row, ends the download
    // before RETR.
    QTest::newRow("SIZE without digits")
        << (S::login() + passive + Script{S::expect("SIZE"), S::send("213 unknown\r\n")}) << false;
    QTest::newRow("SIZE refused") << (S::login() + passive
                                      + Script{S::expect("SIZE"), S::send("550 No such file.\r\n")})
                                  << false;
    // Only 1500 of the 2000 announced bytes arrive before the 226. A success reply does not make a
    // short file a success.
    QTest::newRow("data connection closed early, then 226")
        << (S::login() + passive
            + Script{S::expect("SIZE"), S::send("213 2000\r\n"), S::expect("RETR"), S::send("150 go\r\n"),
                     S::sendData(QByteArray(1500, 'f')), S::closeData(), S::send("226 done\r\n")})
        << true;
    // All 2000 bytes arrive, but the 426 still makes the download a failure.
    QTest::newRow("transfer aborted by the server")
        << (S::login() + passive
            + Script{S::expect("SIZE"), S::send("213 2000\r\n"), S::expect("RETR"), S::send("150 go\r\n"),
                     S::sendData(QByteArray(2000, 'f')), S::closeData(),
                     S::send("426 Connection closed; transfer aborted.\r\n")})
        << true;
    QTest::newRow("RETR refused") << (S::login() + passive
                                      + Script{S::expect("SIZE"), S::send("213 2000\r\n"), S::expect("RETR"),
                                               S::send("550 Permission denied.\r\n")})
                                  << true;
    // 500 bytes and then 1000 ms of silence, which is longer than the 300 ms timeout this test
    // uses.
    QTest::newRow("data connection silent")
        << (S::login() + passive
            + Script{S::expect("SIZE"), S::send("213 2000\r\n"), S::expect("RETR"), S::send("150 go\r\n"),
                     S::sendData(QByteArray(500, 'f')), S::silence(1000)})
        << true;
}

void TstFtpClient::brokenDownloads()
{
    QFETCH(Script, script);
    QFETCH(bool, retrSent);
    const QString localPath = m_local->filePath(QStringLiteral("3106.bin"));
    QVERIFY(writeFile(localPath, "an earlier copy"));

    ScriptedFtpServer server(script);
    auto client = clientOf(server, 300);
    QCOMPARE(client->connectAndLogin(), 0);
    QCOMPARE(client->download(QStringLiteral("3106.bin"), m_local->path()), -1);
    QTRY_VERIFY2(server.finished(), server.failure().constData());
    // The exact command text, so a RETR with another name would not count.
    QCOMPARE(server.commands().contains("RETR 3106.bin"), retrSent);
    // No partial file: what was there before stays, and nothing lies beside it.
    QCOMPARE(readAll(localPath), QByteArray("an earlier copy"));
    // Only the planted file is in the folder, so no temporary or partial file was left behind.
    QCOMPARE(QDir(m_local->path()).entryList(QDir::Files), QStringList{"3106.bin"});
}

// No widgets are involved: a core application and its event loop are enough for the sockets.
QTEST_GUILESS_MAIN(TstFtpClient)
#include "tst_ftpclient.moc"
