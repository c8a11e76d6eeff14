/*
 * Checks and builds the firmware file described in the header: inspectFirmware reads the two
 * length fields and reports the first rule the file breaks, and buildFirmwareFile writes a header
 * that inspectFirmware reads back the same way.
 */
#include "updater/firmware/firmwarefile.h"

namespace firmware {

namespace {

std::uint32_t bigEndian32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8
           | std::uint32_t(p[3]);
}

void putBigEndian32(std::uint8_t *p, std::size_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

} // namespace

FirmwareLayout inspectFirmware(const std::uint8_t *data, std::size_t size)
{
    FirmwareLayout layout;
    layout.fileSize = size;
    if (size == 0) {
        layout.problem = FileProblem::Empty;
        return layout;
    }
    if (size < HeaderLength) {
        layout.problem = FileProblem::ShortHeader;
        return layout;
    }
    if (size > MaximumFileSize) {
        layout.problem = FileProblem::TooLarge;
        return layout;
    }
    layout.dspLength = bigEndian32(data);
    layout.armLengthField = bigEndian32(data + 8);
    // The checks run in this order so that armLength(), which is fileSize minus dspEndOffset, is
    // only taken once the DSP image is known to fit; for an 80-byte file with DSP length 24, the
    // ARM image is 80 - 40 = 40 bytes, five whole chunks.
    if (layout.dspLength == 0)
        layout.problem = FileProblem::NoDspImage;
    else if (layout.dspLength > size - HeaderLength)
        layout.problem = FileProblem::DspPastEnd;
    else if (layout.dspLength % ChunkSize != 0)
        layout.problem = FileProblem::DspNotWhole;
    else if (layout.armLength() == 0)
        layout.problem = FileProblem::NoArmImage;
    else if (layout.armLength() % ChunkSize != 0)
        layout.problem = FileProblem::ArmNotWhole;
    else
        layout.problem = FileProblem::None;
    return layout;
}

Bytes buildFirmwareFile(const Bytes &dspImage, const Bytes &armImage)
{
    Bytes file(HeaderLength, 0);
    putBigEndian32(file.data(), dspImage.size());
    putBigEndian32(file.data() + 8, armImage.size());
    file.insert(file.end(), dspImage.begin(), dspImage.end());
    file.insert(file.end(), armImage.begin(), armImage.end());
    return file;
}

} // namespace firmware
