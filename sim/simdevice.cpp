/*
 * Serves one simulated HID interface over a Unix stream socket in a bus directory. plug() binds
 * and listens under a temporary name, renames the socket into place and starts serve() on its own
 * thread; unplug() removes the file first, wakes that thread through an eventfd, joins it and
 * closes every connection. serve() polls the wake descriptor, the listening socket and each
 * connection, accepts hosts with an identity frame, decodes their frames into reader starts and
 * feature answers, and sends answers that were delayed. Other threads reach reading hosts through
 * toReaders() under m_mutex, and tests wait on m_changed until readers or feature reports appear.
 */
#include "sim/simdevice.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace sim {
namespace {

// Loops because a stream send may take only part of the buffer. It retries on EINTR and gives up
// on any other error, including the one-second send timeout set in accept(). MSG_NOSIGNAL turns a
// vanished peer into an error return instead of SIGPIPE. An empty buffer returns true without any
// call.
bool sendAll(int fd, const Bytes &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Steady clock, so listen delays and late answers are not moved by changes to the wall clock.
std::int64_t monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Rejects a path that, with its terminating zero, would not fit sun_path; the memcpy copies that
// zero too.
bool fillAddress(const std::string &path, sockaddr_un &address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

// Each ID becomes four lower-case hex digits: vendor 0x0483, product 0x0522 and interface 0 give
// the example in the header, well inside the 64-byte buffer.
std::string devicePathFor(std::uint16_t vendorId, std::uint16_t productId, int interfaceIndex)
{
    char text[64];
    std::snprintf(text, sizeof text, "hid#vid_%04x&pid_%04x#%d", vendorId, productId, interfaceIndex);
    return text;
}

SimDevice::SimDevice(std::string directory, std::string devicePath, hidsim::Identity identity)
    : m_directory(std::move(directory))
    , m_devicePath(std::move(devicePath))
    , m_identity(identity)
{
}

SimDevice::~SimDevice()
{
    unplug();
}

// Both names are checked before anything is created, so a directory path that is too long fails
// without leaving a file behind. The address ends up holding the temporary path, which is the one
// bind uses.
bool SimDevice::plug()
{
    if (m_plugged)
        return true;
    const std::string finalPath = m_directory + "/" + m_devicePath + ".sock";
    const std::string tempPath = m_directory + "/." + m_devicePath + ".tmp";
    sockaddr_un address;
    if (!fillAddress(finalPath, address) || !fillAddress(tempPath, address))
        return false;

    ::unlink(tempPath.c_str());
    // The unlink above clears a temporary file left by an earlier run, which would otherwise make
    // bind fail.
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Listen under a temporary name first: a host that sees the socket can
    // always connect to it (unless the device is told to listen late). A
    // device that never accepts keeps the smallest backlog, so it is full
    // after one connection and later ones wait.
    m_listening = m_listenDelayMs <= 0;
    // Any failing step closes the socket and removes the temporary file, so a failed plug leaves
    // nothing visible and m_plugged stays false. rename() comes last, so the final name only
    // appears once bind, listen (when not delayed) and chmod have succeeded; with a listen delay,
    // serve() calls listen later.
    if (m_listenFd < 0
        || ::bind(m_listenFd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || (m_listening && ::listen(m_listenFd, m_acceptConnections ? 16 : 0) != 0)
        || (m_socketMode >= 0 && ::chmod(tempPath.c_str(), static_cast<mode_t>(m_socketMode.load())) != 0)
        || ::rename(tempPath.c_str(), finalPath.c_str()) != 0) {
        if (m_listenFd >= 0)
            ::close(m_listenFd);
        m_listenFd = -1;
        ::unlink(tempPath.c_str());
        return false;
    }
    // Non-blocking, so serve() can drain it without stalling; wake() writes to it to cut poll
    // short.
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Reset here so that a plug after an unplug runs a fresh serving loop.
    m_stopping = false;
    m_plugged = true;
    m_thread = std::thread(&SimDevice::serve, this);
    return true;
}

void SimDevice::unplug()
{
    // Returns at once when not plugged, so the destructor may follow an explicit unplug.
    if (!m_plugged)
        return;
    // The file goes first: that is what the host's monitor sees as removal.
    ::unlink((m_directory + "/" + m_devicePath + ".sock").c_str());
    // m_stopping is set before the wake, so the thread sees it as soon as poll returns and leaves
    // the loop before join.
    m_stopping = true;
    wake();
    m_thread.join();
    {
        // Connections are closed only after the join, when the serving thread can no longer be
        // polling or reading them.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Connection &c : m_connections)
            ::close(c.fd);
        m_connections.clear();
    }
    ::close(m_listenFd);
    ::close(m_wakeFd);
    m_listenFd = m_wakeFd = -1;
    m_plugged = false;
    // Waiters re-check their condition; readerCount() is now zero.
    m_changed.notify_all();
}

void SimDevice::wake()
{
    const std::uint64_t one = 1;
    // Skipped once the descriptor is -1 after unplug; the write result is ignored because the
    // eventfd stays readable even when the write fails.
    if (m_wakeFd >= 0) [[maybe_unused]]
        auto written = ::write(m_wakeFd, &one, sizeof one);
}

void SimDevice::sendInputReport(const Bytes &report)
{
    // Wrapped as a ReportFrame; sendRaw() below passes bytes on unframed, so cut-short frames can
    // be sent.
    toReaders(hidsim::encodeFrame(hidsim::ReportFrame, report));
}

void SimDevice::sendRaw(const Bytes &bytes)
{
    toReaders(bytes);
}

// The lock is held across every send, so a host that stopped reading delays other users of m_mutex
// for up to its one-second send timeout. A failed send only shuts the socket down; the entry
// itself is erased on the serving thread when it next reads the connection.
void SimDevice::toReaders(const Bytes &bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Connection &c : m_connections) {
        // A host that stopped reading for a whole second loses the report.
        if (c.reading && !sendAll(c.fd, bytes))
            ::shutdown(c.fd, SHUT_RDWR);
    }
}

// Shutdown rather than close keeps the descriptor valid until the serving thread removes the
// entry.
void SimDevice::dropReaders()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Connection &c : m_connections) {
        if (c.reading)
            ::shutdown(c.fd, SHUT_RDWR);
    }
}

// A queue: each accepted connection takes the front mode until it is empty.
void SimDevice::setIdentityModesForNextConnections(std::vector<IdentityMode> modes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nextIdentityModes = std::move(modes);
}

// Stored for the next plug; applied to the live socket only when plugged and the mode is not
// negative.
void SimDevice::setSocketMode(int mode)
{
    m_socketMode = mode;
    if (m_plugged && mode >= 0)
        ::chmod((m_directory + "/" + m_devicePath + ".sock").c_str(), static_cast<mode_t>(mode));
}

// The wake makes serve() rebuild its poll set at once, adding or dropping the connection
// descriptors.
void SimDevice::setReadFromHost(bool read)
{
    m_readFromHost = read;
    wake();
}

void SimDevice::setFeatureHandler(FeatureHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_featureHandler = std::move(handler);
}

void SimDevice::setReaderHandler(ReaderHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_readerHandler = std::move(handler);
}

std::vector<Bytes> SimDevice::featureReports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_featureReports;
}

