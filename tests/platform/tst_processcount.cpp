// The single-instance count: processes are counted by the file name of their
// executable, exactly.
#include "platform/processcount.h"

#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <vector>

class TstProcessCount : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void countsItself();
    void countsChildren_data();
    void countsChildren();
    void skipsExitedChildNotYetReaped();

private:
    QString copyOfSleep(const QString &name);

    QTemporaryDir m_dir;
    QString m_sleep;
};

void TstProcessCount::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_sleep = QStandardPaths::findExecutable("sleep");
    QVERIFY2(!m_sleep.isEmpty(), "the sleep program is needed as a child process");
}

void TstProcessCount::countsItself()
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QCOMPARE(platform::countProcessesNamed(self.toStdString(), ::geteuid()), 1);
}

void TstProcessCount::countsChildren_data()
{
    QTest::addColumn<QString>("executable"); // name of the copy that runs
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("expected");

    // Names carry this test's process ID so that other runs on the machine
    // cannot be counted.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString shortName = "wbpc" + pid;                  // fits in comm
    const QString longName = "wheelbase_count_probe_" + pid; // longer than comm's 15 characters

    QTest::newRow("one child") << shortName << 1 << shortName << 1;
    QTest::newRow("two children") << shortName << 2 << shortName << 2;
    QTest::newRow("long name") << longName << 1 << longName << 1;
    QTest::newRow("long name cut to comm's length") << longName << 1 << longName.left(15) << 0;
    QTest::newRow("case differs") << shortName << 1 << shortName.toUpper() << 0;
    QTest::newRow("prefix of the name") << shortName << 1 << shortName.left(4) << 0;
    QTest::newRow("nothing runs") << shortName << 0 << shortName << 0;
}

void TstProcessCount::countsChildren()
{
    QFETCH(QString, executable);
    QFETCH(int, copies);
    QFETCH(QString, query);
    QFETCH(int, expected);

    const QString copy = copyOfSleep(executable);
    QVERIFY(!copy.isEmpty());

    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < copies; ++i) {
        children.push_back(std::make_unique<QProcess>());
        children.back()->start(copy, {"60"});
        QVERIFY2(children.back()->waitForStarted(), qPrintable(children.back()->errorString()));
    }

    const int counted = platform::countProcessesNamed(query.toStdString(), ::geteuid());

    for (auto &child : children) {
        child->kill();
        child->waitForFinished();
    }
    QCOMPARE(counted, expected);
}

void TstProcessCount::skipsExitedChildNotYetReaped()
{
    // A child that has exited but is not yet waited for stays in /proc as a
    // zombie, with its name but without exe or cmdline. It no longer runs.
    const QString name = "wbz" + QString::number(QCoreApplication::applicationPid());
    const QString copy = copyOfSleep(name);
    QVERIFY(!copy.isEmpty());
    const QByteArray program = QFile::encodeName(copy);

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::execl(program.constData(), program.constData(), "0", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    siginfo_t info{};
    const int waited = ::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT); // leaves it a zombie
    const int counted = platform::countProcessesNamed(name.toStdString(), ::geteuid());
    ::waitpid(child, nullptr, 0);

    QCOMPARE(waited, 0);
    QCOMPARE(info.si_status, 0); // it did run the copy
    QCOMPARE(counted, 0);
}

// A copy of the sleep program under the given name, made once per name.
QString TstProcessCount::copyOfSleep(const QString &name)
{
    const QString copy = m_dir.filePath(name);
    if (QFile::exists(copy))
        return copy;
    if (!QFile::copy(m_sleep, copy)
        || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QString();
    return copy;
}

QTEST_GUILESS_MAIN(TstProcessCount)
#include "tst_processcount.moc"
