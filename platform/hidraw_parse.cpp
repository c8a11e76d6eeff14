#include "platform/hidraw_parse.h"

#include <array>
#include <map>
#include <vector>

namespace hid::hidraw {
namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One hexadecimal field of 1 to 8 digits that fits in 16 bits (the kernel
// writes vendor and product as eight digits with leading zeros).
std::optional<std::uint16_t> parseHexField(std::string_view field)
{
    if (field.empty() || field.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : field) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    if (value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace

std::optional<HidIdentity> parseHidId(std::string_view value)
{
    const std::size_t first = value.find(':');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = value.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;

    const auto bus = parseHexField(value.substr(0, first));
    const auto vendor = parseHexField(value.substr(first + 1, second - first - 1));
    const auto product = parseHexField(value.substr(second + 1));
    if (!bus || !vendor || !product)
        return std::nullopt;

    HidIdentity identity;
    identity.busType = *bus;
    identity.vendorId = *vendor;
    identity.productId = *product;
    return identity;
}

std::optional<HidIdentity> parseUevent(std::string_view text)
{
    constexpr std::string_view key = "HID_ID=";
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.substr(0, key.size()) == key)
            return parseHidId(line.substr(key.size()));
    }
    return std::nullopt;
}

std::optional<std::uint16_t> featureReportByteLength(const std::uint8_t *descriptor, std::size_t size)
{
    // Item prefix: bits 0-1 data size (3 means 4 bytes), 2-3 type, 4-7 tag.
    enum : unsigned { Main = 0, Global = 1 };
    constexpr unsigned MainFeature = 0xB;
    constexpr unsigned GlobalReportSize = 0x7, GlobalReportId = 0x8, GlobalReportCount = 0x9,
                       GlobalPush = 0xA, GlobalPop = 0xB;
    constexpr std::uint8_t LongItemPrefix = 0xFE;
    // Deeper than any real descriptor (the kernel allows 4); bounds the memory
    // a hostile descriptor can make us use.
    constexpr std::size_t MaxPushDepth = 32;
    // The longest feature report the port can describe, in bits. Each field
    // is checked against what is left before it is added, so no sum can
    // wrap however absurd the sizes and counts are.
    constexpr std::uint64_t MaxReportBits = std::uint64_t(0xFFFF - 1) * 8;

    struct Globals {
        std::uint32_t reportSize = 0;
        std::uint32_t reportCount = 0;
        std::uint32_t reportId = 0; // 0 until the descriptor names one
    };
    Globals globals;
    std::vector<Globals> stack;
    std::map<std::uint32_t, std::uint64_t> featureBits; // per report ID

    if (!descriptor)
        size = 0;
    std::size_t pos = 0;
    while (pos < size) {
        const std::uint8_t prefix = descriptor[pos];
        if (prefix == LongItemPrefix) {
            // Long items carry vendor data only; their length is in the
            // next byte, their tag in the one after.
            if (size - pos < 3)
                return std::nullopt;
            const std::size_t dataSize = descriptor[pos + 1];
            if (size - pos - 3 < dataSize)
                return std::nullopt;
            pos += 3 + dataSize;
            continue;
        }

        static constexpr std::array<std::size_t, 4> dataSizes{0, 1, 2, 4};
        const std::size_t dataSize = dataSizes[prefix & 0x3u];
        const unsigned type = (prefix >> 2) & 0x3u;
        const unsigned tag = prefix >> 4;
        if (size - pos - 1 < dataSize)
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < dataSize; ++i)
            value |= std::uint32_t(descriptor[pos + 1 + i]) << (8 * i);
        pos += 1 + dataSize;

        if (type == Main && tag == MainFeature) {
            // Fields of one report add up, even across collections; a field
            // without usages (padding) still takes its bits.
            std::uint64_t &bits = featureBits[globals.reportId];
            // Both factors are below 2^32, so their product fits.
            const std::uint64_t fieldBits = std::uint64_t(globals.reportSize) * globals.reportCount;
            if (fieldBits > MaxReportBits - bits)
                return std::nullopt;
            bits += fieldBits;
        } else if (type == Global) {
            switch (tag) {
            case GlobalReportSize:
                globals.reportSize = value;
                break;
            case GlobalReportCount:
                globals.reportCount = value;
                break;
            case GlobalReportId:
                if (value == 0 || value > 0xFF)
                    return std::nullopt;
                globals.reportId = value;
                break;
            case GlobalPush:
                if (stack.size() >= MaxPushDepth)
                    return std::nullopt;
                stack.push_back(globals);
                break;
            case GlobalPop:
                if (stack.empty())
                    return std::nullopt;
                globals = stack.back();
                stack.pop_back();
                break;
            default:
                break;
            }
        }
        // Local items and the other main items do not change feature sizes.
    }

    std::uint64_t longest = 0;
    bool any = false;
    for (const auto &entry : featureBits) {
        any = true;
        const std::uint64_t bytes = (entry.second + 7) / 8 + 1;
        if (bytes > longest)
            longest = bytes;
    }
    if (!any)
        return std::uint16_t(0);
    if (longest > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(longest);
}

std::string buildDevicePath(std::uint16_t vendorId, std::uint16_t productId, std::string_view devnode)
{
    static constexpr char digits[] = "0123456789abcdef";
    auto hex4 = [](std::uint16_t v) {
        std::string s(4, '0');
        for (int i = 3; i >= 0; --i) {
            s[static_cast<std::size_t>(i)] = digits[v & 0xFu];
            v = static_cast<std::uint16_t>(v >> 4);
        }
        return s;
    };
    std::string path = "hidraw#vid_";
    path += hex4(vendorId);
    path += "&pid_";
    path += hex4(productId);
    path += '#';
    path += devnode;
    return path;
}

std::optional<DevicePath> parseDevicePath(std::string_view path)
{
    // "hidraw#vid_" 4 "&pid_" 4 "#" devnode
    constexpr std::string_view head = "hidraw#vid_";
    constexpr std::string_view middle = "&pid_";
    constexpr std::string_view devDir = "/dev/";
    auto lowerHex4 = [](std::string_view s) -> std::optional<std::uint16_t> {
        std::uint16_t v = 0;
        for (const char c : s) {
            const bool lower = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
            if (!lower)
                return std::nullopt;
            v = static_cast<std::uint16_t>(v * 16 + hexDigit(c));
        }
        return v;
    };

    const std::size_t fixed = head.size() + 4 + middle.size() + 4 + 1;
    if (path.size() < fixed || path.substr(0, head.size()) != head)
        return std::nullopt;
    std::string_view rest = path.substr(head.size());
    const auto vendor = lowerHex4(rest.substr(0, 4));
    rest = rest.substr(4);
    if (!vendor || rest.substr(0, middle.size()) != middle)
        return std::nullopt;
    rest = rest.substr(middle.size());
    const auto product = lowerHex4(rest.substr(0, 4));
    rest = rest.substr(4);
    if (!product || rest.front() != '#')
        return std::nullopt;
    rest = rest.substr(1);
    if (rest.size() <= devDir.size() || rest.substr(0, devDir.size()) != devDir)
        return std::nullopt;

    DevicePath parsed;
    parsed.vendorId = *vendor;
    parsed.productId = *product;
    parsed.devnode = std::string(rest);
    return parsed;
}

} // namespace hid::hidraw
