// The simulated bus's frame decoder gets the bytes a device sends, in pieces
// of any size. Whatever comes, the frames it hands out are exactly the bytes
// it consumed, and nothing is lost or made up.
#include "fuzzcheck.h"

#include "platform/hidsim_frame.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the size of the pieces the stream arrives in.
    const std::size_t piece = 1 + data[0] % 64;
    const std::uint8_t *stream = data + 1;
    const std::size_t length = size - 1;

    hidsim::FrameDecoder decoder;
    std::vector<std::uint8_t> reencoded;
    hidsim::Frame frame;
    for (std::size_t at = 0; at < length; at += piece) {
        const std::size_t n = length - at < piece ? length - at : piece;
        decoder.feed(stream + at, n);
        while (decoder.next(frame)) {
            FUZZ_CHECK(frame.payload.size() <= hidsim::MaxPayload);
            const std::vector<std::uint8_t> bytes = hidsim::encodeFrame(frame.type, frame.payload);
            reencoded.insert(reencoded.end(), bytes.begin(), bytes.end());
            hidsim::Identity identity;
            if (hidsim::decodeIdentity(frame.payload, identity))
                FUZZ_CHECK(hidsim::encodeIdentity(identity)
                           == hidsim::encodeFrame(hidsim::IdentityFrame, frame.payload));
        }
    }
    // Frames handed out plus what waits for the rest make up the stream.
    FUZZ_CHECK(reencoded.size() + decoder.pendingBytes() == length);
    FUZZ_CHECK(std::equal(reencoded.begin(), reencoded.end(), stream));
    return 0;
}
