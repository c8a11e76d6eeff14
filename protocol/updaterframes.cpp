/*
 * Builds the firmware-update frames and recognises them on both ends. Control frames are fixed,
 * with a block code and two set bytes. Data frames carry eight image bytes after the block code.
 * On the boot loader's side, the control frames are recognised by exact comparison with the same
 * builders, and data frames by block code alone. On the updater's side, replies are sorted by
 * block code and the status character in byte 2. Version replies reuse the status report layout,
 * so the version sits where decodeStatusReport reads it.
 */
#include "protocol/updaterframes.h"

#include "protocol/blockreports.h"

#include <algorithm>

namespace protocol {

namespace {

CommandFrame frame(std::uint8_t block, std::uint8_t b2, std::uint8_t b3)
{
    CommandFrame f{};
    f[0] = ParameterReportId;
    f[1] = block;
    f[2] = b2;
    f[3] = b3;
    return f;
}

CommandFrame dataFrame(std::uint8_t block, const std::uint8_t *chunk)
{
    CommandFrame f{};
    f[0] = ParameterReportId;
    f[1] = block;
    // The chunk must hold eight bytes; they fill bytes 2 to 9, and byte 10 stays zero.
    std::copy(chunk, chunk + FirmwareChunkSize, f.begin() + FirmwareChunkOffset);
    return f;
}

} // namespace

CommandFrame versionRequest()
{
    // Byte for byte the same frame as channelReadRequest: 0x80 0x03 0x01 then zeros.
    return frame(VersionRequestBlock, 0x01, 0x00);
}

CommandFrame upgradeRequest()
{
    return frame(UpgradeControlBlock, 0x54, 0x02);
}

CommandFrame dspHandshake()
{
    return frame(UpgradeControlBlock, 0x23, 0x01);
}

CommandFrame dspEndFrame()
{
    return frame(UpgradeControlBlock, 0x21, 0x03);
}

CommandFrame armHandshake()
{
    return frame(ArmControlBlock, 0x25, 0x01);
}

CommandFrame armEndFrame()
{
    return frame(ArmControlBlock, 0x01, 0x03);
}

CommandFrame dspDataFrame(const std::uint8_t *chunk)
{
    return dataFrame(DspDataBlock, chunk);
}

CommandFrame armDataFrame(const std::uint8_t *chunk)
{
    return dataFrame(ArmDataBlock, chunk);
}

UpdaterCommand classifyUpdaterCommand(const std::uint8_t *bytes, std::size_t length)
{
    // Frames shorter than 11 bytes are unknown, and bytes past the eleventh are ignored.
    if (length < CommandLength || bytes[0] != ParameterReportId)
        return UpdaterCommand::Unknown;
    switch (bytes[1]) {
    // Data frames match on the block code alone, whatever payload they carry.
    case DspDataBlock:
        return UpdaterCommand::DspData;
    case ArmDataBlock:
        return UpdaterCommand::ArmData;
    default:
        break;
    }
    CommandFrame f{};
    // All 11 bytes take part in the comparison, so a control frame with any stray non-zero payload
    // byte is Unknown.
    std::copy(bytes, bytes + CommandLength, f.begin());
    const std::pair<CommandFrame, UpdaterCommand> controls[] = {
        {versionRequest(), UpdaterCommand::VersionRequest},
        {upgradeRequest(), UpdaterCommand::UpgradeRequest},
        {dspHandshake(), UpdaterCommand::DspHandshake},
        {dspEndFrame(), UpdaterCommand::DspEnd},
        {armHandshake(), UpdaterCommand::ArmHandshake},
        {armEndFrame(), UpdaterCommand::ArmEnd},
    };
    for (const auto &[control, command] : controls) {
        if (f == control)
            return command;
    }
    return UpdaterCommand::Unknown;
}

UpdaterReply classifyUpdaterReply(const InputReport &report)
{
    if (report[0] != ParameterReportId)
        return UpdaterReply::Ignored;
    const std::uint8_t block = report[1];
    const std::uint8_t status = report[2];
    // Any 0x0A report counts as a version reply, whatever byte 2 holds.
    if (block == StatusBlock)
        return UpdaterReply::VersionReply;
    if (block == UpgradeControlBlock) {
        switch (status) {
        case UpgradeAcknowledged:
            return UpdaterReply::UpgradeAcknowledged;
        case DspBatchRequest:
            return UpdaterReply::DspBatchRequest;
        case ArmBatchRequest:
            return UpdaterReply::ArmBatchRequest;
        case TransferFault:
            return UpdaterReply::TransferFault;
        default:
            return UpdaterReply::Ignored;
        }
    }
    // On block 0x0F only 'T' means something; every other status is ignored.
    if (block == ArmControlBlock && status == ArmBatchRequest)
        return UpdaterReply::ArmBatchRequest;
    return UpdaterReply::Ignored;
}

std::uint16_t replyFirmwareVersion(const InputReport &report)
{
    // The version is bytes 6 and 7, low byte first.
    return decodeStatusReport(report).firmwareVersion;
}

InputReport updaterStatusReply(std::uint8_t block, std::uint8_t status)
{
    InputReport r{};
    r[0] = ParameterReportId;
    r[1] = block;
    // Bytes 3 to 19 stay zero.
    r[2] = status;
    return r;
}

InputReport updaterVersionReply(std::uint16_t version)
{
    DeviceStatus status;
    status.firmwareVersion = version;
    // Flags, status code and voltage are sent as zero.
    return encodeStatusReport(status);
}

} // namespace protocol
