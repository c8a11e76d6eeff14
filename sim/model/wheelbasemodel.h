// The simulated wheel base as the tuner knows it: the tuning it holds and
// the copy it keeps stored, the calibration of its six axes, its status, and
// the live stream of wheel, pedals and buttons. It answers the commands that
// reach its SimDevice and sends its reports through it.
//
// Thread-safe: commands arrive on the device's thread, the stream runs on a
// thread of its own, and the owner changes the status from yet another.
#pragma once

#include "protocol/blockreports.h"
#include "protocol/joystickreport.h"
#include "sim/simdevice.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace sim {

// What the base keeps in its memory for the tuner.
struct WheelBaseParameters {
    protocol::MachineValues machine; // the command byte is not kept
    std::array<int, protocol::GameGainCount> gameGains{};
    protocol::ModeSelection mode;
    std::array<protocol::AxisCalibration, protocol::AxisCount> axes{};
    bool operator==(const WheelBaseParameters &o) const;
};

// A base fresh from the factory: the tuner's own start values, mode Normal,
// every axis switch off with the full 12-bit span.
WheelBaseParameters factoryParameters();
protocol::DeviceStatus factoryStatus();

// Where the live inputs are `seconds` after the stream started: the wheel
// sweeps from lock to lock, each pedal presses and releases at its own pace,
// and a lit button walks through all 64.
protocol::JoystickState joystickMotionAt(double seconds);

class WheelBaseModel
{
public:
    // Answers every command to `device` from now on.
    explicit WheelBaseModel(SimDevice &device);
    ~WheelBaseModel(); // stops the stream
    WheelBaseModel(const WheelBaseModel &) = delete;
    WheelBaseModel &operator=(const WheelBaseModel &) = delete;

    SimDevice &device() { return m_device; }

    // Decides one command from the host; true = accepted. Commands of report
    // ID 0x80 go to the handler of their block code.
    bool onFeatureReport(const Bytes &report);

    // Another command for the base to understand (the channel, ...): it runs
    // on the device's thread, without the model's lock held, and may send
    // reports. Replaces the handler of that code; commandHandler() gives the
    // current one so a new handler can hand on to it.
    using CommandHandler = std::function<bool(const Bytes &command)>;
    void setCommandHandler(std::uint8_t blockCode, CommandHandler handler);
    CommandHandler commandHandler(std::uint8_t blockCode) const;

    // Lets another part of the base write its own fields into every report
    // before it goes out (the channel rides in byte 2 of the third axis's
    // report). Runs on the sending thread, without the model's lock held.
    using ReportFiller = std::function<void(protocol::InputReport &report)>;
    void setReportFiller(ReportFiller filler);

    WheelBaseParameters parameters() const;
    void setParameters(const WheelBaseParameters &parameters);
    // The copy taken by the last save request (the factory values before).
    WheelBaseParameters storedParameters() const;
    // The base was off: what it holds is its stored copy again.
    void powerCycle();
    // How many centre requests came in.
    int centreRequests() const;

    protocol::DeviceStatus status() const;
    void setStatus(const protocol::DeviceStatus &status);
    void setStatusCode(std::uint16_t code);
    void setEffectFlags(std::uint16_t flags);
    void setFirmwareVersion(std::uint16_t version);
    void setVoltage(std::uint16_t volts);

    // The answer to a read request: machine, game, mode, the six axes, status.
    void sendParameterReports();
    void sendStatusReport();
    void sendReport(const protocol::InputReport &report);

    // Streams joystick reports and status reports, each at its own rate per
    // second (0 for none of that kind), paced by the clock so the rates hold
    // over time. A running stream is restarted with the new rates.
    void startStreaming(int joystickRate, int statusRate);
    void stopStreaming();
    std::uint64_t joystickReportsSent() const { return m_joystickSent; }

private:
    bool onReadSaveRequest(const Bytes &command);
    void stream(int joystickRate, int statusRate);

    SimDevice &m_device;

    mutable std::mutex m_mutex;
    WheelBaseParameters m_parameters;
    WheelBaseParameters m_stored;
    protocol::DeviceStatus m_status;
    int m_centreRequests = 0;
    std::map<std::uint8_t, CommandHandler> m_handlers;
    ReportFiller m_reportFiller;

    std::thread m_streamThread;
    std::mutex m_streamMutex;
    std::condition_variable m_streamWake;
    bool m_streamStop = false;
    std::atomic<std::uint64_t> m_joystickSent{0};
};

} // namespace sim
