#include "updater/firmware/transfer.h"

#include <utility>

namespace firmware {

FirmwareTransfer::FirmwareTransfer(TransferEffects &effects)
    : m_effects(effects)
{
}

FirmwareLayout FirmwareTransfer::load(Bytes file)
{
    const FirmwareLayout layout = inspectFirmware(file);
    if (layout.usable()) {
        m_file = std::move(file);
        m_layout = layout;
    } else {
        m_file.clear();
        m_layout = FirmwareLayout();
    }
    m_state.dspEndOffset = static_cast<std::int32_t>(m_layout.dspEndOffset());
    m_state.armImageLength = static_cast<std::int32_t>(m_layout.armLengthField);
    return layout;
}

void FirmwareTransfer::reset()
{
    for (TransferTimer timer : {TransferTimer::Dsp, TransferTimer::Arm, TransferTimer::Upgrade})
        m_effects.setTimerRunning(timer, false);
    TransferState fresh;
    fresh.dspEndOffset = m_state.dspEndOffset;
    fresh.armImageLength = m_state.armImageLength;
    m_state = fresh;
}

int FirmwareTransfer::dspTick()
{
    TransferState &s = m_state;
    if (!s.transferActive)
        return -1;
    if (++s.dspTickCount == StallTicks) {
        dspStalled();
        return -1;
    }
    if (!s.dspReady)
        return 0;
    s.dspTickCount = 0;

    const std::size_t offset = std::size_t(s.dspFrameCount) * s.chunkSize + HeaderLength;
    // Never past the DSP image: its last chunk ends exactly at dspEndOffset.
    if (offset + s.chunkSize > std::size_t(s.dspEndOffset) || !hasFirmware())
        return 0;
    if (!m_effects.sendPacedFrame(protocol::dspDataFrame(m_file.data() + offset))) {
        // A frame the base did not take is not counted: sending on would
        // leave a hole in the image. The phase waits, and ends with its
        // time-out unless the base asks again.
        s.dspReady = false;
        return 0;
    }
    m_effects.setProgress(offset);
    if (s.dspFrameCount == s.dspEndOffset / s.chunkSize - 3) {
        // Last chunk of the DSP image: the end frame goes out in the same tick.
        m_effects.sendPacedFrame(protocol::dspEndFrame());
        s.dspEndSent = true;
        s.dspReady = false;
    }
    if (++s.dspFrameCount % BatchFrames == 0)
        s.dspReady = false;
    return 0;
}

void FirmwareTransfer::dspStalled()
{
    TransferState &s = m_state;
    if (s.dspEndSent && !s.errorReplySeen) {
        s.dspEndSent = false;
        m_effects.setTimerRunning(TransferTimer::Dsp, false);
        m_effects.showError(TransferError::EndUnanswered);
    } else {
        s.dspTickCount = 0;
        s.transferActive = false;
        // Inactive, every tick would return at once; only a new 'U' restarts it.
        m_effects.setTimerRunning(TransferTimer::Dsp, false);
        m_effects.showError(TransferError::DspStalled);
    }
}

int FirmwareTransfer::armTick()
{
    TransferState &s = m_state;
    if (!s.transferActive)
        return -1;
    if (++s.armTickCount == StallTicks && !s.armReady) {
        armStalled();
        return -1;
    }
    if (!s.armReady)
        return 0;
    s.armTickCount = 0;

    if (s.armDone) {
        // The base answered the end frame: the update is complete.
        s.complete = true;
        m_effects.setTimerRunning(TransferTimer::Arm, false);
        m_effects.transferComplete();
        return 0;
    }
    const std::size_t offset = std::size_t(s.armFrameCount) * s.chunkSize + std::size_t(s.dspEndOffset);
    // Never past the end of the file.
    if (offset + s.chunkSize > m_file.size() || !hasFirmware())
        return 0;
    if (!m_effects.sendPacedFrame(protocol::armDataFrame(m_file.data() + offset))) {
        s.armReady = false; // not counted, as in the DSP phase
        return 0;
    }
    m_effects.setProgress(offset);
    if (s.armFrameCount == std::int32_t((m_file.size() - std::size_t(s.dspEndOffset)) / s.chunkSize) - 1) {
        m_effects.sendPacedFrame(protocol::armEndFrame());
        s.armDone = true;
        s.armReady = false;
        m_effects.endFrameSent();
    }
    if (++s.armFrameCount % BatchFrames == 0)
        s.armReady = false;
    return 0;
}

void FirmwareTransfer::armStalled()
{
    TransferState &s = m_state;
    m_effects.setTimerRunning(TransferTimer::Arm, false);
    if (!s.armDone || s.errorReplySeen) {
        s.transferActive = false;
        m_effects.showError(TransferError::ArmStalled);
    } else {
        m_effects.showError(TransferError::EndUnanswered);
    }
}

void FirmwareTransfer::upgradeWaitTick()
{
    TransferState &s = m_state;
    if (++s.upgradeWaitCount < UpgradeWaitTicks)
        return;
    s.upgradeWaitCount = 0;
    m_effects.setTimerRunning(TransferTimer::Upgrade, false);
    m_effects.showError(TransferError::UpgradeUnanswered);
}

void FirmwareTransfer::onReply(protocol::UpdaterReply reply)
{
    TransferState &s = m_state;
    switch (reply) {
    case protocol::UpdaterReply::UpgradeAcknowledged:
        if (!hasFirmware()) {
            // Nothing to send: do not start a transfer that would read
            // firmware that is not there.
            m_effects.showError(TransferError::NoFirmware);
            return;
        }
        s.transferActive = true;
        m_effects.setTimerRunning(TransferTimer::Upgrade, false);
        s.upgradeWaitCount = 0;
        if (!s.dspHandshakeSent) {
            s.dspHandshakeSent = true;
            m_effects.sendHandshake(protocol::dspHandshake());
        }
        m_effects.setTimerRunning(TransferTimer::Dsp, true);
        return;
    case protocol::UpdaterReply::DspBatchRequest:
        if (s.dspEndSent) {
            // The DSP image is complete: on to the ARM image.
            m_effects.setTimerRunning(TransferTimer::Dsp, false);
            s.dspEndSent = false;
            m_effects.sendHandshake(protocol::armHandshake());
            m_effects.setTimerRunning(TransferTimer::Arm, true);
        }
        s.dspReady = true;
        return;
    case protocol::UpdaterReply::ArmBatchRequest:
        s.armReady = true;
        return;
    case protocol::UpdaterReply::TransferFault:
        s.errorReplySeen = true;
        return;
    case protocol::UpdaterReply::VersionReply:
    case protocol::UpdaterReply::Ignored:
        return;
    }
}

} // namespace firmware
