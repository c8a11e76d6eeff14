// The firmware transfer as the boot loader paces it, without timers or
// widgets: the window calls the tick of each timer and hands over each status
// reply; this unit decides what is sent, when a phase moves on and when it
// has waited too long, and tells the window through TransferEffects.
//
// The base asks for the image 25 frames at a time: after the upgrade request
// it answers 'U', and the DSP image goes out after each 'V' (one frame per 2 ms
// tick), closed by the DSP end frame; the 'V' that answers the end frame
// switches to the ARM image, which goes out after each 'T', closed by the ARM
// end frame.
#pragma once

#include "protocol/commandframes.h"
#include "protocol/updaterframes.h"
#include "updater/firmware/firmwarefile.h"

#include <cstdint>

namespace firmware {

constexpr int SenderIntervalMs = 2;
constexpr int UpgradeWaitIntervalMs = 1000;
// Sender ticks without a sending tick before a phase gives up (nominally 5 s).
constexpr std::uint16_t StallTicks = 2500;
// Ticks of the upgrade wait before the request counts as unanswered (10 s).
constexpr std::uint8_t UpgradeWaitTicks = 10;
// Frames the base takes before it asks for more.
constexpr int BatchFrames = 25;

enum class TransferTimer { Dsp, Arm, Upgrade };

// The number is what the user sees ("Error 1", ...); there is no Error 3.
enum class TransferError {
    NoFirmware = 0,        // a 'U' arrived while no usable firmware was loaded
    UpgradeUnanswered = 1, // no 'U' within 10 s of the upgrade request
    DspStalled = 2,        // the DSP phase waited too long, or the base reported a fault
    EndUnanswered = 4,     // an end frame went unanswered
    ArmStalled = 5,        // the ARM phase waited too long, or the base reported a fault
};

class TransferEffects
{
public:
    virtual ~TransferEffects() = default;
    // The handshakes of the two phases. True when the base took the frame.
    virtual bool sendHandshake(const protocol::CommandFrame &frame) = 0;
    // Data frames and end frames, sent by the 2 ms ticks. True when the base
    // took the frame.
    virtual bool sendPacedFrame(const protocol::CommandFrame &frame) = 0;
    // The file offset of the data frame just sent.
    virtual void setProgress(std::size_t offset) = 0;
    virtual void setTimerRunning(TransferTimer timer, bool running) = 0;
    // The ARM end frame is out: the file has been sent whole.
    virtual void endFrameSent() = 0;
    // The base answered the ARM end frame.
    virtual void transferComplete() = 0;
    // Called last in any step, after the state is settled and the timer
    // stopped: the window may show a modal box, during which ticks and
    // replies keep arriving.
    virtual void showError(TransferError error) = 0;
};

// Counters and flags of one transfer.
struct TransferState {
    std::int32_t dspEndOffset = 0;   // DSP length + 16: where the ARM image starts
    std::int32_t armImageLength = 0; // the header's ARM length field
    std::uint16_t chunkSize = ChunkSize;
    std::int32_t dspFrameCount = 0;
    std::int32_t armFrameCount = 0;
    std::uint16_t dspTickCount = 0; // ticks since the last sending tick
    std::uint16_t armTickCount = 0;
    std::uint8_t upgradeWaitCount = 0;
    bool transferActive = false; // set by 'U'; the senders idle while clear
    bool dspReady = false;       // the base asked for the next DSP batch
    bool armReady = false;       // the base asked for the next ARM batch
    bool dspEndSent = false;     // the DSP end frame is out and not yet answered
    bool armDone = false;        // the ARM end frame is out
    bool errorReplySeen = false; // the base reported a fault ('Y')
    bool dspHandshakeSent = false;
    bool complete = false; // the base answered the ARM end frame
};

class FirmwareTransfer
{
public:
    explicit FirmwareTransfer(TransferEffects &effects);

    // Makes `file` the firmware to send. An unusable file is not kept, and
    // the transfer then has no firmware at all. Returns the file's layout.
    FirmwareLayout load(Bytes file);
    bool hasFirmware() const { return m_layout.usable(); }
    const Bytes &firmwareData() const { return m_file; }
    const FirmwareLayout &layout() const { return m_layout; }

    // Back to the state before the first upgrade request, firmware kept and
    // the timers stopped: a new Start never continues an earlier transfer.
    void reset();

    // One tick of each timer. The senders return -1 when inactive or after
    // a time-out, else 0.
    int dspTick();
    int armTick();
    void upgradeWaitTick();

    // A status reply of the base (version replies are not the transfer's).
    void onReply(protocol::UpdaterReply reply);

    const TransferState &state() const { return m_state; }

private:
    void dspStalled();
    void armStalled();

    TransferEffects &m_effects;
    Bytes m_file;
    FirmwareLayout m_layout;
    TransferState m_state;
};

} // namespace firmware
