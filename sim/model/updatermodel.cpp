/*
 * Plays the boot loader's side of a firmware upgrade over feature reports. onFeatureReport
 * classifies each report under m_mutex and moves the phase from Upgrade through Dsp and Arm to
 * Done. It appends each data frame's chunk to the DSP or ARM image and answers with status reports
 * that pace the host batch by batch. countDataFrame applies the configured faults, and once
 * m_silent is set, reply() drops every answer. The getters copy state under the same mutex for
 * tests to inspect.
 */
#include "sim/model/updatermodel.h"

#include "protocol/updaterframes.h"

namespace sim {

namespace {
// The base asks for the next frames after every 25th.
constexpr std::size_t BatchFrames = 25;
} // namespace

UpdaterModel::UpdaterModel(SimDevice &device, std::uint16_t firmwareVersion)
    : m_device(device)
    , m_version(firmwareVersion)
{
}

void UpdaterModel::setFirmwareVersion(std::uint16_t version)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_version = version;
}

void UpdaterModel::setFaults(const UpdaterFaults &faults)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults = faults;
}

void UpdaterModel::setUnplugRequest(std::function<void()> request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unplugRequest = std::move(request);
}

void UpdaterModel::reply(std::uint8_t block, std::uint8_t status)
{
    // Every status answer passes through here, so silence covers all of them.
    if (m_silent)
        return;
    const protocol::InputReport report = protocol::updaterStatusReply(block, status);
    m_device.sendInputReport(Bytes(report.begin(), report.end()));
}

bool UpdaterModel::countDataFrame()
{
    // A limit of -1, the default, never matches. Any other limit fires only on the frame whose
    // running count equals it. With faultAfterFrames = 3, the third data frame draws TransferFault
    // and then silence.
    const auto reached = [this](int limit) { return limit >= 0 && m_dataFrames == std::size_t(limit); };
    ++m_dataFrames;
    if (reached(m_faults.faultAfterFrames)) {
        // The fault goes out before m_silent is set, so it is the last thing the host hears.
        reply(protocol::UpgradeControlBlock, protocol::TransferFault);
        m_silent = true;
    }
    if (reached(m_faults.silentAfterFrames))
        m_silent = true;
    if (reached(m_faults.unplugAfterFrames)) {
        m_silent = true;
        // This runs while onFeatureReport holds m_mutex, so the callback must hand the unplug off
        // instead of calling back into this model.
        if (m_unplugRequest)
            m_unplugRequest();
    }
    return !m_silent;
}

bool UpdaterModel::onFeatureReport(const Bytes &report)
{
    // Empty or oversized reports are rejected; every other report returns true, unknown commands
    // included.
    if (report.empty() || report.size() > m_device.identity().featureReportLength)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only DspData and ArmData read from this pointer.
    const std::uint8_t *chunk = report.data() + protocol::FirmwareChunkOffset;
    switch (protocol::classifyUpdaterCommand(report.data(), report.size())) {
    case protocol::UpdaterCommand::VersionRequest: {
        const protocol::InputReport version = protocol::updaterVersionReply(m_version);
        // Sent directly instead of through reply(), but still withheld once the base is silent.
        if (!m_silent)
            m_device.sendInputReport(Bytes(version.begin(), version.end()));
        break;
    }
    case protocol::UpdaterCommand::UpgradeRequest:
        // A new upgrade starts from nothing.
        ++m_upgradeRequests;
        m_phase = Phase::Upgrade;
        m_dspImage.clear();
        m_armImage.clear();
        m_dataFrames = m_dspFrames = m_armFrames = 0;
        if (m_faults.acknowledgeUpgrade)
            reply(protocol::UpgradeControlBlock, protocol::UpgradeAcknowledged);
        break;
    case protocol::UpdaterCommand::DspHandshake:
        ++m_dspHandshakes;
        m_phase = Phase::Dsp;
        reply(protocol::UpgradeControlBlock, protocol::DspBatchRequest);
        break;
    case protocol::UpdaterCommand::DspData:
        if (m_phase != Phase::Dsp)
            ++m_misplacedFrames;
        m_dspImage.insert(m_dspImage.end(), chunk, chunk + protocol::FirmwareChunkSize);
        // countDataFrame runs first, and && skips the increment while silent. With no faults, DSP
        // frames 25, 50 and so on each draw DspBatchRequest. The ARM image keeps its own count,
        // which starts from zero.
        if (countDataFrame() && ++m_dspFrames % BatchFrames == 0)
            reply(protocol::UpgradeControlBlock, protocol::DspBatchRequest);
        break;
    case protocol::UpdaterCommand::DspEnd:
        ++m_dspEndFrames;
        reply(protocol::UpgradeControlBlock, protocol::DspBatchRequest);
        break;
    case protocol::UpdaterCommand::ArmHandshake:
        ++m_armHandshakes;
        m_phase = Phase::Arm;
        reply(protocol::ArmControlBlock, protocol::ArmBatchRequest);
        break;
    case protocol::UpdaterCommand::ArmData:
        if (m_phase != Phase::Arm)
            ++m_misplacedFrames;
        m_armImage.insert(m_armImage.end(), chunk, chunk + protocol::FirmwareChunkSize);
        if (countDataFrame() && ++m_armFrames % BatchFrames == 0)
            reply(protocol::ArmControlBlock, protocol::ArmBatchRequest);
        break;
    case protocol::UpdaterCommand::ArmEnd:
        ++m_armEndFrames;
        // Only ArmEnd moves the phase to Done.
        m_phase = Phase::Done;
        reply(protocol::ArmControlBlock, protocol::ArmBatchRequest);
        break;
    case protocol::UpdaterCommand::Unknown:
        break;
    }
    return true;
}

Bytes UpdaterModel::dspImage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dspImage;
}

Bytes UpdaterModel::armImage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_armImage;
}

std::size_t UpdaterModel::dataFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dataFrames;
}

int UpdaterModel::upgradeRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_upgradeRequests;
}

int UpdaterModel::dspHandshakes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dspHandshakes;
}

int UpdaterModel::armHandshakes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_armHandshakes;
}

int UpdaterModel::dspEndFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dspEndFrames;
}

int UpdaterModel::armEndFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_armEndFrames;
}

int UpdaterModel::misplacedFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_misplacedFrames;
}

} // namespace sim
