// The frames of a firmware update, byte for byte: what the updater sends to
// the base's boot loader and the status replies the boot loader paces it with.
// Shared by the updater and the simulated base.
#pragma once

#include "protocol/commandframes.h"
#include "protocol/inputreport.h"

#include <cstddef>
#include <cstdint>

namespace protocol {

// Block codes of the update (byte 1).
enum UpdaterBlock : std::uint8_t {
    VersionRequestBlock = ReadSaveBlock, // answered with a StatusBlock report
    UpgradeControlBlock = 0x0C,          // upgrade request, DSP handshake and end; status replies
    DspDataBlock = 0x0D,
    ArmDataBlock = 0x0E,
    ArmControlBlock = 0x0F, // ARM handshake and end; an ARM batch request
};

// Payload bytes of one data frame: bytes 2 to 9, byte 10 stays zero.
constexpr std::size_t FirmwareChunkSize = 8;
constexpr std::size_t FirmwareChunkOffset = 2;

// Status characters of the boot loader's replies (byte 2).
enum UpdaterStatus : std::uint8_t {
    UpgradeAcknowledged = 'U',
    DspBatchRequest = 'V',
    ArmBatchRequest = 'T',
    TransferFault = 'Y',
};

CommandFrame versionRequest();
CommandFrame upgradeRequest();
CommandFrame dspHandshake();
CommandFrame dspEndFrame();
CommandFrame armHandshake();
CommandFrame armEndFrame();
// One data frame of the DSP or the ARM image; `chunk` holds exactly
// FirmwareChunkSize bytes.
CommandFrame dspDataFrame(const std::uint8_t *chunk);
CommandFrame armDataFrame(const std::uint8_t *chunk);

// What a frame from the updater is, as the boot loader sees it.
enum class UpdaterCommand {
    VersionRequest,
    UpgradeRequest,
    DspHandshake,
    DspData,
    DspEnd,
    ArmHandshake,
    ArmData,
    ArmEnd,
    Unknown,
};
UpdaterCommand classifyUpdaterCommand(const std::uint8_t *frame, std::size_t length);

// What a reply from the boot loader means to the updater.
enum class UpdaterReply {
    UpgradeAcknowledged, // 0x0C 'U'
    DspBatchRequest,     // 0x0C 'V'
    ArmBatchRequest,     // 0x0C 'T' or 0x0F 'T'
    TransferFault,       // 0x0C 'Y'
    VersionReply,        // 0x0A, version in bytes 6 (low) and 7
    Ignored,             // anything else, and every report whose byte 0 is not 0x80
};
UpdaterReply classifyUpdaterReply(const InputReport &report);

// The firmware version a version reply carries.
std::uint16_t replyFirmwareVersion(const InputReport &report);

// The boot loader's side: a status reply of `block` with `status`, and the
// version reply.
InputReport updaterStatusReply(std::uint8_t block, std::uint8_t status);
InputReport updaterVersionReply(std::uint16_t version);

} // namespace protocol
