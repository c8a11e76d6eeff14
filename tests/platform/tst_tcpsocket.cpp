// The TCP connection under the updater's FTP client: every wait ends, and
// every way a connection fails is told apart.
#include "platform/tcpsocket.h"

#include <QtTest>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

using platform::SocketStatus;
using platform::TcpSocket;

namespace {

// A listening socket on 127.0.0.1 that accepts only when told to.
class Listener
{
public:
    // Binding with port zero lets the kernel choose a free loopback port, and getsockname reads
    // back the one it chose. If socket, bind, listen or getsockname fails, m_port stays 0.
    explicit Listener(int backlog = 4)
        : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        // Value-initialised, so sin_port is 0, which asks the kernel for any free port.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname uses size as in and out, so it starts as the full length of address.
        socklen_t size = sizeof address;
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), size) == 0 && ::listen(m_fd, backlog) == 0
            && ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
            m_port = ntohs(address.sin_port);
    }
    // Accepted connections are closed first, then the listening socket, so the port has no
    // listener once a Listener is gone.
    ~Listener()
    {
        for (int fd : m_accepted)
            ::close(fd);
        ::close(m_fd);
    }
    std::uint16_t port() const { return m_port; }
    // Blocks until a connection is waiting. The descriptor is kept so that the destructor closes
    // it.
    int accept()
    {
        const int fd = ::accept(m_fd, nullptr, nullptr);
        m_accepted.push_back(fd);
        return fd;
    }

private:
    int m_fd;
    std::uint16_t m_port = 0;
    std::vector<int> m_accepted;
};

// A port nothing listens on: bound once, then closed.
std::uint16_t closedPort()
{
    // The Listener is destroyed at the end of the inner block, so the returned port was bound a
    // moment ago but has no listener now.
    std::uint16_t port = 0;
    {
        Listener gone;
        port = gone.port();
    }
    return port;
}

} // namespace

// Each slot builds its own Listener and TcpSocket, so no connection or port carries over from one
// case to the next.
class TstTcpSocket : public QObject
{
    Q_OBJECT

private slots:
    void bytesBothWays();
    void peerClosing();
    void silentPeerTimesOut();
    void refusedConnect();
    void connectTimesOut();
    void addressMustBeDottedIPv4_data();
    void addressMustBeDottedIPv4();
    void sendToPeerThatNeverReadsTimesOut();
    void closedSocketRefusesWork();
};

void TstTcpSocket::bytesBothWays()
{
    Listener server;
    TcpSocket socket;
    QCOMPARE(socket.connectTo("127.0.0.1", server.port(), 1000), SocketStatus::Ok);
    QVERIFY(socket.isOpen());
    // The handshake already finished against the listen queue during connectTo, so accepting
    // afterwards finds the connection waiting.
    const int peer = server.accept();
    QVERIFY(peer >= 0);

    QCOMPARE(socket.sendAll("USER ftp\r\n", 10, 1000), SocketStatus::Ok);
    char line[16] = {};
    // MSG_WAITALL makes recv wait until all 10 bytes sent by sendAll have arrived.
    QCOMPARE(::recv(peer, line, 10, MSG_WAITALL), ssize_t(10));
    QCOMPARE(QByteArray(line, 10), QByteArray("USER ftp\r\n"));

    QCOMPARE(::write(peer, "331 ok\r\n", 8), ssize_t(8));
    char reply[100] = {};
    // Fewer bytes than asked for are a complete receive.
    const platform::ReceiveResult got = socket.receive(reply, sizeof reply, 1000);
    QCOMPARE(got.status, SocketStatus::Ok);
    QCOMPARE(QByteArray(reply, static_cast<int>(got.length)), QByteArray("331 ok\r\n"));

    // More than the capacity stays for the next receive.
    QCOMPARE(::write(peer, "0123456789", 10), ssize_t(10));
    // A capacity of 4 against 10 waiting bytes yields "0123"; the other 6 bytes stay queued in the
    // socket.
    const platform::ReceiveResult first = socket.receive(reply, 4, 1000);
    QCOMPARE(first.status, SocketStatus::Ok);
    QCOMPARE(QByteArray(reply, static_cast<int>(first.length)), QByteArray("0123"));
}

