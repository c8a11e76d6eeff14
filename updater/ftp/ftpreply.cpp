/*
 * Parses the FTP reply and listing text that the client hands over, and does no socket work of its
 * own. completeReplyLength cuts the first whole reply from buffered control bytes. replyCode and
 * replyAnswers judge that reply, and passivePort, sizeFromReply and listingNames take the data
 * port, file size or entry names out of particular replies. Unusable input gives 0, -1 or no entry
 * rather than an error.
 */
#include "updater/ftp/ftpreply.h"

#include <limits>

namespace ftp {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool startsWithCode(const QByteArray &text)
{
    return text.size() >= 3 && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]);
}

// Reads one number of 1 to 3 digits and at most 255 at `at`; -1 otherwise.
int readByteNumber(const QByteArray &text, int &at)
{
    int value = 0;
    int digits = 0;
    // Up to four digits are read so that a fourth one marks the number as too long: "1234" gives 4
    // digits and -1, "256" gives -1, and "20" gives 20 with `at` left just after it.
    while (at < text.size() && isDigit(text[at]) && digits < 4) {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++digits;
    }
    return digits >= 1 && digits <= 3 && value <= 255 ? value : -1;
}

} // namespace

int completeReplyLength(const QByteArray &text)
{
    const int firstEnd = text.indexOf('\n');
    if (firstEnd < 0)
        return 0;
    if (!(startsWithCode(text) && text.size() > 3 && text[3] == '-'))
        return firstEnd + 1;

    // For "230-Welcome\r\n230 Ready\r\n" the closer is "230 ", so the length covers both lines; a
    // line such as "230-more" in between is passed over.
    const QByteArray closer = text.left(3) + ' ';
    int lineStart = firstEnd + 1;
    for (;;) {
        const int end = text.indexOf('\n', lineStart);
        if (end < 0)
            return 0;
        if (text.mid(lineStart, 4) == closer)
            return end + 1;
        lineStart = end + 1;
    }
}

int replyCode(const QByteArray &reply)
{
    if (!startsWithCode(reply))
        return -1;
    // "2270" is not code 227: the fourth character must end the code.
    if (reply.size() > 3) {
        const char after = reply[3];
        if (after != ' ' && after != '-' && after != '\r' && after != '\n')
            return -1;
    }
    return (reply[0] - '0') * 100 + (reply[1] - '0') * 10 + (reply[2] - '0');
}

bool replyAnswers(int expected, int actual)
{
    return actual == expected || (expected == 150 && actual == 125);
}

int passivePort(const QByteArray &reply)
{
    for (int start = 0; start < reply.size(); ++start) {
        // Begin only at the first digit of a number, so "1227,..." is not
        // read as "227,...".
        if (!isDigit(reply[start]) || (start > 0 && isDigit(reply[start - 1])))
            continue;
        int numbers[6];
        int at = start;
        int count = 0;
        while (count < 6) {
            const int value = readByteNumber(reply, at);
            if (value < 0)
                break;
            numbers[count++] = value;
            if (count < 6) {
                if (at >= reply.size() || reply[at] != ',')
                    break;
                ++at;
            }
        }
        if (count == 6 && (at >= reply.size() || !isDigit(reply[at]))) {
            // For "227 Entering Passive Mode (192,168,1,20,19,137)" the port is 19 * 256 + 137 =
            // 5001.
            const int port = numbers[4] * 256 + numbers[5];
            return port > 0 ? port : -1;
        }
    }
    return -1;
}

qint64 sizeFromReply(const QByteArray &reply)
{
    const int space = reply.indexOf(' ');
    if (space < 0)
        return -1;
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 10;
    qint64 size = 0;
    int at = space + 1;
    const int first = at;
    for (; at < reply.size() && isDigit(reply[at]); ++at) {
        // Stopping once size reaches a tenth of the maximum keeps size * 10 + digit from
        // overflowing, at the cost of rejecting the very largest values.
        if (size >= limit)
            return -1;
        size = size * 10 + (reply[at] - '0');
    }
    if (at == first)
        return -1;
    if (at < reply.size() && reply[at] != '\r' && reply[at] != '\n')
        return -1;
    return size;
}

QStringList listingNames(const QByteArray &listing)
{
    QByteArray collapsed;
    collapsed.reserve(listing.size());
    for (int i = 0; i < listing.size(); ++i) {
        // Collapsing runs of spaces makes padded fields count as one space each; a name's own runs
        // of spaces come back as single spaces.
        if (listing[i] == ' ' && !collapsed.isEmpty() && collapsed.endsWith(' '))
            continue;
        collapsed.append(listing[i]);
    }

    QStringList names;
    for (QByteArray line : collapsed.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        int at = -1;
        int spaces = 0;
        while (spaces < 8 && (at = line.indexOf(' ', at + 1)) >= 0)
            ++spaces;
        if (spaces < 8)
            continue;
        const QByteArray name = line.mid(at + 1);
        if (name.isEmpty() || name == "." || name == "..")
            continue;
        names.append(QString::fromUtf8(name));
    }
    return names;
}

} // namespace ftp
