/*
 * Builds and parses frames of the simulated HID bus: one type byte, a two-byte little-endian
 * length, then the payload. encodeFrame clips the payload and writes the header, and
 * encodeIdentity packs four 16-bit fields into an eight-byte payload that decodeIdentity reads
 * back. FrameDecoder keeps received bytes in one buffer with a read offset: feed appends bytes,
 * and next hands out only whole frames, moving the offset past each.
 */
#include "platform/hidsim_frame.h"

#include <algorithm>

namespace hidsim {
namespace {

void putU16(std::vector<std::uint8_t> &out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

std::uint16_t getU16(const std::uint8_t *p)
{
    // Low byte first: the bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

std::vector<std::uint8_t> encodeFrame(std::uint8_t type, const std::uint8_t *payload, std::size_t length)
{
    // Clipping before the header is written keeps the length field equal to the bytes that follow,
    // so a 70000-byte payload goes out as 65535 bytes.
    length = std::min(length, MaxPayload);
    std::vector<std::uint8_t> out;
    out.reserve(HeaderSize + length);
    out.push_back(type);
    putU16(out, static_cast<std::uint16_t>(length));
    if (length > 0)
        out.insert(out.end(), payload, payload + length);
    return out;
}

std::vector<std::uint8_t> encodeFrame(std::uint8_t type, const std::vector<std::uint8_t> &payload)
{
    return encodeFrame(type, payload.data(), payload.size());
}

std::vector<std::uint8_t> encodeIdentity(const Identity &identity)
{
    std::vector<std::uint8_t> payload;
    putU16(payload, identity.vendorId);
    putU16(payload, identity.productId);
    putU16(payload, identity.featureReportLength);
    putU16(payload, identity.inputReportLength);
    return encodeFrame(IdentityFrame, payload);
}

bool decodeIdentity(const std::vector<std::uint8_t> &payload, Identity &identity)
{
    if (payload.size() != 8)
        return false;
    identity.vendorId = getU16(&payload[0]);
    identity.productId = getU16(&payload[2]);
    identity.featureReportLength = getU16(&payload[4]);
    identity.inputReportLength = getU16(&payload[6]);
    return true;
}

void FrameDecoder::feed(const std::uint8_t *data, std::size_t length)
{
    // Drop what was consumed before growing, so a long stream stays small.
    if (m_start > 0 && m_start == m_buffer.size()) {
        // Everything was consumed, so the buffer can be emptied without moving any bytes.
        m_buffer.clear();
        m_start = 0;
    } else if (m_start > 4096) {
        // The consumed prefix is erased only once it exceeds 4096 bytes, so bytes are not moved on
        // every feed.
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
    m_buffer.insert(m_buffer.end(), data, data + length);
}

bool FrameDecoder::next(Frame &frame)
{
    if (pendingBytes() < HeaderSize)
        return false;
    const std::uint8_t *head = m_buffer.data() + m_start;
    const std::size_t length = getU16(head + 1);
    // A frame whose header says 5 needs 8 pending bytes; with 6 it stays buffered untouched until
    // a later feed completes it.
    if (pendingBytes() < HeaderSize + length)
        return false;
    frame.type = head[0];
    frame.payload.assign(head + HeaderSize, head + HeaderSize + length);
    m_start += HeaderSize + length;
    return true;
}

} // namespace hidsim