void SimDevice::clearFeatureReports()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_featureReports.clear();
}

std::size_t SimDevice::readerCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t n = 0;
    for (const Connection &c : m_connections)
        n += c.reading ? 1 : 0;
    return n;
}

std::size_t SimDevice::connectionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections.size();
}

// wait_for with a predicate returns the predicate's final value, so false means the time ran out
// with fewer than count reading connections.
bool SimDevice::waitForReaders(std::size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        std::size_t n = 0;
        for (const Connection &c : m_connections)
            n += c.reading ? 1 : 0;
        return n >= count;
    });
}

bool SimDevice::waitForFeatureReports(std::size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_featureReports.size() >= count; });
}

void SimDevice::serve()
{
    // Fixed once per thread start, so the delay counts from plug().
    const std::int64_t listenAt = monotonicMs() + m_listenDelayMs;
    std::vector<pollfd> fds;
    std::vector<std::size_t> polledConnections;
    while (!m_stopping) {
        if (!m_listening && monotonicMs() >= listenAt)
            m_listening = ::listen(m_listenFd, m_acceptConnections ? 16 : 0) == 0;
        fds.clear();
        polledConnections.clear();
        fds.push_back({m_wakeFd, POLLIN, 0});
        // poll ignores a negative descriptor, so a device that does not accept, or has not
        // listened yet, never wakes for connections, and hosts wait in the backlog.
        fds.push_back({m_listening && m_acceptConnections ? m_listenFd : -1, POLLIN, 0});
        // When reading is off, connection descriptors are not polled at all, so host writes and
        // hang-ups go unnoticed until it is switched back on.
        if (m_readFromHost) {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (std::size_t i = 0; i < m_connections.size(); ++i) {
                fds.push_back({m_connections[i].fd, POLLIN, 0});
                polledConnections.push_back(i);
            }
        }
        // The timeout is the earlier of the next late answer and the listen time; -1 blocks until
        // a descriptor or the wake fires. Example: an answer due in 40 ms and listening in 15 ms
        // give 15.
        int timeout = nextLateAnswerMs();
        if (!m_listening) {
            const int untilListen = static_cast<int>(std::max<std::int64_t>(0, listenAt - monotonicMs()));
            timeout = timeout < 0 ? untilListen : std::min(timeout, untilListen);
        }
        // EINTR only restarts the loop; any other poll error ends serving.
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            break;
        if (m_stopping)
            break;
        // Drained so the eventfd does not stay readable and spin the loop.
        if (fds[0].revents & POLLIN) {
            std::uint64_t count;
            [[maybe_unused]] auto drained = ::read(m_wakeFd, &count, sizeof count);
        }
        if (fds[1].revents & POLLIN)
            accept();
        // Connections are only added or removed on this thread, so the
        // positions taken above are still valid.
        for (std::size_t k = polledConnections.size(); k-- > 0;) {
            // Walking backwards keeps the smaller indices valid when closeConnection erases an
            // entry. Any event, including POLLHUP or POLLERR, leads to a recv that detects the
            // end.
            if (!fds[k + 2].revents)
                continue;
            const std::size_t index = polledConnections[k];
            // Handlers run without the lock: they may send input reports.
            if (!handleInput(m_connections[index])) {
                std::lock_guard<std::mutex> lock(m_mutex);
                closeConnection(index);
            }
        }
        sendLateAnswers();
    }
}

