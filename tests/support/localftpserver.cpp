/*
 * Runs the FTP server script under /usr/bin/python3 as a child process and passes it the folder,
 * user and password as arguments. The server's port comes from the first line the script prints,
 * "port N", so port() means nothing until start() has returned true. Errors from the child go
 * straight to this process's stderr. The destructor ends the child, killing it if closing its
 * input does not end it within three seconds.
 */
#include "localftpserver.h"

#include <QDeadlineTimer>

namespace testsupport {

LocalFtpServer::LocalFtpServer(const QString &rootDir, const QString &user, const QString &password)
    : m_rootDir(rootDir)
    , m_user(user)
    , m_password(password)
{
}

LocalFtpServer::~LocalFtpServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The server ends when its standard input closes.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        // Kill only when the polite stop timed out; the second wait gives the kill time to take
        // effect before m_process is destroyed.
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool LocalFtpServer::start()
{
    // Debian's interpreter, the one python3-pyftpdlib is installed for.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(WHEELBASE_FTPSERVER_SCRIPT), m_rootDir, m_user, m_password});
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("cannot start /usr/bin/python3: ") + m_process.errorString();
        return false;
    }
    // One 10 s budget covers every wait for the first line: each waitForReadyRead gets only what
    // remains, so several partial reads cannot stretch the total.
    const QDeadlineTimer deadline(10000);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning
            || !m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            // A full line may have arrived just as the deadline ran out or the process ended, so
            // it is checked once more before giving up.
            if (!m_process.canReadLine()) {
                m_error = QStringLiteral("the FTP server did not start (is python3-pyftpdlib installed?)");
                return false;
            }
        }
    }
    const QByteArray line = m_process.readLine().trimmed();
    bool ok = false;
    // Example: "port 2121" gives ok and 2121, while any other prefix, a non-number or "port 0"
    // leads to the error below.
    m_port = line.startsWith("port ") ? line.mid(5).toUShort(&ok) : 0;
    if (!ok || m_port == 0) {
        m_error = QStringLiteral("unexpected first line from the FTP server: ") + QString::fromUtf8(line);
        return false;
    }
    return true;
}

} // namespace testsupport
