// Host side of the simulated HID bus: every *.sock in HIDSIM_DIR is one
// interface, every open is its own connection.
#include "platform/fdwait.h"
#include "platform/hidbus.h"
#include "platform/hidsim_frame.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <set>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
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

// Device paths of the sockets in the folder, in the byte order of their names.
std::vector<std::string> listInterfaces(const std::string &directory)
{
    std::vector<std::string> paths;
    DIR *dir = ::opendir(directory.c_str());
    if (!dir)
        return paths;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!endsWith(name, SocketSuffix))
            continue;
        struct stat st {
        };
        if (::stat((directory + "/" + name).c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
            continue;
        paths.push_back(name.substr(0, name.size() - SocketSuffix.size()));
    }
    ::closedir(dir);
    std::sort(paths.begin(), paths.end());
    return paths;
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
    SimConnection(std::string socketPath, Access access)
        : m_socketPath(std::move(socketPath))
        , m_access(access)
    {
    }
    ~SimConnection() override { disconnect(); }
    SimConnection(const SimConnection &) = delete;
    SimConnection &operator=(const SimConnection &) = delete;

    // Connects, reads the identity frame and, for a reading connection, asks
    // for reports.
    bool connect()
    {
        // A connection whose reads could never be cancelled would hang
        // whoever stops its reader: no descriptor for the flag, no open.
        if (!m_cancel.isValid()) {
            setLastError(Error::OutOfResources);
            return false;
        }
        disconnect();
        m_fd = connectTo(m_socketPath);
        if (m_fd < 0)
            return false;
        hidsim::Frame frame;
        const std::int64_t deadline = platform::monotonicMs() + IdentityTimeoutMs;
        const platform::WaitResult waited = nextFrame(frame, deadline);
        if (waited != platform::WaitResult::Ready)
            return fail(waited);
        if (frame.type != hidsim::IdentityFrame || !hidsim::decodeIdentity(frame.payload, m_identity)) {
            setLastError(Error::Malformed);
            return false;
        }
        if (m_access == Access::Read)
            return writeFrame(hidsim::encodeFrame(hidsim::StartFrame, nullptr, 0), deadline);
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
        if (m_cancel.isRaised()) {
            setLastError(Error::Gone);
            return false;
        }
        // Answers carry nothing that says which send they belong to. After a
        // send gave up, its answer may still come and would be taken for the
        // next one's; a fresh connection starts in step.
        if (m_outOfStep && !connect())
            return false;
        m_outOfStep = true;
        // One limit covers the write and the answer: a device that stops
        // reading must not hold the caller in send() either.
        const std::int64_t deadline = platform::monotonicMs() + AnswerTimeoutMs;
        if (!writeFrame(hidsim::encodeFrame(hidsim::FeatureFrame, data, length), deadline))
            return false;
        hidsim::Frame answer;
        for (;;) {
            const platform::WaitResult waited = nextFrame(answer, deadline);
            if (waited != platform::WaitResult::Ready)
                return fail(waited);
            if (answer.type != hidsim::AnswerFrame)
                continue;
            m_outOfStep = false;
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

private:
    static bool fail(platform::WaitResult waited)
    {
        setLastError(waited == platform::WaitResult::Timeout ? Error::TimedOut : Error::Gone);
        return false;
    }

    void disconnect()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_decoder = hidsim::FrameDecoder();
    }

    // Writes a whole frame before the deadline. A frame cut short leaves the
    // connection out of step, which the next send mends by reconnecting.
    bool writeFrame(const std::vector<std::uint8_t> &frame, std::int64_t deadline)
    {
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
                return fail(waited);
            }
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

    const std::string m_socketPath;
    const Access m_access;
    int m_fd = -1;
    // A send is under way or gave up without its answer.
    bool m_outOfStep = false;
    platform::CancelFlag m_cancel;
    hidsim::FrameDecoder m_decoder;
    hidsim::Identity m_identity;
};

// Watches the bus folder. The kernel's queue of changes is finite and the
// folder itself may go and come back; either way the monitor watches again
// and compares the folder with what it knew, so no plug-in or removal is
// lost for good.
class SimMonitor final : public DeviceMonitor
{
public:
    explicit SimMonitor(std::string directory)
        : m_directory(std::move(directory))
        , m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        while (m_directory.size() > 1 && m_directory.back() == '/')
            m_directory.pop_back();
        const std::size_t slash = m_directory.rfind('/');
        m_parent = slash == std::string::npos ? std::string(".")
                                              : m_directory.substr(0, std::max<std::size_t>(slash, 1));
        m_folderName = slash == std::string::npos ? m_directory : m_directory.substr(slash + 1);
        if (m_fd < 0)
            return;
        watch();
        for (std::string &path : listInterfaces(m_directory))
            m_known.insert(std::move(path));
    }
    ~SimMonitor() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SimMonitor(const SimMonitor &) = delete;
    SimMonitor &operator=(const SimMonitor &) = delete;

    int fd() const override { return m_fd; }

    std::vector<DeviceChange> readChanges() override
    {
        std::vector<DeviceChange> changes;
        if (m_fd < 0)
            return changes;
        bool rescan = false;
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
                if (event.mask & IN_Q_OVERFLOW) {
                    rescan = true; // changes were dropped: look at the folder itself
                } else if (event.wd == m_folderWatch) {
                    if (event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                        lostFolder();
                        rescan = true;
                    } else if (endsWith(name, SocketSuffix)) {
                        note(changes,
                             (event.mask & (IN_CREATE | IN_MOVED_TO)) ? DeviceChange::Arrival
                                                                      : DeviceChange::Removal,
                             name.substr(0, name.size() - SocketSuffix.size()));
                    }
                } else if (event.wd == m_parentWatch && name == m_folderName) {
                    rescan = true; // the folder is back
                }
            }
        }
        if (rescan || m_folderWatch < 0) {
            if (m_folderWatch < 0)
                watch();
            compareWithFolder(changes);
        }
        return changes;
    }

