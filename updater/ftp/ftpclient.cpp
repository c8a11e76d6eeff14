/*
 * Runs an FTP conversation over two sockets. Commands and replies use the control socket, and each
 * listing, download or upload first opens a passive data connection. Every command goes through
 * command(), which sends a line and then calls readReply(); readReply assembles one complete reply
 * through fillReply and keeps any bytes that follow it in m_pending for the next read. Any control
 * failure goes through controlFailed, which sets m_controlBroken so that later sends are skipped
 * and later reads return -1. Operations that change the server's folder relist it afterwards,
 * refreshing lastListing().
 */
#include "updater/ftp/ftpclient.h"

#include "updater/ftp/ftpreply.h"

#include "devicelink/logging.h"

#include <QFile>
#include <QSaveFile>

#include <chrono>
#include <thread>

using platform::SocketStatus;

namespace {

// A listing longer than this is not a folder of firmware files.
constexpr int ListingLimit = 4 * 1024 * 1024;

// Error, and any value the switch does not name, falls through to "failed".
const char *statusText(SocketStatus status)
{
    switch (status) {
    case SocketStatus::Ok:
        return "ok";
    case SocketStatus::Closed:
        return "closed by the server";
    case SocketStatus::Timeout:
        return "timed out";
    case SocketStatus::Error:
        break;
    }
    return "failed";
}

// Formats the error as its number followed by the platform's text for it in parentheses.
QString errorText(const platform::TcpSocket &socket)
{
    return QString::number(socket.error()) + QLatin1String(" (")
           + QString::fromStdString(platform::socketErrorText(socket.error())) + QLatin1Char(')');
}

} // namespace

FtpClient::FtpClient() = default;

FtpClient::~FtpClient()
{
    // No QUIT here: closing is enough for the server, and a destructor must
    // not wait for one.
    m_data.close();
    m_control.close();
}

// Only stores the values: nothing is checked or connected until connectAndLogin, and the result is
// always 1.
int FtpClient::setLoginInfo(const QString &address, const QString &user, const QString &password,
                            quint16 port)
{
    m_address = address.toUtf8();
    m_user = user.toUtf8();
    m_password = password.toUtf8();
    m_port = port;
    return 1;
}

void FtpClient::pause(int ms) const
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Pending bytes are dropped and both sockets closed because, once a reply is lost, the next bytes
// read could belong to a different command; m_controlBroken stays set until connectAndLogin clears
// it.
void FtpClient::controlFailed(const char *why)
{
    qCDebug(lcUpdater).noquote() << "Control connection lost:" << why;
    m_controlBroken = true;
    m_pending.clear();
    m_data.close();
    m_control.close();
}

// The line is logged before the check, so it shows in the log even when it is not sent; a skipped
// send makes the following readReply return -1, so command() fails without a check of its own.
void FtpClient::sendCommand(const QByteArray &command)
{
    qCDebug(lcUpdater).noquote() << QString::fromUtf8(command);
    if (m_controlBroken || !m_control.isOpen())
        return;
    const QByteArray line = command + "\r\n";
    const SocketStatus sent =
        m_control.sendAll(line.constData(), static_cast<std::size_t>(line.size()), m_timing.replyTimeoutMs);
    if (sent != SocketStatus::Ok)
        controlFailed(statusText(sent));
}

bool FtpClient::fillReply(QByteArray &text)
{
    // A reply may come in pieces; it is read until its last line is in, as
    // far as the reply buffer holds.
    for (;;) {
        const int length = ftp::completeReplyLength(text);
        // completeReplyLength is 0 while the reply's last line is still missing; a reply that
        // reaches BufferSize, or unfinished text that fills the buffer, counts as a broken
        // conversation instead of being read further.
        if (length >= BufferSize || (length == 0 && text.size() >= BufferSize)) {
            qCDebug(lcUpdater) << "ERROR! Too long information too receive!";
            controlFailed("reply longer than the buffer");
            return false;
        }
        if (length > 0)
            return true;
        m_replyBuffer.fill(0);
        // Asks only for the room left, so text never grows past BufferSize: with 400 bytes already
        // held, at most 600 more are read.
        const platform::ReceiveResult got =
            m_control.receive(m_replyBuffer.data(), static_cast<std::size_t>(BufferSize - text.size()),
                              m_timing.replyTimeoutMs);
        if (got.status != SocketStatus::Ok) {
            if (!text.isEmpty())
                qCDebug(lcUpdater).noquote() << "Unfinished reply:" << QString::fromUtf8(text).trimmed();
            controlFailed(statusText(got.status));
            return false;
        }
        text.append(m_replyBuffer.data(), static_cast<int>(got.length));
    }
}