void TstTcpSocket::peerClosing()
{
    Listener server;
    TcpSocket socket;
    QCOMPARE(socket.connectTo("127.0.0.1", server.port(), 1000), SocketStatus::Ok);
    const int peer = server.accept();
    QCOMPARE(::write(peer, "42", 2), ssize_t(2));
    ::shutdown(peer, SHUT_WR);

    char buffer[8];
    // What was sent before the close is still delivered, then the close.
    QCOMPARE(socket.receive(buffer, sizeof buffer, 1000).length, std::size_t(2));
    // With the two bytes consumed and the write side shut, the next receive reads end of stream
    // and reports Closed, not Error.
    QCOMPARE(socket.receive(buffer, sizeof buffer, 1000).status, SocketStatus::Closed);
}

void TstTcpSocket::silentPeerTimesOut()
{
    Listener server;
    TcpSocket socket;
    QCOMPARE(socket.connectTo("127.0.0.1", server.port(), 1000), SocketStatus::Ok);
    char buffer[8];
    // Nothing is ever written by the accepted peer, so the 50 ms wait has to run out.
    const platform::ReceiveResult got = socket.receive(buffer, sizeof buffer, 50);
    QCOMPARE(got.status, SocketStatus::Timeout);
    QCOMPARE(got.length, std::size_t(0));
    QCOMPARE(socket.error(), ETIMEDOUT);
    // A time-out does not end the connection.
    QVERIFY(socket.isOpen());
}

void TstTcpSocket::refusedConnect()
{
    TcpSocket socket;
    QCOMPARE(socket.connectTo("127.0.0.1", closedPort(), 1000), SocketStatus::Error);
    QCOMPARE(socket.error(), ECONNREFUSED);
    QVERIFY(!socket.isOpen());
    QVERIFY(!platform::socketErrorText(socket.error()).empty());
}

void TstTcpSocket::connectTimesOut()
{
    // A listener whose queue is full and that never accepts: Linux drops the
    // further handshakes, so a connect waits as for a server that is away.
    Listener server(0);
    // Every socket is kept alive in the vector, because a destroyed one would free its place in
    // the full queue.
    std::vector<std::unique_ptr<TcpSocket>> queued;
    SocketStatus status = SocketStatus::Ok;
    // With a backlog of 0, a few connects still complete; the loop stops at the first one that is
    // not Ok, at most 8 tries of 200 ms each.
    for (int i = 0; i < 8 && status == SocketStatus::Ok; ++i) {
        queued.push_back(std::make_unique<TcpSocket>());
        status = queued.back()->connectTo("127.0.0.1", server.port(), 200);
    }
    QCOMPARE(status, SocketStatus::Timeout);
    QCOMPARE(queued.back()->error(), ETIMEDOUT);
    QVERIFY(!queued.back()->isOpen());
}

void TstTcpSocket::addressMustBeDottedIPv4_data()
{
    QTest::addColumn<QString>("address");
    // Each row has to fail with Error and EINVAL, never a connect result such as Refused or
    // Timeout.
    QTest::newRow("host name") << "localhost";
    QTest::newRow("number too large") << "127.0.0.256";
    QTest::newRow("three parts") << "127.0.1";
    QTest::newRow("empty") << "";
    QTest::newRow("IPv6") << "::1";
}

void TstTcpSocket::addressMustBeDottedIPv4()
{
    QFETCH(QString, address);
    TcpSocket socket;
    QCOMPARE(socket.connectTo(address.toStdString(), 21, 100), SocketStatus::Error);
    QCOMPARE(socket.error(), EINVAL);
}

void TstTcpSocket::sendToPeerThatNeverReadsTimesOut()
{
    Listener server;
    TcpSocket socket;
    QCOMPARE(socket.connectTo("127.0.0.1", server.port(), 1000), SocketStatus::Ok);
    QVERIFY(server.accept() >= 0);
    // Far more than both sides' buffers hold.
    const std::vector<char> bytes(64 * 1024 * 1024, 'x');
    QCOMPARE(socket.sendAll(bytes.data(), bytes.size(), 200), SocketStatus::Timeout);
    QCOMPARE(socket.error(), ETIMEDOUT);
}

void TstTcpSocket::closedSocketRefusesWork()
{
    TcpSocket socket;
    char buffer[4];
    // A socket that was never connected reports ENOTCONN rather than blocking or timing out.
    QCOMPARE(socket.receive(buffer, sizeof buffer, 10).status, SocketStatus::Error);
    QCOMPARE(socket.error(), ENOTCONN);
    QCOMPARE(socket.sendAll("x", 1, 10), SocketStatus::Error);
    socket.close(); // closing twice is harmless
    QVERIFY(!socket.isOpen());
}

// QTEST_APPLESS_MAIN creates no QCoreApplication, which is fine because TcpSocket is driven here
// without an event loop.
QTEST_APPLESS_MAIN(TstTcpSocket)
#include "tst_tcpsocket.moc"