private:
    void watch()
    {
        // Devices come by creating their socket in place or by renaming it
        // there from a temporary name, and go by removal or a rename away.
        m_folderWatch = ::inotify_add_watch(m_fd, m_directory.c_str(),
                                            IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM
                                                | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
        if (m_folderWatch >= 0) {
            if (m_parentWatch >= 0)
                ::inotify_rm_watch(m_fd, m_parentWatch);
            m_parentWatch = -1;
            return;
        }
        // No folder (yet): wait for it to be made, then watch it.
        if (m_parentWatch < 0)
            m_parentWatch = ::inotify_add_watch(m_fd, m_parent.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
        // It may have come between the two calls.
        if (::access(m_directory.c_str(), F_OK) == 0) {
            m_folderWatch = ::inotify_add_watch(m_fd, m_directory.c_str(),
                                                IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM
                                                    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
        }
    }

    void lostFolder()
    {
        if (m_folderWatch >= 0)
            ::inotify_rm_watch(m_fd, m_folderWatch); // fails harmlessly when already gone
        m_folderWatch = -1;
        watch();
    }

    void note(std::vector<DeviceChange> &changes, DeviceChange::Kind kind, std::string path)
    {
        if (kind == DeviceChange::Arrival)
            m_known.insert(path);
        else
            m_known.erase(path);
        changes.push_back({kind, std::move(path)});
    }

    void compareWithFolder(std::vector<DeviceChange> &changes)
    {
        const std::vector<std::string> present = listInterfaces(m_directory);
        const std::set<std::string> now(present.begin(), present.end());
        const std::set<std::string> before = m_known;
        for (const std::string &path : before) {
            if (!now.count(path))
                note(changes, DeviceChange::Removal, path);
        }
        for (const std::string &path : present) {
            if (!before.count(path))
                note(changes, DeviceChange::Arrival, path);
        }
    }

    std::string m_directory;
    std::string m_parent;
    std::string m_folderName;
    int m_fd;
    int m_folderWatch = -1;
    int m_parentWatch = -1;
    std::set<std::string> m_known;
};

class SimBus final : public Bus
{
public:
    explicit SimBus(std::string directory)
        : m_directory(std::move(directory))
    {
    }

    std::vector<std::string> enumerate() override { return listInterfaces(m_directory); }

    std::unique_ptr<OpenDevice> open(const std::string &devicePath, Access access) override
    {
        if (devicePath.empty() || devicePath.find('/') != std::string::npos) {
            setLastError(Error::NotFound);
            return nullptr;
        }
        auto connection = std::make_unique<SimConnection>(deviceNode(devicePath), access);
        if (!connection->connect())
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
