// Frames of the simulated HID bus: u8 type, u16 little-endian length, payload.
// Pure encoding and decoding, shared by the host backend and the simulator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hidsim {

enum FrameType : std::uint8_t {
    IdentityFrame = 'I', // device -> host, first frame of every connection
    StartFrame = 'S',    // host -> device, "this connection reads"
    ReportFrame = 'R',   // device -> host, one input report
    FeatureFrame = 'F',  // host -> device, one feature report
    AnswerFrame = 'A',   // device -> host, 1 accepted / 0 failed
};

constexpr std::size_t HeaderSize = 3;
constexpr std::size_t MaxPayload = 0xFFFF;

struct Frame {
    std::uint8_t type = 0;
    std::vector<std::uint8_t> payload;
};

struct Identity {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t featureReportLength = 0;
    std::uint16_t inputReportLength = 0;
};

// Payloads longer than MaxPayload are cut to it.
std::vector<std::uint8_t> encodeFrame(std::uint8_t type, const std::uint8_t *payload, std::size_t length);
std::vector<std::uint8_t> encodeFrame(std::uint8_t type, const std::vector<std::uint8_t> &payload);

std::vector<std::uint8_t> encodeIdentity(const Identity &identity);
// Exactly eight bytes, or the identity is malformed.
bool decodeIdentity(const std::vector<std::uint8_t> &payload, Identity &identity);

// Reassembles frames from a byte stream that arrives in arbitrary pieces.
class FrameDecoder
{
public:
    void feed(const std::uint8_t *data, std::size_t length);
    // Takes the next complete frame, if one is there.
    bool next(Frame &frame);
    // Bytes of an incomplete frame still waiting for the rest.
    std::size_t pendingBytes() const { return m_buffer.size() - m_start; }

private:
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_start = 0;
};

} // namespace hidsim
