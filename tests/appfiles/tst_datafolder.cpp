// Where the programs write: beside a portable copy, in the XDG folders once
// installed read-only.
#include "appfiles/datafolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Tests that appfiles::dataFolder returns the program folder only when it is writable and
// otherwise creates the XDG data folder, and that appfiles::settingsFile prefers a file beside the
// executable over the configured one.
class TestDataFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Points both XDG variables into a temporary home, so that expected paths are known and
        // nothing outside it is touched.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
        // "tuner" is the last component of the expected data path "data/wheelbase/tuner".
        QCoreApplication::setApplicationName(QStringLiteral("tuner"));
    }

    void chosenFolder_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("portable");
        QTest::newRow("writable program folder: portable") << "0755" << true;
        QTest::newRow("read-only program folder: installed") << "0555" << false;
        QTest::newRow("no write bit at all, even for root") << "0500" << false;
        QTest::newRow("missing program folder") << "missing" << false;
    }
    void chosenFolder()
    {
        QFETCH(QString, mode);
        QFETCH(bool, portable);
        QTemporaryDir programs;
        QString folder = programs.filePath(QStringLiteral("libexec"));
        if (mode != QLatin1String("missing")) {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(QFile::setPermissions(folder, permissionsOf(mode)));
        }
        const QString xdg = m_home.filePath(QStringLiteral("data/wheelbase/tuner"));
        // Removing the folder first means the isDir check below can only pass if dataFolder
        // created it in this row.
        QDir(xdg).removeRecursively();

        const QString chosen = appfiles::dataFolder(folder);
        QCOMPARE(chosen, portable ? folder : xdg);
        // The installed layout's folder exists, so the program's own
        // first-start step only has to add ini/ inside it.
        QCOMPARE(QFileInfo(xdg).isDir(), !portable);
        // This restores the owner's write bit, so QTemporaryDir can delete libexec. For the
        // "missing" row the call fails harmlessly.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void settingsFileLookup()
    {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/probe.ini");
        const QString configured = m_home.filePath(QStringLiteral("config/wheelbase/probe.ini"));
        QFile::remove(beside);
        // With neither file present, the path beside the executable is still returned.
        QCOMPARE(appfiles::settingsFile(QStringLiteral("probe.ini")), beside); // neither exists

        QVERIFY(QDir().mkpath(QFileInfo(configured).path()));
        QVERIFY(touch(configured));
        QCOMPARE(appfiles::settingsFile(QStringLiteral("probe.ini")), configured);

        QVERIFY(touch(beside)); // a portable copy's own file wins
        QCOMPARE(appfiles::settingsFile(QStringLiteral("probe.ini")), beside);
        QFile::remove(beside);
    }

private:
    // Maps an octal mode string to Qt flags; for example "0555" gives read and execute for owner,
    // group and others, with no WriteOwner.
    static QFile::Permissions permissionsOf(const QString &mode)
    {
        const int bits = mode.toInt(nullptr, 8);
        QFile::Permissions p;
        if (bits & 0400)
            p |= QFile::ReadOwner;
        if (bits & 0200)
            p |= QFile::WriteOwner;
        if (bits & 0100)
            p |= QFile::ExeOwner;
        if (bits & 0040)
            p |= QFile::ReadGroup;
        if (bits & 0010)
            p |= QFile::ExeGroup;
        if (bits & 0004)
            p |= QFile::ReadOther;
        if (bits & 0001)
            p |= QFile::ExeOther;
        return p;
    }
    // Creates an empty file, or truncates an existing one, and reports whether it could be opened.
    static bool touch(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }

    // One temporary home serves every test function and is deleted with the test object.
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
