// Downloads through libcurl from a real FTP server on 127.0.0.1: the file
// appears whole or not at all.
#include "updater/download/ftpdownload.h"

#include "ftp/scriptedftpserver.h"
#include "localftpserver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray bigFile()
{
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i)
        bytes.append(char(i * 31 + (i >> 9)));
    return bytes;
}

} // namespace

class TestFtpDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void urls_data();
    void urls();
    void downloads_data();
    void downloads();
    void missingLocalFolder();
    void brokenTransferLeavesNothing();

private:
    QString url(const QString &serverPath) const
    {
        updater::ServerAddress server;
        server.port = m_server->port();
        return download::serverUrl(server, serverPath);
    }

    QTemporaryDir m_root;
    std::unique_ptr<testsupport::LocalFtpServer> m_server;
};

void TestFtpDownload::initTestCase()
{
    QVERIFY(writeFile(m_root.filePath(QStringLiteral("QXC/QXC.txt")), "3107\r\n"));
    QVERIFY(writeFile(m_root.filePath(QStringLiteral("QXC/big.bin")), bigFile()));
    QVERIFY(writeFile(m_root.filePath(QStringLiteral("QXC/empty.bin")), QByteArray()));
    m_server = std::make_unique<testsupport::LocalFtpServer>(m_root.path());
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
}

void TestFtpDownload::urls_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("url");
    QTest::newRow("port 21 unnamed") << "192.168.1.20" << 21 << "ftp://ftp:vkq@192.168.1.20/QXC/QXC.txt";
    QTest::newRow("other port named") << "10.0.0.1" << 2121 << "ftp://ftp:vkq@10.0.0.1:2121/QXC/QXC.txt";
}

void TestFtpDownload::urls()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, url);
    updater::ServerAddress server;
    server.host = host;
    server.port = quint16(port);
    QCOMPARE(download::serverUrl(server, QStringLiteral("QXC/QXC.txt")), url);
}

void TestFtpDownload::downloads_data()
{
    QTest::addColumn<QString>("serverPath");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("expected"); // "<missing>": no file afterwards

    QTest::newRow("text file below its folder")
        << "QXC/QXC.txt" << qint64(1000) << true << QByteArray("3107\r\n");
    QTest::newRow("large file") << "QXC/big.bin" << qint64(1 << 20) << true << bigFile();
    QTest::newRow("empty file exists afterwards") << "QXC/empty.bin" << qint64(1000) << true << QByteArray();
    QTest::newRow("missing on the server")
        << "QXC/3199.bin" << qint64(1000) << false << QByteArray("<missing>");
    // Refused part-way through, after some data was written.
    QTest::newRow("larger than allowed")
        << "QXC/big.bin" << qint64(100000) << false << QByteArray("<missing>");
}

void TestFtpDownload::downloads()
{
    QFETCH(QString, serverPath);
    QFETCH(qint64, limit);
    QFETCH(bool, ok);
    QFETCH(QByteArray, expected);
    QTemporaryDir local;
    QVERIFY(QDir(local.path()).mkpath(QStringLiteral("QXC")));
    const QString localPath = local.path() + QStringLiteral("/") + serverPath;

    const download::Result result = download::downloadFile(url(serverPath), localPath, limit);
    QCOMPARE(result.ok(), ok);
    QCOMPARE(readFile(localPath), expected);
    // Nothing half-written lingers beside it either.
    QCOMPARE(QDir(local.path() + QStringLiteral("/QXC")).entryList(QDir::Files).size(), ok ? 1 : 0);
    if (ok) {
        QCOMPARE(result.bytes, qint64(expected.size()));
    } else {
        QVERIFY(result.code != 0);
        QVERIFY(!result.message.isEmpty());

        // A file already there is left as it was.
        QVERIFY(writeFile(localPath, "earlier"));
        QVERIFY(!download::downloadFile(url(serverPath), localPath, limit).ok());
        QCOMPARE(readFile(localPath), QByteArray("earlier"));
    }
}

void TestFtpDownload::missingLocalFolder()
{
    QTemporaryDir local;
    const QString localPath = local.path() + QStringLiteral("/QXZ/QXC.txt");
    const download::Result result =
        download::downloadFile(url(QStringLiteral("QXC/QXC.txt")), localPath, 1000);
    QVERIFY(!result.ok());
    QVERIFY(!QFile::exists(localPath));
}

// The server sends a third of the file and ends the transfer with an error.
void TestFtpDownload::brokenTransferLeavesNothing()
{
    using S = ScriptedFtpServer;
    ScriptedFtpServer server({S::send("220 ready\r\n"),
                              S::expect("USER ftp"),
                              S::send("331 password\r\n"),
                              S::expect("PASS vkq"),
                              S::send("230 welcome\r\n"),
                              S::expect("PWD"),
                              S::send("257 \"/\"\r\n"),
                              S::expect("CWD QXC"),
                              S::send("250 ok\r\n"),
                              S::listenData(),
                              S::expect("EPSV"),
                              S::send("500 no\r\n"),
                              S::expect("PASV"),
                              S::send("227 Entering Passive Mode (127,0,0,1,<port>).\r\n"),
                              S::acceptData(),
                              S::expect("TYPE I"),
                              S::send("200 binary\r\n"),
                              S::expect("SIZE 3107.bin"),
                              S::send("213 3000\r\n"),
                              S::expect("RETR 3107.bin"),
                              S::send("150 go\r\n"),
                              S::sendData(QByteArray(1000, 'f')),
                              S::closeData(),
                              S::send("426 connection lost\r\n")});
    QVERIFY(server.listening());
    QTemporaryDir local;
    QVERIFY(QDir(local.path()).mkpath(QStringLiteral("QXC")));
    const QString localPath = local.path() + QStringLiteral("/QXC/3107.bin");
    updater::ServerAddress address;
    address.port = server.port();
    const download::Result result =
        download::downloadFile(download::serverUrl(address, QStringLiteral("QXC/3107.bin")), localPath,
                               1 << 20);
    QVERIFY2(server.failure().isEmpty(), server.failure().constData());
    QVERIFY(!result.ok());
    QVERIFY(!QFile::exists(localPath));
    QVERIFY(QDir(local.path() + QStringLiteral("/QXC")).entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(TestFtpDownload)
#include "tst_ftpdownload.moc"
