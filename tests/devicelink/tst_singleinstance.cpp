// One copy per user: a program of the same name counts when it runs for
// this user, and not when another user runs it on the same machine.
#include "devicelink/singleinstance.h"

#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

// Starts `program` with one argument as the given user and returns once it
// runs that program (until then the child is a copy of this one); -1 on
// failure.
pid_t startAs(uid_t user, const QByteArray &program, const char *argument)
{
    int ran[2];
    if (::pipe2(ran, O_CLOEXEC) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ran[0]);
        if (user == ::getuid()
            || (::setgroups(0, nullptr) == 0 && ::setgid(user) == 0 && ::setuid(user) == 0))
            ::execl(program.constData(), program.constData(), argument, static_cast<char *>(nullptr));
        const char failed = 1;
        (void)!::write(ran[1], &failed, 1);
        ::_exit(127);
    }
    ::close(ran[1]);
    // The pipe closes without a byte when exec succeeded.
    char failed = 0;
    const ssize_t n = child > 0 ? ::read(ran[0], &failed, 1) : -1;
    ::close(ran[0]);
    if (n != 0) {
        if (child > 0)
            ::waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void aloneAtFirst() { QVERIFY(!devicelink::anotherInstanceRunning()); }
    void otherCopy_data();
    void otherCopy();
};

void TestSingleInstance::otherCopy_data()
{
    QTest::addColumn<bool>("sameUser");
    QTest::addColumn<bool>("counts");
    QTest::newRow("this user's copy") << true << true;
    QTest::newRow("another user's copy") << false << false;
}

void TestSingleInstance::otherCopy()
{
    QFETCH(bool, sameUser);
    QFETCH(bool, counts);
    if (!sameUser && ::geteuid() != 0)
        QSKIP("only the administrator can start a program as another user");

    // A copy of sleep under this program's name, in a folder every user may
    // run it from.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QFileDevice::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                          | QFile::ExeGroup;
    QVERIFY(QFile::setPermissions(dir.path(), open));
    const QString copy = dir.filePath(QCoreApplication::applicationName());
    QVERIFY(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), copy));
    QVERIFY(QFile::setPermissions(copy, open));

    const pid_t child = startAs(sameUser ? ::getuid() : Nobody, QFile::encodeName(copy), "60");
    QVERIFY(child > 0);
    const bool running = devicelink::anotherInstanceRunning();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    QCOMPARE(running, counts);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
