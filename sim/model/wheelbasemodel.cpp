/*
 * Simulates the wheel base's parameter and status side and its input streams. onFeatureReport
 * dispatches each parameter report by the block code in byte 1 to a handler in m_handlers. The
 * built-in handlers decode the machine, game and mode blocks into m_parameters and answer
 * read/save requests, and setCommandHandler can add or replace handlers. Every outgoing input
 * report passes through sendReport, where an optional filler may edit it. m_mutex guards
 * parameters, status, handlers and filler; m_streamMutex and m_streamWake pace and stop the thread
 * that streams joystick and status reports.
 */
#include "sim/model/wheelbasemodel.h"

#include "protocol/commandframes.h"
#include "protocol/devicestatus.h"

#include <chrono>
#include <cmath>

namespace sim {
namespace {

constexpr double Pi = 3.14159265358979323846;

// Turns the raw command bytes into a fixed-size report, so handlers can read fixed byte offsets.
protocol::InputReport commandAsReport(const Bytes &command)
{
    return protocol::toInputReport(command.data(), command.size());
}

// 0 at rest, 1 fully pressed, and back, once per period.
double press(double seconds, double period)
{
    // A cosine ramp. With a period of 4 s: t = 0 gives 0, t = 1 gives (1 - cos(pi/2))/2 = 0.5, t =
    // 2 gives 1, and t = 4 gives 0 again.
    return (1.0 - std::cos(2.0 * Pi * seconds / period)) / 2.0;
}

} // namespace

bool WheelBaseParameters::operator==(const WheelBaseParameters &o) const
{
    const auto &a = machine;
    const auto &b = o.machine;
    // The machine block is compared field by field, and its command byte is left out of the
    // comparison.
    return a.steeringAngle == b.steeringAngle && a.forceFeedback == b.forceFeedback && a.filter == b.filter
           && a.spring == b.spring && a.damper == b.damper && a.returnSpeed == b.returnSpeed
           && a.friction == b.friction && gameGains == o.gameGains && mode == o.mode && axes == o.axes;
}

WheelBaseParameters factoryParameters()
{
    WheelBaseParameters p;
    p.machine.steeringAngle = 900;
    p.machine.forceFeedback = 1;
    p.machine.filter = 1;
    p.machine.spring = 50;
    p.machine.damper = 30;
    p.machine.returnSpeed = 10;
    p.machine.friction = 40;
    p.gameGains = {100, 150, 99, 189, 100, 200};
    p.mode = {2, 0};
    p.axes.fill({false, 0, protocol::AxisMaximum});
    return p;
}

protocol::DeviceStatus factoryStatus()
{
    // Every game effect in use, so all of the tuner's game rows can be tried.
    return {0x003F, protocol::StatusNormal, 5012, 24};
}

protocol::JoystickState joystickMotionAt(double seconds)
{
    protocol::JoystickState s;
    // The wheel swings from 0 to twice WheelCentre and back every 8 s: it is at the centre at t =
    // 0 and at the top at t = 2.
    s.wheelPosition = static_cast<std::uint16_t>(
        std::lround(protocol::WheelCentre * (1.0 + std::sin(2.0 * Pi * seconds / 8.0))));
    // Each axis has its own period, so the axes move out of step with one another.
    const double periods[protocol::AxisCount] = {3.0, 4.0, 5.0, 6.0, 7.0, 9.0};
    for (std::size_t i = 0; i < s.axes.size(); ++i)
        s.axes[i] =
            static_cast<std::uint16_t>(std::lround(protocol::AxisMaximum * press(seconds, periods[i])));
    // Moves to the next button every quarter second, counted from 1. For example, t = 2.6 gives
    // steps = 10 and button (10 mod ButtonCount) + 1. The double modulo keeps the index from going
    // negative. Because s starts fresh, exactly one button is pressed.
    const auto steps = static_cast<long long>(std::floor(seconds * 4.0));
    protocol::setButton(s,
                        static_cast<int>(((steps % protocol::ButtonCount) + protocol::ButtonCount)
                                         % protocol::ButtonCount)
                            + 1,
                        true);
    return s;
}

WheelBaseModel::WheelBaseModel(SimDevice &device)
    : m_device(device)
    , m_parameters(factoryParameters())
    , m_stored(factoryParameters())
    , m_status(factoryStatus())
{
    m_handlers[protocol::MachineBlock] = [this](const Bytes &command) {
        protocol::MachineValues values = protocol::decodeMachineReport(commandAsReport(command));
        std::lock_guard<std::mutex> lock(m_mutex);
        // A centre request is counted, then its command byte is cleared, so the stored machine
        // values never carry it into later reports.
        if (values.command == protocol::CentreWheelCommand)
            ++m_centreRequests;
        values.command = 0;
        m_parameters.machine = values;
        return true;
    };
    m_handlers[protocol::GameBlock] = [this](const Bytes &command) {
        const auto gains = protocol::decodeGameReport(commandAsReport(command));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_parameters.gameGains = gains;
        return true;
    };
    m_handlers[protocol::ModeBlock] = [this](const Bytes &command) {
        // The command carries one byte per index; bytes 3 and 5 are zero.
        const protocol::InputReport r = commandAsReport(command);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_parameters.mode = {r[2], r[4]};
        return true;
    };
    m_handlers[protocol::ReadSaveBlock] = [this](const Bytes &command) { return onReadSaveRequest(command); };
    // Registered after the handler table is filled, so any report that arrives finds the built-in
    // blocks in place.
    m_device.setFeatureHandler([this](const Bytes &report) { return onFeatureReport(report); });
}

WheelBaseModel::~WheelBaseModel()
{
    // The stream thread is joined before the device handler is removed, because that thread sends
    // through m_device and this model.
    stopStreaming();
    m_device.setFeatureHandler(nullptr);
}

bool WheelBaseModel::onFeatureReport(const Bytes &report)
{
    // A real base takes any report up to its feature length; it only acts on
    // the ones it knows.
    if (report.empty() || report.size() > m_device.identity().featureReportLength)
        return false;
    // A report that is not a parameter report, or that holds only its ID, is accepted and ignored.
    if (report[0] != protocol::ParameterReportId || report.size() < 2)
        return true;
    // The handler is copied under m_mutex and called without it. Handlers lock m_mutex themselves,
    // and setCommandHandler may replace the entry while a call is running.
    const CommandHandler handler = commandHandler(report[1]);
    return handler ? handler(report) : true;
}

void WheelBaseModel::setCommandHandler(std::uint8_t blockCode, CommandHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers[blockCode] = std::move(handler);
}

WheelBaseModel::CommandHandler WheelBaseModel::commandHandler(std::uint8_t blockCode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_handlers.find(blockCode);
    return found == m_handlers.end() ? CommandHandler() : found->second;
}

bool WheelBaseModel::onReadSaveRequest(const Bytes &command)
{
    const protocol::InputReport r = commandAsReport(command);
    // Both in one request: the answer shows what was just stored.
    if (r[3] == protocol::SaveParametersRequest) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stored = m_parameters;
    }
    // Byte 2 asks for the reports and byte 3 asks for a save; either can come alone.
    if (r[2] == 1)
        sendParameterReports();
    return true;
}

