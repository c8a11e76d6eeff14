// A real FTP server on 127.0.0.1 for one test or benchmark (pyftpdlib, run by
// Debian's own Python): it serves a folder to one login on a free port and
// ends with the fixture.
#pragma once

#include <QProcess>
#include <QString>

namespace testsupport {

class LocalFtpServer
{
public:
    // The login the updater uses.
    explicit LocalFtpServer(const QString &rootDir, const QString &user = QStringLiteral("ftp"),
                            const QString &password = QStringLiteral("vkq"));
    ~LocalFtpServer();
    LocalFtpServer(const LocalFtpServer &) = delete;
    LocalFtpServer &operator=(const LocalFtpServer &) = delete;

    // Starts the server and waits until it listens; false (with the reason
    // in error()) when it cannot be started.
    bool start();
    quint16 port() const { return m_port; }
    QString rootDir() const { return m_rootDir; }
    QString error() const { return m_error; }

private:
    QString m_rootDir;
    QString m_user;
    QString m_password;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace testsupport