// Scans every waiting answer of every connection and returns milliseconds until the earliest, 0 if
// already due, or -1 when none wait.
int SimDevice::nextLateAnswerMs() const
{
    std::int64_t next = -1;
    for (const Connection &c : m_connections) {
        for (const auto &answer : c.lateAnswers) {
            if (next < 0 || answer.first < next)
                next = answer.first;
        }
    }
    return next < 0 ? -1 : static_cast<int>(std::max<std::int64_t>(0, next - monotonicMs()));
}

void SimDevice::sendLateAnswers()
{
    const std::int64_t now = monotonicMs();
    for (Connection &c : m_connections) {
        auto &late = c.lateAnswers;
        // Each queue is in non-decreasing due order (handleFrame keeps it so), so the first answer
        // not yet due ends that connection's turn. Send failures are not acted on here.
        while (!late.empty() && late.front().first <= now) {
            const std::uint8_t answer = late.front().second ? 1 : 0;
            sendAll(c.fd, hidsim::encodeFrame(hidsim::AnswerFrame, &answer, 1));
            late.erase(late.begin());
        }
    }
}

void SimDevice::accept()
{
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    // A host that stops reading must not stall the device for good.
    timeval sendTimeout{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);

    // The queued mode, when there is one, overrides the general one for this connection only.
    IdentityMode mode = m_identityMode;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_nextIdentityModes.empty()) {
            mode = m_nextIdentityModes.front();
            m_nextIdentityModes.erase(m_nextIdentityModes.begin());
        }
    }
    switch (mode) {
    case IdentityMode::Normal:
        sendAll(fd, hidsim::encodeIdentity(m_identity));
        break;
    // An identity frame with a payload too short to be valid; Silent sends nothing, so a host's
    // wait for the identity can be tested.
    case IdentityMode::Malformed: {
        const Bytes shortIdentity{0x83, 0x04, 0x22};
        sendAll(fd, hidsim::encodeFrame(hidsim::IdentityFrame, shortIdentity));
        break;
    }
    case IdentityMode::Silent:
        break;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    Connection c;
    c.fd = fd;
    m_connections.push_back(std::move(c));
    m_changed.notify_all();
}