WheelBaseParameters WheelBaseModel::parameters() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_parameters;
}

void WheelBaseModel::setParameters(const WheelBaseParameters &parameters)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_parameters = parameters;
}

WheelBaseParameters WheelBaseModel::storedParameters() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stored;
}

void WheelBaseModel::powerCycle()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Unsaved changes are lost: the base comes back with the last stored set.
    m_parameters = m_stored;
}

int WheelBaseModel::centreRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_centreRequests;
}

protocol::DeviceStatus WheelBaseModel::status() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

void WheelBaseModel::setStatus(const protocol::DeviceStatus &status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status = status;
}

void WheelBaseModel::setStatusCode(std::uint16_t code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status.statusCode = code;
}

void WheelBaseModel::setEffectFlags(std::uint16_t flags)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status.effectFlags = flags;
}

void WheelBaseModel::setFirmwareVersion(std::uint16_t version)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status.firmwareVersion = version;
}

void WheelBaseModel::setVoltage(std::uint16_t volts)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status.voltage = volts;
}

void WheelBaseModel::sendParameterReports()
{
    // One snapshot taken under the lock feeds the whole burst, so every report shows the same
    // parameter set. The order is machine, game, mode, each axis, then status.
    const WheelBaseParameters p = parameters();
    sendReport(protocol::toInputReport(protocol::machineReport(p.machine)));
    sendReport(protocol::toInputReport(protocol::gameReport(p.gameGains)));
    sendReport(protocol::encodeModeReport(p.mode));
    for (int axis = 0; axis < protocol::AxisCount; ++axis)
        sendReport(protocol::encodeAxisReport(axis, p.axes[static_cast<std::size_t>(axis)]));
    sendStatusReport();
}

