// The updater's own FTP client: plain-text control connection, passive mode
// for every transfer, synchronous on the caller's thread. One object serves
// one connection: log in, run operations, destroy (which closes both
// connections without a QUIT).
//
// Operations return 0 (or 1 where a transfer completed) on success and -1 on
// failure. A failure of the control connection itself (time-out, a reply too
// long for the buffer, the server closing it, a failed send) leaves the
// conversation out of step, so every later operation of the object fails at
// once instead of reading the wrong reply.
#pragma once

#include "platform/tcpsocket.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

struct FtpTiming {
    int connectTimeoutMs = 10000; // control and data connections
    int replyTimeoutMs = 15000;   // each control reply, and each data chunk
    int greetingPauseMs = 300;    // after connecting, before the greeting is read
    int replyPauseMs = 50;        // before each reply is read
};

class FtpClient
{
public:
    static constexpr int BufferSize = 1000;

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // Stores the server's dotted IPv4 address, its control port and the login.
    int setLoginInfo(const QString &address, const QString &user, const QString &password, quint16 port = 21);
    void setTiming(const FtpTiming &timing) { m_timing = timing; }

    // Connects, logs in, switches to binary transfers and lists the start
    // folder. -1 when the server cannot be reached or refuses the login.
    int connectAndLogin();
    // Asks for a data port and connects to it at the server's address.
    int enterPassive();
    int listDirectory();
    // The size of a server file; -1 when the server gives none.
    qint64 fileSize(const QString &name);
    // Fetches `name` into localDir + "/" + name. The file is replaced only
    // when every byte the server announced has arrived: 1, else -1 and any
    // earlier file of that name stays as it was.
    int download(const QString &name, const QString &localDir);
    // Sends a local file into the server's current folder under its own name.
    int upload(const QString &localPath);
    int changeDirectory(const QString &dir);
    int deleteFile(const QString &name);
    int removeDirectory(const QString &name);
    int rename(const QString &from, const QString &to);
    int makeDirectory(const QString &name);
    // Says goodbye and closes both connections; 1 when the server answered.
    int logout();

    QByteArray lastReply() const { return m_lastReply; }
    // Entry names of the last listing.
    QStringList lastListing() const { return m_listing; }
    // Data port of the last passive-mode reply (0 before the first).
    int dataPort() const { return m_dataPort; }

private:
    void sendCommand(const QByteArray &command);
    // Reads the next reply into lastReply(); 0 when its code answers
    // `expectedCode`, else -1 after logging `mismatchText`.
    int readReply(int expectedCode, const char *mismatchText = nullptr);
    // A command and the one reply that answers it.
    int command(const QByteArray &line, int expectedCode, const char *mismatchText = nullptr);
    bool fillReply(QByteArray &text);
    void controlFailed(const char *why);
    // Ends a transfer that broke off: drop the data connection and take the
    // server's closing reply, so the next command meets its own answer.
    void abandonTransfer();
    void pause(int ms) const;

    QByteArray m_address;
    quint16 m_port = 21;
    QByteArray m_user;
    QByteArray m_password;
    FtpTiming m_timing;

    std::array<char, BufferSize> m_replyBuffer{};
    std::array<char, BufferSize> m_dataBuffer{};
    platform::TcpSocket m_control;
    platform::TcpSocket m_data;
    int m_dataPort = 0;
    bool m_controlBroken = false;

    QByteArray m_lastReply;
    // Bytes that arrived behind the last reply (typically the 226 that
    // follows a 150 at once): the start of the next reply.
    QByteArray m_pending;
    QStringList m_listing;
};
