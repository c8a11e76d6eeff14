// The update server's catalogue: models of versions, server paths, and which
// version files name a version at all.
#include "updater/catalogue/firmwarecatalogue.h"

#include <QtTest>

using catalogue::VersionLine;

Q_DECLARE_METATYPE(catalogue::VersionLine)

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void models_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("versionFile");
        QTest::newRow("999") << 999 << "";
        QTest::newRow("1000") << 1000 << "QXA/QXA.txt";
        QTest::newRow("2999") << 2999 << "QXB/QXB.txt";
        QTest::newRow("3000") << 3000 << "QXC/QXC.txt";
        QTest::newRow("3199") << 3199 << "QXC/QXC.txt";
        QTest::newRow("3200") << 3200 << "QXD/QXD.txt";
        QTest::newRow("3400") << 3400 << "QXE/QXE.txt";
        QTest::newRow("3799") << 3799 << "QXF/QXF.txt";
        QTest::newRow("3800") << 3800 << "QXG/QXG.txt";
        QTest::newRow("4999") << 4999 << "QXH/QXH.txt";
        QTest::newRow("5999") << 5999 << "QXJ/QXJ.txt";
        QTest::newRow("6000") << 6000 << "";
        QTest::newRow("0") << 0 << "";
        QTest::newRow("65535") << 65535 << "";
    }
    void models()
    {
        QFETCH(int, version);
        QFETCH(QString, versionFile);
        const QString model = catalogue::modelForVersion(quint16(version));
        QCOMPARE(model.isEmpty() ? QString() : catalogue::versionFilePath(model), versionFile);
        if (!model.isEmpty())
            QVERIFY(catalogue::modelFolders().contains(model));
    }

    void firmwarePathFromTheVersionFile()
    {
        const QString versionFile = catalogue::versionFilePath(QStringLiteral("QXC"));
        QCOMPARE(catalogue::modelOfPath(versionFile), QStringLiteral("QXC"));
        QCOMPARE(catalogue::firmwarePath(catalogue::modelOfPath(versionFile), QStringLiteral("3106")),
                 QStringLiteral("QXC/3106.bin"));
        QCOMPARE(catalogue::modelFolders().size(), 9);
    }

    void versionLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<VersionLine>("verdict");
        QTest::newRow("plain") << QStringList{"3106", "notes"} << VersionLine::Usable;
        QTest::newRow("ten digits") << QStringList{"1234567890"} << VersionLine::Usable;
        QTest::newRow("no line") << QStringList{} << VersionLine::Missing;
        QTest::newRow("empty first line") << QStringList{"", "3106"} << VersionLine::Missing;
        QTest::newRow("path upwards") << QStringList{"../../x"} << VersionLine::NotPlainDecimal;
        QTest::newRow("folder") << QStringList{"QXD/3300"} << VersionLine::NotPlainDecimal;
        QTest::newRow("backslash") << QStringList{"..\\3106"} << VersionLine::NotPlainDecimal;
        QTest::newRow("trailing space") << QStringList{"3106 "} << VersionLine::NotPlainDecimal;
        QTest::newRow("sign") << QStringList{"+3106"} << VersionLine::NotPlainDecimal;
        QTest::newRow("fraction") << QStringList{"3106.1"} << VersionLine::NotPlainDecimal;
        QTest::newRow("full-width digits")
            << QStringList{QString::fromUtf8("３１０６")} << VersionLine::NotPlainDecimal;
        QTest::newRow("eleven digits") << QStringList{"12345678901"} << VersionLine::TooLong;
    }
    void versionLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(VersionLine, verdict);
        QCOMPARE(catalogue::checkVersionLine(lines), verdict);
    }

    void comparisonIsTextual_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("newer");
        QTest::newRow("older device") << "3106"
                                      << "3107" << true;
        QTest::newRow("same") << "3106"
                              << "3106" << false;
        QTest::newRow("newer device") << "3107"
                                      << "3106" << false;
        QTest::newRow("longer server text") << "3106"
                                            << "31060" << true;
    }
    void comparisonIsTextual()
    {
        QFETCH(QString, device);
        QFETCH(QString, server);
        QFETCH(bool, newer);
        QCOMPARE(catalogue::isNewer(device, server), newer);
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
