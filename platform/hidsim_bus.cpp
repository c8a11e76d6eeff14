// Host side of the simulated HID bus: every *.sock in HIDSIM_DIR is one
// interface, every open is its own connection.
#include "platform/fdwait.h"
#include "platform/hidbus.h"
#include "platform/hidsim_frame.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace hid::detail {
namespace {

constexpr int ConnectTimeoutMs = 500;
constexpr int IdentityTimeoutMs = 500;
constexpr int AnswerTimeoutMs = 1000;
const std::string SocketSuffix = ".sock";

bool endsWith(const std::string &s, const std::string &suffix)
{
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Connects with a bounded wait: a device that listens but never accepts fills
// its backlog, and a plain connect() would then wait for as long as that
// device lives. On failure the thread's last error says why.
int connectTo(const std::string &socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path) {
        setLastError(Error::NotFound);
        return -1;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        setLastError(errorFromErrno(errno));
        return -1;
    }
    // A Unix stream connect waits for room in the listener's backlog at most
    // this long, then fails with EAGAIN.
    timeval limit{0, ConnectTimeoutMs * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // A socket file nobody listens on is a device that left (or has not
        // started yet); ECONNREFUSED says exactly that.
        setLastError(errorFromErrno(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

class SimConnection final : public OpenDevice
{
public:
    explicit SimConnection(int fd)
        : m_fd(fd)
    {
    }
    ~SimConnection() override { ::close(m_fd); }

    // Reads the identity frame and, for a reading connection, asks for reports.
    bool handshake(Access access)
    {
        hidsim::Frame frame;
        const std::int64_t deadline = platform::monotonicMs() + IdentityTimeoutMs;
        const platform::WaitResult waited = nextFrame(frame, deadline);
        if (waited != platform::WaitResult::Ready)
            return fail(waited);
        if (frame.type != hidsim::IdentityFrame || !hidsim::decodeIdentity(frame.payload, m_identity)) {
            setLastError(Error::Malformed);
            return false;
        }
        if (access == Access::Read) {
            const auto start = hidsim::encodeFrame(hidsim::StartFrame, nullptr, 0);
            return writeFrame(start, deadline);
        }
        return true;
    }

    bool attributes(Attributes &attributes) override
    {
        attributes.vendorId = m_identity.vendorId;
        attributes.productId = m_identity.productId;
        return true;
    }

    bool featureReportLength(std::uint16_t &length) override
    {
        length = m_identity.featureReportLength;
        return true;
    }

    bool setFeature(const std::uint8_t *data, std::size_t length) override
    {
        // An answer that came after an earlier send gave up belongs to that send.
        discardWaitingFrames();
        // One limit covers the write and the answer: a device that stops
        // reading must not hold the caller in send() either.
        const std::int64_t deadline = platform::monotonicMs() + AnswerTimeoutMs;
        const auto frame = hidsim::encodeFrame(hidsim::FeatureFrame, data, length);
        if (!writeFrame(frame, deadline))
            return false;
        hidsim::Frame answer;
        for (;;) {
            const platform::WaitResult waited = nextFrame(answer, deadline);
            if (waited != platform::WaitResult::Ready)
                return fail(waited);
            if (answer.type != hidsim::AnswerFrame)
                continue;
            if (answer.payload.size() != 1) {
                setLastError(Error::Malformed);
                return false;
            }
            if (answer.payload[0] != 1) {
                setLastError(Error::Refused);
                return false;
            }
            return true;
        }
    }

    ReadResult read(std::uint8_t *buffer, std::size_t capacity) override
    {
        hidsim::Frame frame;
        for (;;) {
            switch (nextFrame(frame, -1)) {
            case platform::WaitResult::Ready:
                break;
            case platform::WaitResult::Cancelled:
                setLastError(Error::Gone);
                return {ReadStatus::Closed, 0};
            default:
                setLastError(Error::Gone);
                return {ReadStatus::Gone, 0};
            }
            if (frame.type != hidsim::ReportFrame)
                continue; // unknown or unexpected frames are ignored
            const std::size_t n = std::min(capacity, frame.payload.size());
            if (n > 0)
                std::memcpy(buffer, frame.payload.data(), n);
            return {ReadStatus::Report, n};
        }
    }

    void cancel() override { m_cancel.raise(); }
    // A connection whose reads could never be cancelled would hang whoever
    // stops its reader.
    bool cancelable() const { return m_cancel.isValid(); }

private:
    static bool fail(platform::WaitResult waited)
    {
        setLastError(waited == platform::WaitResult::Timeout ? Error::TimedOut : Error::Gone);
        return false;
    }

    // Writes a whole frame before the deadline; the socket is never left
    // with half a frame in it that a later frame would be read as part of,
    // because a connection that failed a write is not used again.
    bool writeFrame(const std::vector<std::uint8_t> &frame, std::int64_t deadline)
    {
        if (m_broken) {
            setLastError(Error::Gone);
            return false;
        }
        std::size_t done = 0;
        while (done < frame.size()) {
            const ssize_t n =
                ::send(m_fd, frame.data() + done, frame.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                const int left =
                    static_cast<int>(std::max<std::int64_t>(0, deadline - platform::monotonicMs()));
                const platform::WaitResult waited = platform::waitWritable(m_fd, m_cancel, left);
                if (waited == platform::WaitResult::Ready)
                    continue;
                m_broken = done > 0;
                return fail(waited);
            }
            m_broken = true;
            setLastError(errorFromErrno(errno));
            return false;
        }
        return true;
    }

    // deadline < 0: no limit.
    platform::WaitResult nextFrame(hidsim::Frame &frame, std::int64_t deadline)
    {
        while (!m_decoder.next(frame)) {
            int timeout = -1;
            if (deadline >= 0)
                timeout = static_cast<int>(std::max<std::int64_t>(0, deadline - platform::monotonicMs()));
            const platform::WaitResult waited = platform::waitReadable(m_fd, m_cancel, timeout);
            if (waited != platform::WaitResult::Ready)
                return waited;
            if (!receive())
                return platform::WaitResult::Hangup;
        }
        return platform::WaitResult::Ready;
    }

    bool receive()
    {
        std::uint8_t chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                m_decoder.feed(chunk, static_cast<std::size_t>(n));
                return true;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            return false; // closed by the device, or broken
        }
    }

    void discardWaitingFrames()
    {
        hidsim::Frame frame;
        while (platform::waitReadable(m_fd, m_cancel, 0) == platform::WaitResult::Ready && receive()) {
            while (m_decoder.next(frame)) { }
            if (m_decoder.pendingBytes() == 0)
                break;
        }
        while (m_decoder.next(frame)) { }
    }

    int m_fd;
    bool m_broken = false; // half a frame went out: the stream is out of step
    platform::CancelFlag m_cancel;
    hidsim::FrameDecoder m_decoder;
    hidsim::Identity m_identity;
};

class SimMonitor final : public DeviceMonitor
{
public:
    explicit SimMonitor(const std::string &directory)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Devices come by creating their socket in place or by renaming it
        // there from a temporary name, and go by removal or a rename away.
        if (m_fd >= 0
            && ::inotify_add_watch(m_fd, directory.c_str(),
                                   IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM)
                   < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~SimMonitor() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int fd() const override { return m_fd; }

    std::vector<DeviceChange> readChanges() override
    {
        std::vector<DeviceChange> changes;
        if (m_fd < 0)
            return changes;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t offset = 0; offset < n;) {
                inotify_event event;
                std::memcpy(&event, buffer + offset, sizeof event);
                const char *namePtr = buffer + offset + sizeof(inotify_event);
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
                const std::string name = event.len ? std::string(namePtr) : std::string();
                if (!endsWith(name, SocketSuffix))
                    continue;
                DeviceChange change;
                change.kind =
                    (event.mask & (IN_CREATE | IN_MOVED_TO)) ? DeviceChange::Arrival : DeviceChange::Removal;
                change.devicePath = name.substr(0, name.size() - SocketSuffix.size());
                changes.push_back(change);
            }
        }
        return changes;
    }

private:
    int m_fd;
};

class SimBus final : public Bus
{
public:
    explicit SimBus(std::string directory)
        : m_directory(std::move(directory))
    {
    }

    std::vector<std::string> enumerate() override
    {
        std::vector<std::string> paths;
        DIR *dir = ::opendir(m_directory.c_str());
        if (!dir)
            return paths;
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (!endsWith(name, SocketSuffix))
                continue;
            struct stat st {
            };
            if (::stat((m_directory + "/" + name).c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
                continue;
            paths.push_back(name.substr(0, name.size() - SocketSuffix.size()));
        }
        ::closedir(dir);
        std::sort(paths.begin(), paths.end()); // byte order of the file names
        return paths;
    }

    std::unique_ptr<OpenDevice> open(const std::string &devicePath, Access access) override
    {
        if (devicePath.empty() || devicePath.find('/') != std::string::npos) {
            setLastError(Error::NotFound);
            return nullptr;
        }
        const int fd = connectTo(deviceNode(devicePath));
        if (fd < 0)
            return nullptr;
        auto connection = std::make_unique<SimConnection>(fd);
        if (!connection->cancelable()) {
            setLastError(Error::OutOfResources);
            return nullptr;
        }
        if (!connection->handshake(access))
            return nullptr;
        return connection;
    }

    std::unique_ptr<DeviceMonitor> createMonitor() override
    {
        return std::make_unique<SimMonitor>(m_directory);
    }

    std::string deviceNode(const std::string &devicePath) override
    {
        return m_directory + "/" + devicePath + SocketSuffix;
    }

private:
    std::string m_directory;
};

} // namespace

std::unique_ptr<Bus> makeHidsimBus(const std::string &directory)
{
    return std::make_unique<SimBus>(directory);
}

} // namespace hid::detail
