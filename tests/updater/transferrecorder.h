// A stand-in for the window around firmware::FirmwareTransfer: it records
// every frame, timer change and message, tick by tick, and plays the base's
// part when asked to.
#pragma once

#include "protocol/updaterframes.h"
#include "updater/firmware/transfer.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <array>
#include <optional>

namespace testsupport {

struct SentFrame {
    int tick = -1; // the tick that sent it, -1 for a reply handler
    protocol::CommandFrame frame{};
    bool operator==(const SentFrame &o) const { return tick == o.tick && frame == o.frame; }
    protocol::UpdaterCommand command() const
    {
        return protocol::classifyUpdaterCommand(frame.data(), frame.size());
    }
};

class TransferRecorder : public firmware::TransferEffects
{
public:
    firmware::FirmwareTransfer transfer{*this};

    QList<SentFrame> frames;
    QList<std::size_t> progress;
    QList<firmware::TransferError> errors;
    std::array<bool, 3> running{}; // Dsp, Arm, Upgrade
    int endFrameSentCalls = 0;
    int completeCalls = 0;
    // The data frame (counted from 0 over the whole run) the base refuses.
    int refuseDataFrame = -1;
    int dataFramesOffered = 0;
    int currentTick = -1;
    int tickCount = 0;

    bool isRunning(firmware::TransferTimer timer) const { return running[std::size_t(timer)]; }

    // One tick of whichever sender runs (the DSP one first, as a real event
    // loop would order two due timers no differently).
    void tick()
    {
        currentTick = tickCount++;
        if (isRunning(firmware::TransferTimer::Dsp))
            transfer.dspTick();
        if (isRunning(firmware::TransferTimer::Arm))
            transfer.armTick();
        currentTick = -1;
    }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            tick();
    }
    void reply(protocol::UpdaterReply reply) { transfer.onReply(reply); }

    QList<SentFrame> framesOf(protocol::UpdaterCommand command) const
    {
        QList<SentFrame> found;
        for (const SentFrame &f : frames) {
            if (f.command() == command)
                found << f;
        }
        return found;
    }

private:
    bool record(const protocol::CommandFrame &frame, bool data)
    {
        if (data && dataFramesOffered++ == refuseDataFrame)
            return false;
        frames << SentFrame{currentTick, frame};
        return true;
    }
    bool sendHandshake(const protocol::CommandFrame &frame) override { return record(frame, false); }
    bool sendPacedFrame(const protocol::CommandFrame &frame) override
    {
        const auto kind = protocol::classifyUpdaterCommand(frame.data(), frame.size());
        return record(frame,
                      kind == protocol::UpdaterCommand::DspData || kind == protocol::UpdaterCommand::ArmData);
    }
    void setProgress(std::size_t offset) override { progress << offset; }
    void setTimerRunning(firmware::TransferTimer timer, bool on) override
    {
        running[std::size_t(timer)] = on;
    }
    void endFrameSent() override { ++endFrameSentCalls; }
    void transferComplete() override { ++completeCalls; }
    void showError(firmware::TransferError error) override { errors << error; }
};

// An image whose every 8-byte chunk is unlike any other (its image's seed
// and its own number), so a misplaced or repeated chunk shows.
inline firmware::Bytes patternImage(std::size_t length, std::uint8_t seed)
{
    firmware::Bytes image(length);
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t chunk = i / 8;
        const std::uint8_t parts[8] = {seed,
                                       std::uint8_t(chunk >> 16),
                                       std::uint8_t(chunk >> 8),
                                       std::uint8_t(chunk),
                                       std::uint8_t(~chunk),
                                       std::uint8_t(0xA5 ^ seed),
                                       std::uint8_t(i * 7),
                                       std::uint8_t(0x5A)};
        image[i] = parts[i % 8];
    }
    return image;
}

} // namespace testsupport
