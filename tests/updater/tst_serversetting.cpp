// The update server setting: what updater.ini may say and what it means.
#include "updater/settings/serversetting.h"

#include <QTemporaryDir>
#include <QtTest>

using updater::ServerSetting;

class TestServerSetting : public QObject
{
    Q_OBJECT

private slots:
    void fileContents_data();
    void fileContents();
    void missingFileMeansDefault();
    void dottedIPv4_data();
    void dottedIPv4();
};

void TestServerSetting::fileContents_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    QTest::newRow("host and port") << QByteArray("[Server]\nHost=192.168.1.20\nPort=2121\n") << true
                                   << "192.168.1.20" << 2121;
    QTest::newRow("host only, port 21")
        << QByteArray("[Server]\nHost=10.0.0.7\n") << true << "10.0.0.7" << 21;
    QTest::newRow("port only, loopback")
        << QByteArray("[Server]\nPort=2100\n") << true << "127.0.0.1" << 2100;
    QTest::newRow("spaces around =") << QByteArray("[Server]\nHost = 10.1.2.3\nPort = 21\n") << true
                                     << "10.1.2.3" << 21;
    QTest::newRow("other group only") << QByteArray("[General]\nHost=1.2.3.4\n") << true << "127.0.0.1" << 21;
    QTest::newRow("empty file") << QByteArray() << true << "127.0.0.1" << 21;

    QTest::newRow("host name") << QByteArray("[Server]\nHost=ftp.example.org\n") << false << "" << 0;
    QTest::newRow("empty host") << QByteArray("[Server]\nHost=\n") << false << "" << 0;
    QTest::newRow("host with comma") << QByteArray("[Server]\nHost=1,2,3,4\n") << false << "" << 0;
    QTest::newRow("host with port") << QByteArray("[Server]\nHost=10.0.0.1:21\n") << false << "" << 0;
    QTest::newRow("port zero") << QByteArray("[Server]\nHost=10.0.0.1\nPort=0\n") << false << "" << 0;
    QTest::newRow("port too big") << QByteArray("[Server]\nPort=65536\n") << false << "" << 0;
    QTest::newRow("port negative") << QByteArray("[Server]\nPort=-21\n") << false << "" << 0;
    QTest::newRow("port hex") << QByteArray("[Server]\nPort=0x15\n") << false << "" << 0;
    QTest::newRow("port text") << QByteArray("[Server]\nPort=ftp\n") << false << "" << 0;
    QTest::newRow("port digits beyond 16 bits")
        << QByteArray("[Server]\nPort=4294967317\n") << false << "" << 0;
}

void TestServerSetting::fileContents()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, valid);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("updater.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    const ServerSetting setting = updater::readServerSetting(path);
    QCOMPARE(setting.isValid(), valid);
    if (valid) {
        QFETCH(QString, host);
        QFETCH(int, port);
        QCOMPARE(setting.address.host, host);
        QCOMPARE(int(setting.address.port), port);
    } else {
        // The message names the file, so the user knows what to mend.
        QVERIFY2(setting.error.contains(path), qPrintable(setting.error));
    }
}

void TestServerSetting::missingFileMeansDefault()
{
    QTemporaryDir dir;
    const ServerSetting setting = updater::readServerSetting(dir.filePath(QStringLiteral("updater.ini")));
    QVERIFY(setting.isValid());
    QCOMPARE(setting.address.host, QStringLiteral("127.0.0.1"));
    QCOMPARE(int(setting.address.port), 21);
}

void TestServerSetting::dottedIPv4_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("loopback") << "127.0.0.1" << true;
    QTest::newRow("all zero") << "0.0.0.0" << true;
    QTest::newRow("top") << "255.255.255.255" << true;
    QTest::newRow("256") << "1.2.3.256" << false;
    QTest::newRow("three parts") << "1.2.3" << false;
    QTest::newRow("five parts") << "1.2.3.4.5" << false;
    QTest::newRow("empty part") << "1..3.4" << false;
    QTest::newRow("trailing dot") << "1.2.3.4." << false;
    QTest::newRow("leading zero") << "10.01.0.1" << false;
    QTest::newRow("sign") << "+1.2.3.4" << false;
    QTest::newRow("inner space") << "1.2. 3.4" << false;
    QTest::newRow("four digits") << "1.2.3.0255" << false;
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("١.٢.٣.٤") << false;
}

void TestServerSetting::dottedIPv4()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(updater::isDottedIPv4(text), valid);
}

QTEST_GUILESS_MAIN(TestServerSetting)
#include "tst_serversetting.moc"
