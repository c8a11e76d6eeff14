// The device side of the simulated HID bus: one interface served from its own
// thread, so a host that blocks while waiting for an answer is still answered.
#pragma once

#include "platform/hidsim_frame.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

// "hid#vid_0483&pid_0522#0": the name a real interface of that identity
// would carry, so the host's path matching treats both alike.
std::string devicePathFor(std::uint16_t vendorId, std::uint16_t productId, int interfaceIndex = 0);

class SimDevice
{
public:
    // How the device introduces itself on a new connection; the faulty kinds
    // exist to test hosts against broken devices.
    enum class IdentityMode { Normal, Silent, Malformed };

    // Decides the answer to one feature report (runs on the device's thread).
    using FeatureHandler = std::function<bool(const Bytes &report)>;
    // Called when a connection asks for input reports (device's thread).
    using ReaderHandler = std::function<void()>;

    SimDevice(std::string directory, std::string devicePath, hidsim::Identity identity);
    ~SimDevice();
    SimDevice(const SimDevice &) = delete;
    SimDevice &operator=(const SimDevice &) = delete;

    const std::string &devicePath() const { return m_devicePath; }
    const hidsim::Identity &identity() const { return m_identity; }

    // Starts listening, then makes the socket visible. False if it could not.
    bool plug();
    // The socket disappears and every connection is closed.
    void unplug();
    bool isPlugged() const { return m_plugged; }

    // Sends one input report to every reading connection; reports of another
    // length than the identity's are sent as they are.
    void sendInputReport(const Bytes &report);
    // Sends raw bytes to every reading connection (for cut-short frames).
    void sendRaw(const Bytes &bytes);
    // Closes every reading connection, as a device that dies mid-stream.
    void dropReaders();

    void setIdentityMode(IdentityMode mode) { m_identityMode = mode; }
    // Modes for the next connections, one each, before the general mode
    // applies again: lets a device answer a query but fail the opens after it.
    void setIdentityModesForNextConnections(std::vector<IdentityMode> modes);
    // Answer for feature reports when no handler is set.
    void setAcceptFeatures(bool accept) { m_accept = accept; }
    // No answer at all: the host has to give up by itself.
    void setAnswerFeatures(bool answer) { m_answer = answer; }
    // Faults of the connection itself, each a way a host could hang:
    // never accept a connection (set before plug(): the backlog stays full),
    // become visible on the bus before listening, stop reading what the host
    // writes, and answer feature reports only after a pause.
    void setAcceptConnections(bool accept) { m_acceptConnections = accept; }
    void setListenDelay(int ms) { m_listenDelayMs = ms; }
    void setReadFromHost(bool read);
    void setAnswerDelay(int ms) { m_answerDelayMs = ms; }
    // File mode of the socket from the next plug on (and now, when plugged):
    // 0 makes a base that is present but closed to the host's user, as a
    // hidraw node without a udev rule. Negative leaves the mode as created.
    void setSocketMode(int mode);
    void setFeatureHandler(FeatureHandler handler);
    void setReaderHandler(ReaderHandler handler);

    std::vector<Bytes> featureReports() const;
    void clearFeatureReports();
    std::size_t readerCount() const;
    std::size_t connectionCount() const;

    // For tests: block until the condition holds or the time is up.
    bool waitForReaders(std::size_t count, int timeoutMs) const;
    bool waitForFeatureReports(std::size_t count, int timeoutMs) const;

private:
    struct Connection {
        int fd = -1;
        bool reading = false;
        hidsim::FrameDecoder decoder;
        // Answers waiting for their time (monotonic ms, accepted).
        std::vector<std::pair<std::int64_t, bool>> lateAnswers;
    };

    void serve();
    void accept();
    bool handleInput(Connection &connection); // false: connection ends
    void handleFrame(Connection &connection, const hidsim::Frame &frame);
    void closeConnection(std::size_t index);
    void sendLateAnswers();
    int nextLateAnswerMs() const;
    void toReaders(const Bytes &bytes);
    void wake();

    const std::string m_directory;
    const std::string m_devicePath;
    const hidsim::Identity m_identity;

    std::atomic<IdentityMode> m_identityMode{IdentityMode::Normal};
    std::atomic<bool> m_accept{true};
    std::atomic<bool> m_answer{true};
    std::atomic<bool> m_plugged{false};
    std::atomic<int> m_socketMode{-1};
    std::atomic<bool> m_acceptConnections{true};
    std::atomic<bool> m_readFromHost{true};
    std::atomic<int> m_listenDelayMs{0};
    std::atomic<int> m_answerDelayMs{0};
    bool m_listening = false; // the device's thread only, once plugged
    std::atomic<bool> m_stopping{false};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Connection> m_connections;
    std::vector<IdentityMode> m_nextIdentityModes;
    std::vector<Bytes> m_featureReports;
    FeatureHandler m_featureHandler;
    ReaderHandler m_readerHandler;

    int m_listenFd = -1;
    int m_wakeFd = -1;
    std::thread m_thread;
};

} // namespace sim
