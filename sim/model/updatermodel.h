// The wheel base's boot loader as the updater meets it (product 0x0524): it
// tells its firmware version, takes an upgrade and paces the two images with
// its status replies, and keeps what it received so that tests can compare it
// with the file. Faults can be switched on to test the updater against a base
// that misbehaves.
#pragma once

#include "sim/simdevice.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

namespace sim {

struct UpdaterFaults {
    bool acknowledgeUpgrade = true; // false: the upgrade request goes unanswered
    // After this many data frames (both images counted), the base...
    int faultAfterFrames = -1;  // ...reports a fault ('Y') and answers nothing more
    int silentAfterFrames = -1; // ...answers nothing more
    int unplugAfterFrames = -1; // ...is unplugged (see setUnplugRequest)
};

class UpdaterModel
{
public:
    explicit UpdaterModel(SimDevice &device, std::uint16_t firmwareVersion = 3106);

    void setFirmwareVersion(std::uint16_t version);
    void setFaults(const UpdaterFaults &faults);
    // A base cannot unplug itself from inside its own answer: the model asks
    // its owner to, on another thread.
    void setUnplugRequest(std::function<void()> request);

    // The feature handler of the device (runs on the device's thread).
    bool onFeatureReport(const Bytes &report);

    // What arrived since the last upgrade request.
    Bytes dspImage() const;
    Bytes armImage() const;
    std::size_t dataFrames() const;
    int upgradeRequests() const;
    int dspHandshakes() const;
    int armHandshakes() const;
    int dspEndFrames() const;
    int armEndFrames() const;
    // Data frames that arrived in the other phase than their kind (a DSP
    // frame after the ARM handshake, ...): a healthy host sends none.
    int misplacedFrames() const;

private:
    enum class Phase { Idle, Upgrade, Dsp, Arm, Done };

    void reply(std::uint8_t block, std::uint8_t status);
    // Counts a data frame against the faults; false when the base stays silent.
    bool countDataFrame();

    SimDevice &m_device;
    mutable std::mutex m_mutex;
    std::uint16_t m_version;
    UpdaterFaults m_faults;
    std::function<void()> m_unplugRequest;

    Phase m_phase = Phase::Idle;
    bool m_silent = false;
    Bytes m_dspImage;
    Bytes m_armImage;
    std::size_t m_dataFrames = 0;
    std::size_t m_dspFrames = 0;
    std::size_t m_armFrames = 0;
    int m_upgradeRequests = 0;
    int m_dspHandshakes = 0;
    int m_armHandshakes = 0;
    int m_dspEndFrames = 0;
    int m_armEndFrames = 0;
    int m_misplacedFrames = 0;
};

} // namespace sim