// Reads up to 4096 bytes per wake-up; any rest makes poll fire again. Zero bytes means the host
// closed; EAGAIN or EINTR keeps the connection. The decoder keeps partial frames between reads,
// and complete frames are handled in arrival order.
bool SimDevice::handleInput(Connection &connection)
{
    std::uint8_t chunk[4096];
    const ssize_t n = ::recv(connection.fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
        return false;
    if (n < 0)
        return true;
    connection.decoder.feed(chunk, static_cast<std::size_t>(n));
    hidsim::Frame frame;
    while (connection.decoder.next(frame))
        handleFrame(connection, frame);
    return true;
}

void SimDevice::handleFrame(Connection &connection, const hidsim::Frame &frame)
{
    switch (frame.type) {
    // Handlers are copied under the lock and called without it, since they may send input reports,
    // which takes m_mutex again.
    case hidsim::StartFrame: {
        ReaderHandler handler;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            connection.reading = true;
            handler = m_readerHandler;
        }
        m_changed.notify_all();
        if (handler)
            handler();
        break;
    }
    case hidsim::FeatureFrame: {
        FeatureHandler handler;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            handler = m_featureHandler;
        }
        // The answer comes from the handler when one is set, otherwise from setAcceptFeatures();
        // the payload is recorded either way.
        const bool accepted = handler ? handler(frame.payload) : m_accept.load();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_featureReports.push_back(frame.payload);
        }
        m_changed.notify_all();
        // A slow device answers in order: nothing overtakes an answer that
        // is still waiting.
        auto &late = connection.lateAnswers;
        // An answer waits when a delay is set or earlier answers still wait, and is never due
        // before the last queued one. Example: delay now 0, an answer due at t=1200, a request at
        // t=1100 is queued for 1200 instead of answered at once.
        if (m_answer && (m_answerDelayMs > 0 || !late.empty())) {
            const std::int64_t due = monotonicMs() + m_answerDelayMs;
            late.emplace_back(late.empty() ? due : std::max(due, late.back().first), accepted);
        } else if (m_answer) {
            const std::uint8_t answer = accepted ? 1 : 0;
            sendAll(connection.fd, hidsim::encodeFrame(hidsim::AnswerFrame, &answer, 1));
        }
        break;
    }
    default:
        break; // unknown frames are ignored
    }
}

// Called with m_mutex held; erase shifts every later entry down by one.
void SimDevice::closeConnection(std::size_t index)
{
    ::close(m_connections[index].fd);
    m_connections.erase(m_connections.begin() + static_cast<std::ptrdiff_t>(index));
    m_changed.notify_all();
}

} // namespace sim
