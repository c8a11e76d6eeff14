// The firmware file: a 16-byte header, the DSP image, then the ARM image.
//
//   offset 0   DSP image length, unsigned 32-bit big-endian
//   offset 4   (not read)
//   offset 8   ARM image length, unsigned 32-bit big-endian; informative only,
//              the ARM image is whatever follows the DSP image
//   offset 12  (not read)
//   offset 16  DSP image, then the ARM image to the end of the file
//
// Both images travel in whole 8-byte chunks, so a file is usable only when
// each image is a non-empty whole number of chunks: anything else would either
// drop the image's last bytes or send bytes that are not in the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace firmware {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t HeaderLength = 16;
constexpr std::size_t ChunkSize = 8;
// Far beyond any image of the base; bounds what is read into memory and keeps
// every offset within the 32-bit numbers the transfer counts in.
constexpr std::size_t MaximumFileSize = 16 * 1024 * 1024;

enum class FileProblem {
    None,
    Empty,
    ShortHeader, // fewer than 16 bytes
    TooLarge,
    NoDspImage,  // DSP length 0
    DspPastEnd,  // the DSP length runs past the end of the file
    DspNotWhole, // DSP length not a multiple of 8
    NoArmImage,  // nothing after the DSP image
    ArmNotWhole, // ARM image not a multiple of 8
};

struct FirmwareLayout {
    FileProblem problem = FileProblem::Empty;
    std::size_t fileSize = 0;
    std::uint32_t dspLength = 0;      // header bytes 0-3
    std::uint32_t armLengthField = 0; // header bytes 8-11

    bool usable() const { return problem == FileProblem::None; }
    // The file offset where the ARM image starts.
    std::size_t dspEndOffset() const { return HeaderLength + dspLength; }
    std::size_t armLength() const { return fileSize - dspEndOffset(); }
};

FirmwareLayout inspectFirmware(const std::uint8_t *data, std::size_t size);
inline FirmwareLayout inspectFirmware(const Bytes &file)
{
    return inspectFirmware(file.data(), file.size());
}

// A file of the two images with a correct header (for the simulated base's
// users: tests, benchmarks, a person trying the updater).
Bytes buildFirmwareFile(const Bytes &dspImage, const Bytes &armImage);

} // namespace firmware