int FtpClient::readReply(int expectedCode, const char *mismatchText)
{
    m_lastReply.clear();
    if (m_controlBroken || !m_control.isOpen()) {
        qCDebug(lcUpdater) << "No control connection: no reply to read.";
        return -1;
    }
    // What arrived behind the previous reply answers first, without a pause.
    QByteArray text;
    text.swap(m_pending);
    // The pause is skipped when a complete reply is already waiting in m_pending.
    if (ftp::completeReplyLength(text) == 0)
        pause(m_timing.replyPauseMs);
    if (!fillReply(text))
        return -1;

    const int length = ftp::completeReplyLength(text);
    // Only the first complete reply is taken; anything behind it goes back into m_pending. On a
    // code mismatch, m_lastReply still holds the rejected reply for the caller to inspect.
    m_lastReply = text.left(length);
    m_pending = text.mid(length);
    qCDebug(lcUpdater).noquote() << QString::fromUtf8(m_lastReply).trimmed();

    if (!ftp::replyAnswers(expectedCode, ftp::replyCode(m_lastReply))) {
        qCDebug(lcUpdater) << (mismatchText ? mismatchText : "state code error!");
        return -1;
    }
    return 0;
}

int FtpClient::command(const QByteArray &line, int expectedCode, const char *mismatchText)
{
    sendCommand(line);
    return readReply(expectedCode, mismatchText);
}

int FtpClient::connectAndLogin()
{
    // Clearing the flag and leftover bytes lets a new login start a fresh conversation on the same
    // object.
    m_controlBroken = false;
    m_pending.clear();
    const SocketStatus connected =
        m_control.connectTo(m_address.toStdString(), m_port, m_timing.connectTimeoutMs);
    if (connected != SocketStatus::Ok) {
        qCDebug(lcUpdater).noquote() << "Control Socket Connecting Failed: " + errorText(m_control);
        return -1;
    }
    qCDebug(lcUpdater) << "Control Socket connecting is success.";

    pause(m_timing.greetingPauseMs);
    // Each step needs the previous one's code (220 for the greeting, 331 after USER, 230 after
    // PASS), and the first mismatch ends the login.
    if (readReply(220) != 0 || command("USER " + m_user, 331) != 0 || command("PASS " + m_password, 230) != 0)
        return -1;
    // Firmware is binary: in the default text mode a server may rewrite line
    // ends on the way, and many refuse SIZE.
    if (command("TYPE I", 200) != 0)
        return -1;
    // A failed listing fails the login only when it broke the control connection.
    listDirectory();
    return m_controlBroken ? -1 : 0;
}

int FtpClient::enterPassive()
{
    // A fresh passive port is asked for on every call, so any earlier data connection is closed
    // first.
    m_data.close();
    if (command("PASV", 227) != 0)
        return -1;
    const int port = ftp::passivePort(m_lastReply);
    if (port <= 0) {
        qCDebug(lcUpdater) << "Data Socket connecting Failed: no port in the reply";
        return -1;
    }
    m_dataPort = port;
    // Only the port is taken from the 227 reply; the data connection always goes to the control
    // connection's address.
    const SocketStatus connected =
        m_data.connectTo(m_address.toStdString(), static_cast<quint16>(port), m_timing.connectTimeoutMs);
    if (connected != SocketStatus::Ok) {
        qCDebug(lcUpdater).noquote() << "Data Socket connecting Failed: " + errorText(m_data);
        return -1;
    }
    qCDebug(lcUpdater) << "Data Socket connecting is success.";
    return 0;
}

void FtpClient::abandonTransfer()
{
    m_data.close();
    // Its result is not checked: the call only consumes the server's closing reply.
    readReply(226);
}

int FtpClient::listDirectory()
{
    if (enterPassive() != 0)
        return -1;
    if (command("LIST -al", 150) != 0) {
        m_data.close();
        return -1;
    }
    QByteArray listing;
    for (;;) {
        const platform::ReceiveResult got =
            m_data.receive(m_dataBuffer.data(), BufferSize - 1, m_timing.replyTimeoutMs);
        // The server ends a listing by closing the data connection, so Closed is the normal way
        // out of the loop.
        if (got.status == SocketStatus::Closed)
            break;
        if (got.status != SocketStatus::Ok || listing.size() > ListingLimit) {
            qCDebug(lcUpdater) << "Listing broke off:" << statusText(got.status);
            abandonTransfer();
            return -1;
        }
        listing.append(m_dataBuffer.data(), static_cast<int>(got.length));
    }
    m_data.close();
    if (readReply(226) != 0)
        return -1;
    // m_listing changes only after a complete listing and its 226; on any failure it keeps the
    // previous names.
    m_listing = ftp::listingNames(listing);
    return 0;
}

qint64 FtpClient::fileSize(const QString &name)
{
    if (command("SIZE " + name.toUtf8(), 213) != 0)
        return -1;
    const qint64 size = ftp::sizeFromReply(m_lastReply);
    if (size < 0)
        qCDebug(lcUpdater) << "No size in the reply.";
    return size;
}

