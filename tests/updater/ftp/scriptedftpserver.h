// A fake FTP server that plays a fixed script on 127.0.0.1, for what a real
// server will not do: replies glued together or split, oversized, silent,
// cut off. It runs on its own thread (the client blocks its caller) and
// records every command line it received.
#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Plays its script once, in order, on the thread the constructor starts; the test thread sees
// progress only through the mutex-guarded command list and failure text and the two atomic flags.
class ScriptedFtpServer
{
public:
    // The kind picks the action; bytes carries the reply text, the expected prefix or the data
    // payload, and number carries milliseconds for Silence or the port for ListenData.
    struct Step {
        enum Kind { Send, Expect, Silence, Close, ListenData, AcceptData, SendData, CloseData } kind;
        QByteArray bytes;
        int number = 0;
    };
    // "<port>" in a reply stands for the data port as "p1,p2".
    static Step send(const QByteArray &reply) { return {Step::Send, reply}; }
    // Waits for one command line that starts with `prefix`.
    static Step expect(const QByteArray &prefix) { return {Step::Expect, prefix}; }
    // The pause runs in 10 ms slices, so the destructor never has to wait out a long silence.
    static Step silence(int ms) { return {Step::Silence, {}, ms}; }
    // Shuts down both directions without closing the descriptor, so the client sees end of stream
    // while the descriptor stays valid until the destructor closes it.
    static Step close() { return {Step::Close, {}}; }
    // Port 0: any free port.
    static Step listenData(int port = 0) { return {Step::ListenData, {}, port}; }
    // Waits up to 5 s for the client to connect to the listener opened by the latest listenData
    // step.
    static Step acceptData() { return {Step::AcceptData, {}}; }
    static Step sendData(const QByteArray &bytes) { return {Step::SendData, bytes}; }
    static Step closeData() { return {Step::CloseData, {}}; }

    // The usual opening: greeting, login, binary mode and the listing of
    // the start folder.
    static std::vector<Step> login()
    {
        // listenData comes before the PASV reply so that "<port>" is replaced with a bound port,
        // and acceptData comes before LIST because the client connects first and then sends LIST.
        return {send("220 ready\r\n"),
                expect("USER ftp"),
                send("331 password\r\n"),
                expect("PASS vkq"),
                send("230 welcome\r\n"),
                expect("TYPE I"),
                send("200 binary\r\n"),
                listenData(),
                expect("PASV"),
                send("227 Entering Passive Mode (127,0,0,1,<port>).\r\n"),
                acceptData(),
                expect("LIST"),
                send("150 here\r\n"),
                sendData("-rw-r--r-- 1 o g 5 Jan 1 10:00 a.txt\r\n"),
                closeData(),
                send("226 done\r\n")};
    }

    // The control listener is bound to a free loopback port before the thread starts, so port() is
    // usable as soon as construction returns; if binding fails, no thread runs and listening() is
    // false.
    explicit ScriptedFtpServer(std::vector<Step> script)
        : m_script(std::move(script))
    {
        m_listener = listenOn(0);
        if (m_listener >= 0)
            m_thread = std::thread([this] { run(); });
    }

    ~ScriptedFtpServer()
    {
        // Raising the flag first makes the 20 ms poll and 10 ms sleep loops notice it, so join
        // returns quickly even in the middle of a script.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        // Descriptors are closed only after join, so the server thread never touches a closed one.
        for (int fd : {m_listener, m_control, m_dataListener, m_data})
            if (fd >= 0)
                ::close(fd);
    }

    bool listening() const { return m_listener >= 0; }
    // Gives 0 when the listener could not be bound.
    quint16 port() const { return portOf(m_listener); }
    // True when every step ran as written.
    bool finished() const { return m_finished; }
    // Why a step could not run (a listen on a taken port, for one).
    QByteArray failure() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_failure;
    }
    QList<QByteArray> commands() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_commands;
    }