void WheelBaseModel::sendStatusReport()
{
    sendReport(protocol::encodeStatusReport(status()));
}

void WheelBaseModel::setReportFiller(ReportFiller filler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reportFiller = std::move(filler);
}

void WheelBaseModel::sendReport(const protocol::InputReport &report)
{
    // The filler is copied under the lock and run outside it, so a filler can take its own locks
    // without holding m_mutex.
    ReportFiller filler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        filler = m_reportFiller;
    }
    // The filler edits a copy; the caller's report stays as it was.
    protocol::InputReport filled = report;
    if (filler)
        filler(filled);
    m_device.sendInputReport(Bytes(filled.begin(), filled.end()));
}

void WheelBaseModel::startStreaming(int joystickRate, int statusRate)
{
    // A new call replaces any running stream. If both rates are zero or below, streaming stays
    // stopped.
    stopStreaming();
    if (joystickRate <= 0 && statusRate <= 0)
        return;
    // stopStreaming leaves this flag true, so it must be reset before the new thread starts.
    m_streamStop = false;
    m_streamThread = std::thread(&WheelBaseModel::stream, this, joystickRate, statusRate);
}

void WheelBaseModel::stopStreaming()
{
    if (!m_streamThread.joinable())
        return;
    {
        // Setting the flag under m_streamMutex means the thread cannot miss it between checking
        // its predicate and starting to wait.
        std::lock_guard<std::mutex> lock(m_streamMutex);
        m_streamStop = true;
    }
    m_streamWake.notify_all();
    m_streamThread.join();
}

void WheelBaseModel::stream(int joystickRate, int statusRate)
{
    using Clock = std::chrono::steady_clock;
    using std::chrono::nanoseconds;
    // At 250 reports per second the period is 4,000,000 ns, or 4 ms. A rate of 0 gives 0, but that
    // stream is never sent.
    const auto periodOf = [](int rate) { return nanoseconds(rate > 0 ? 1000000000LL / rate : 0); };
    const nanoseconds joystickPeriod = periodOf(joystickRate);
    const nanoseconds statusPeriod = periodOf(statusRate);
    // A stream that fell this far behind (a stopped process, a loaded
    // machine) picks up from now instead of sending the backlog in a burst.
    const nanoseconds maxLag = std::chrono::milliseconds(100);

    const Clock::time_point start = Clock::now();
    Clock::time_point nextJoystick = start;
    Clock::time_point nextStatus = start;
    std::unique_lock<std::mutex> lock(m_streamMutex);
    while (!m_streamStop) {
        // The lock is released while reports are sent, so stopStreaming is not held up by sending.
        lock.unlock();
        const Clock::time_point now = Clock::now();
        if (joystickRate > 0 && now >= nextJoystick) {
            const double seconds = std::chrono::duration<double>(now - start).count();
            sendReport(protocol::encodeJoystickReport(joystickMotionAt(seconds)));
            ++m_joystickSent;
            // The schedule advances by the period, not from now, so the average rate holds. After
            // a 300 ms stall at 250 Hz, the lag check restarts the schedule from now instead of
            // sending 75 reports back to back.
            nextJoystick += joystickPeriod;
            if (now - nextJoystick > maxLag)
                nextJoystick = now + joystickPeriod;
        }
        if (statusRate > 0 && now >= nextStatus) {
            sendStatusReport();
            nextStatus += statusPeriod;
            if (now - nextStatus > maxLag)
                nextStatus = now + statusPeriod;
        }
        // Wakes at the earliest due report. At least one rate is positive here, so wakeAt never
        // stays at max.
        Clock::time_point wakeAt = Clock::time_point::max();
        if (joystickRate > 0)
            wakeAt = std::min(wakeAt, nextJoystick);
        if (statusRate > 0)
            wakeAt = std::min(wakeAt, nextStatus);
        lock.lock();
        // The predicate ends the wait at once on stop and makes a spurious wakeup re-check the
        // flag.
        m_streamWake.wait_until(lock, wakeAt, [this] { return m_streamStop; });
    }
}

} // namespace sim