int FtpClient::download(const QString &name, const QString &localDir)
{
    const QString localPath = localDir + QLatin1Char('/') + name;
    // Written beside the target and put in its place only when complete.
    QSaveFile file(localPath);
    // Opening the local file first means an unwritable target fails before any command is sent.
    if (!file.open(QIODevice::WriteOnly)) {
        qCDebug(lcUpdater).noquote() << "Cannot write" << localPath + ":" << file.errorString();
        return -1;
    }
    if (enterPassive() != 0)
        return -1;
    // SIZE travels on the control connection while the data connection is already open; its value
    // is checked only after the transfer.
    const qint64 size = fileSize(name);
    if (size < 0) {
        m_data.close();
        return -1;
    }
    if (command("RETR " + name.toUtf8(), 150) != 0) {
        m_data.close();
        return -1;
    }

    qint64 received = 0;
    for (;;) {
        const platform::ReceiveResult got =
            m_data.receive(m_dataBuffer.data(), BufferSize, m_timing.replyTimeoutMs);
        if (got.status == SocketStatus::Closed)
            break;
        if (got.status != SocketStatus::Ok) {
            qCDebug(lcUpdater) << "Download of" << name << "broke off:" << statusText(got.status);
            abandonTransfer();
            return -1;
        }
        const auto length = static_cast<qint64>(got.length);
        if (file.write(m_dataBuffer.data(), length) != length) {
            qCDebug(lcUpdater).noquote() << "Cannot write" << localPath + ":" << file.errorString();
            abandonTransfer();
            return -1;
        }
        received += length;
    }
    m_data.close();
    if (readReply(226) != 0)
        return -1;
    // A data connection that closes early looks the same as one that finished, so the byte count
    // against SIZE decides; returning without commit() discards QSaveFile's temporary file and
    // leaves any earlier file untouched.
    if (received != size) {
        qCDebug(lcUpdater) << "Download of" << name << "ended after" << received << "of" << size << "bytes.";
        return -1;
    }
    if (!file.commit()) {
        qCDebug(lcUpdater).noquote() << "Cannot write" << localPath + ":" << file.errorString();
        return -1;
    }
    return 1;
}

int FtpClient::upload(const QString &localPath)
{
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcUpdater) << "fail to open the file!";
        return -1;
    }
    // lastIndexOf returns -1 when there is no '/', so the whole path then becomes the remote name.
    const QString remoteName = localPath.mid(localPath.lastIndexOf(QLatin1Char('/')) + 1);
    if (enterPassive() != 0)
        return -1;
    if (command("STOR " + remoteName.toUtf8(), 150, "Permission denied.") != 0) {
        m_data.close();
        return -1;
    }
    for (;;) {
        // read returns 0 at end of file and -1 on a read error, which is handled like a failed
        // send.
        const qint64 length = file.read(m_dataBuffer.data(), BufferSize);
        if (length == 0)
            break;
        const SocketStatus sent = length < 0
                                      ? SocketStatus::Error
                                      : m_data.sendAll(m_dataBuffer.data(), static_cast<std::size_t>(length),
                                                       m_timing.replyTimeoutMs);
        if (sent != SocketStatus::Ok) {
            qCDebug(lcUpdater) << "Upload of" << localPath << "broke off:" << statusText(sent);
            abandonTransfer();
            return -1;
        }
    }
    // Closing the data connection marks the end of the file.
    m_data.close();
    if (readReply(226) != 0)
        return -1;
    // The listing's result is ignored; the upload already counts as done once 226 arrived.
    listDirectory();
    return 1;
}

int FtpClient::changeDirectory(const QString &dir)
{
    if (command("CWD " + dir.toUtf8(), 250) != 0)
        return -1;
    listDirectory();
    return 0;
}

int FtpClient::deleteFile(const QString &name)
{
    if (command("DELE " + name.toUtf8(), 250) != 0)
        return -1;
    listDirectory();
    return 0;
}

int FtpClient::removeDirectory(const QString &name)
{
    if (command("RMD " + name.toUtf8(), 250) != 0)
        return -1;
    listDirectory();
    return 0;
}

int FtpClient::rename(const QString &from, const QString &to)
{
    // RNTO is sent only after the server has accepted RNFR with 350.
    if (command("RNFR " + from.toUtf8(), 350) != 0 || command("RNTO " + to.toUtf8(), 250) != 0)
        return -1;
    listDirectory();
    return 0;
}

int FtpClient::makeDirectory(const QString &name)
{
    // "257 PATHNAME created" is the one answer a server gives to MKD.
    if (command("MKD " + name.toUtf8(), 257) != 0)
        return -1;
    listDirectory();
    return 0;
}

int FtpClient::logout()
{
    // QUIT is tried only on an open control connection; the buffers, the pending bytes and both
    // sockets are cleared either way.
    const int result = m_control.isOpen() && command("QUIT", 221) == 0 ? 1 : -1;
    m_replyBuffer.fill(0);
    m_dataBuffer.fill(0);
    m_pending.clear();
    m_data.close();
    m_control.close();
    return result;
}