private:
    static int listenOn(int port)
    {
        // SO_REUSEADDR lets a fixed data port be bound again right after an earlier test released
        // it.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    static quint16 portOf(int fd)
    {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        if (fd < 0 || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return 0;
        return ntohs(address.sin_port);
    }

    // Waits up to 5 s for fd to be readable, looking at the stop flag often.
    bool waitReadable(int fd)
    {
        // At most 250 polls of 20 ms, about 5000 ms in all; false means timeout or stop.
        for (int waited = 0; waited < 5000 && !m_stop; waited += 20) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0)
                return true;
        }
        return false;
    }

    int acceptOn(int listener)
    {
        // The accepted socket also gets close-on-exec; -1 means timeout or stop.
        return waitReadable(listener) ? ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    }

    void writeAll(int fd, const QByteArray &bytes)
    {
        for (int at = 0; at < bytes.size();) {
            const ssize_t n =
                ::send(fd, bytes.constData() + at, static_cast<std::size_t>(bytes.size() - at), MSG_NOSIGNAL);
            if (n <= 0)
                return;
            at += static_cast<int>(n);
        }
    }

    bool readLine(QByteArray &line)
    {
        // m_input keeps whatever follows the first newline, so two commands that arrive in one
        // recv come back over two calls.
        while (!m_input.contains('\n')) {
            if (!waitReadable(m_control))
                return false;
            char chunk[512];
            const ssize_t n = ::recv(m_control, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            m_input.append(chunk, static_cast<int>(n));
        }
        const int end = m_input.indexOf('\n');
        // trimmed drops the CR of a CRLF ending, so "PASV\r\n" is recorded as "PASV".
        line = m_input.left(end).trimmed();
        m_input.remove(0, end + 1);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_commands.append(line);
        return true;
    }

    bool fail(const QByteArray &why)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failure = why;
        return false;
    }

    bool runStep(const Step &step)
    {
        switch (step.kind) {
        case Step::Send: {
            // The port is split into high and low bytes, e.g. 50000 gives "195,80" (195*256+80);
            // with no data listener open it gives "0,0".
            const quint16 port = portOf(m_dataListener);
            QByteArray reply = step.bytes;
            reply.replace("<port>", QByteArray::number(port / 256) + ',' + QByteArray::number(port % 256));
            writeAll(m_control, reply);
            return true;
        }
        case Step::Expect: {
            QByteArray line;
            if (!readLine(line))
                return fail("no command where " + step.bytes + " was expected");
            // Only a prefix is compared, so expect("LIST") also accepts "LIST -a".
            return line.startsWith(step.bytes) ? true : fail("got " + line + " for " + step.bytes);
        }
        case Step::Silence:
            for (int waited = 0; waited < step.number && !m_stop; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return true;
        case Step::Close:
            ::shutdown(m_control, SHUT_RDWR);
            return true;
        case Step::ListenData:
            // Any earlier data listener is replaced, so each passive transfer can get a fresh
            // port.
            if (m_dataListener >= 0)
                ::close(m_dataListener);
            m_dataListener = listenOn(step.number);
            return m_dataListener >= 0 ? true : fail("port " + QByteArray::number(step.number) + " is taken");
        case Step::AcceptData:
            if (m_data >= 0)
                ::close(m_data);
            m_data = acceptOn(m_dataListener);
            return m_data >= 0 ? true : fail("no data connection");
        case Step::SendData:
            writeAll(m_data, step.bytes);
            return true;
        case Step::CloseData:
            ::close(m_data);
            m_data = -1;
            return true;
        }
        // Reached only for a kind outside the enum; it stops the script without recording a
        // failure.
        return false;
    }

    void run()
    {
        // Only one control connection is accepted for the whole script.
        m_control = acceptOn(m_listener);
        if (m_control < 0) {
            fail("no control connection");
            return;
        }
        // The first failing step ends the run, so finished() stays false.
        for (const Step &step : m_script)
            if (m_stop || !runStep(step))
                return;
        m_finished = true;
        // Keep recording what the client still says until it hangs up.
        QByteArray line;
        // Ends when the client hangs up, when 5 s pass without a full line, or on stop.
        while (!m_stop && readLine(line)) { }
    }

    std::vector<Step> m_script;
    int m_listener = -1;
    // Each descriptor is owned here, with -1 meaning none.
    int m_control = -1;
    int m_dataListener = -1;
    int m_data = -1;
    // Bytes read from the control socket but not yet taken as a line; only the server thread
    // touches them.
    QByteArray m_input;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    // Mutable so the const getters can lock it.
    mutable std::mutex m_mutex;
    QList<QByteArray> m_commands;
    QByteArray m_failure;
    std::thread m_thread;
};
