/*
 * Reads and edits INI text in place, keeping every line it does not change byte for byte. parse()
 * splits the bytes into Line records (raw bytes, kind, section, and for entries the decoded
 * group/key path), following section headers and backslash continuations. value() and setValue()
 * find entries by a case-insensitive path and decode or re-encode the text after "="; setValue()
 * hands a missing entry to insertEntry(), which adds it to the end of its group or as a new group.
 * bytes() joins the raw lines back, and the free functions implement the name and value encodings
 * both ways.
 */
#include "tuner/profiles/inidocument.h"

#include <QStringList>
#include <QTextCodec>

#include <algorithm>

namespace profiles {
namespace {

// Entries before any header, and a header whose decoded name is empty, fall in this group;
// entryPath() also puts a single-part path here.
const QString GeneralGroup = QStringLiteral("General");

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Gives 0..15 for a hex digit of either case and -1 for any other byte, which callers use to
// reject or end an escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Raw text is UTF-8; a file from elsewhere that is not reads as Latin-1
// rather than as replacement characters.
QString fromFileText(const char *data, int size)
{
    // If any byte is invalid or a multi-byte sequence is cut off at the end of the chunk, the
    // whole chunk is taken as Latin-1 instead, so one bad byte changes how its whole run reads.
    static QTextCodec *const utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader); // U+FEFF inside text is text
    const QString text = utf8->toUnicode(data, size, &state);
    return state.invalidChars == 0 && state.remainingChars == 0 ? text : QString::fromLatin1(data, size);
}

// The line without its line end.
QByteArray contentOf(const QByteArray &raw)
{
    // Strips at most one LF and then at most one CR, so CRLF, LF and a last line with no end all
    // work; parse() splits on LF only, so a CR elsewhere stays in the content.
    int size = raw.size();
    if (size > 0 && raw.at(size - 1) == '\n')
        --size;
    if (size > 0 && raw.at(size - 1) == '\r')
        --size;
    return raw.left(size);
}

// Empty for a last line that has no line end.
QByteArray lineEndOf(const QByteArray &raw)
{
    return raw.mid(contentOf(raw).size());
}

// A value that ends in an odd number of backslashes goes on in the next line.
bool continues(const QByteArray &content)
{
    // Counts only the trailing run of backslashes: two at the end are an escaped backslash and do
    // not continue, three do.
    int backslashes = 0;
    for (int i = content.size() - 1; i >= 0 && content.at(i) == '\\'; --i)
        ++backslashes;
    return backslashes % 2 == 1;
}

QByteArray trimmedBlanks(const QByteArray &bytes)
{
    // Only spaces and tabs are trimmed; a CR or other control byte stays part of the text.
    int start = 0;
    int end = bytes.size();
    while (start < end && isBlank(bytes.at(start)))
        ++start;
    while (end > start && isBlank(bytes.at(end - 1)))
        --end;
    return bytes.mid(start, end - start);
}

// Group and key names: "%XX" and "%UXXXX" escapes, "\" for "/".
QString decodeName(const QByteArray &raw)
{
    // Plain runs are converted in one piece each, so a multi-byte UTF-8 sequence is never split by
    // the escape checks.
    QString name;
    int plainStart = 0;
    const auto flush = [&](int end) {
        if (end > plainStart)
            name += fromFileText(raw.constData() + plainStart, end - plainStart);
    };
    for (int i = 0; i < raw.size();) {
        const char c = raw.at(i);
        // "%U" asks for four hex digits after it, any other "%" for two; if too few bytes remain
        // or a digit is not hex, the "%" stays plain text, e.g. "%4" at the end of a name is kept
        // as is.
        int digits = 0;
        if (c == '%' && i + 1 < raw.size())
            digits = raw.at(i + 1) == 'U' ? 4 : 2;
        const int first = digits == 4 ? i + 2 : i + 1;
        bool escape = digits > 0 && first + digits <= raw.size();
        ushort code = 0;
        for (int d = 0; escape && d < digits; ++d) {
            const int v = hexValue(raw.at(first + d));
            escape = v >= 0;
            // The partial code is still updated when v is -1, but escape is then false, so that
            // code is never used.
            code = static_cast<ushort>(code * 16 + v);
        }
        if (escape) {
            flush(i);
            name += QChar(code);
            i = first + digits;
            plainStart = i;
        } else if (c == '\\') {
            flush(i);
            name += QLatin1Char('/');
            plainStart = ++i;
        } else {
            ++i;
        }
    }
    flush(raw.size());
    return name;
}

// Inverse of decodeName(): "/" becomes a backslash, letters, digits and "_-." stay, other
// characters up to 0xFF become "%XX" and the rest "%UXXXX", in upper-case hex; a space, for
// example, becomes "%20".
QByteArray encodeName(const QString &name)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray raw;
    for (const QChar qc : name) {
        const ushort c = qc.unicode();
        if (c == '/') {
            raw += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
                   || c == '-' || c == '.') {
            raw += static_cast<char>(c);
        } else if (c <= 0xff) {
            raw += '%';
            raw += hex[c / 16];
            raw += hex[c % 16];
        } else {
            raw += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                raw += hex[(c >> shift) & 0xf];
        }
    }
    return raw;
}

// Where the value proper ends in the text after "=": before blanks and a ";"
// comment that are not quoted.
int valueEnd(const QByteArray &text, int start)
{
    // The end moves past every non-blank byte, so trailing blanks and an unquoted ";" comment lie
    // beyond it and setValue() keeps them. A backslash skips the next byte, so an escaped quote
    // does not flip the quote state.
    bool quoted = false;
    int end = start;
    for (int i = start; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';' && !quoted) {
            break;
        } else if (isBlank(c) && !quoted) {
            continue;
        }
        // The min covers a backslash as the last byte, where the skip moves i past the end.
        end = std::min<int>(i + 1, text.size());
    }
    return end;
}

} // namespace

// Drops the empty parts left by doubled or edge slashes and puts a single remaining part in
// General: ("", "a") and ("General", "a") both give "General/a", and ("x/", "/y") gives "x/y".
QString entryPath(const QString &group, const QString &key)
{
    const QStringList parts = (group + QLatin1Char('/') + key).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() == 1)
        return GeneralGroup + QLatin1Char('/') + parts.first();
    return parts.join(QLatin1Char('/'));
}

// Skips leading blanks, then reads plain runs, quote toggles and backslash escapes until an
// unquoted ";". significant marks where the value ends once unquoted trailing blanks are dropped:
// "a b  ; c" gives "a b", while a quoted "a " keeps its space.
QString decodeIniValue(const QByteArray &raw)
{
    QString text;
    int significant = 0; // text.size() without trailing blanks that are not quoted
    bool quoted = false;
    int i = 0;
    while (i < raw.size() && isBlank(raw.at(i)))
        ++i;
    while (i < raw.size()) {
        const char c = raw.at(i);
        if (c == '"') {
            quoted = !quoted;
            significant = text.size();
            ++i;
            continue;
        }
        if (c == ';' && !quoted)
            break;
        if (c != '\\') {
            int end = i;
            while (end < raw.size() && raw.at(end) != '"' && raw.at(end) != '\\'
                   && (quoted || raw.at(end) != ';'))
                ++end;
            text += fromFileText(raw.constData() + i, end - i);
            // Blanks are counted only outside quotes; a run made only of blanks leaves significant
            // where it was.
            int blanks = 0;
            while (!quoted && blanks < end - i && isBlank(raw.at(end - 1 - blanks)))
                ++blanks;
            if (blanks < end - i)
                significant = text.size() - blanks;
            i = end;
            continue;
        }
        // A backslash escape.
        ++i;
        if (i >= raw.size())
            break;
        const char e = raw.at(i++);
        switch (e) {
        case 'a':
            text += QLatin1Char('\a');
            break;
        case 'b':
            text += QLatin1Char('\b');
            break;
        case 'f':
            text += QLatin1Char('\f');
            break;
        case 'n':
            text += QLatin1Char('\n');
            break;
        case 'r':
            text += QLatin1Char('\r');
            break;
        case 't':
            text += QLatin1Char('\t');
            break;
        case 'v':
            text += QLatin1Char('\v');
            break;
        case '"':
        case '\'':
        case '?':
        case '\\':
            text += QLatin1Char(e);
            break;
        // Takes every following hex digit, however many, and keeps the low 16 bits; the octal case
        // below reads its digits the same way.
        case 'x': {
            uint code = 0;
            while (i < raw.size() && hexValue(raw.at(i)) >= 0)
                code = code * 16 + static_cast<uint>(hexValue(raw.at(i++)));
            text += QChar(static_cast<ushort>(code));
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                uint code = static_cast<uint>(e - '0');
                while (i < raw.size() && raw.at(i) >= '0' && raw.at(i) <= '7')
                    code = code * 8 + static_cast<uint>(raw.at(i++) - '0');
                text += QChar(static_cast<ushort>(code));
            } else {
                // Not an escape: the backslash is part of the text.
                text += QLatin1Char('\\');
                text += fromFileText(&e, 1);
            }
        }
        // Escaped characters always count, so an escaped trailing blank such as "\t" survives the
        // truncation.
        significant = text.size();
    }
    text.truncate(significant);

    // Text that begins with "@" is stored with a second one, so that it is
    // not taken for a typed value.
    if (text.startsWith(QLatin1String("@@")))
        return text.mid(1);
    if (text.startsWith(QLatin1String("@ByteArray(")) && text.endsWith(QLatin1Char(')')))
        return text.mid(11, text.size() - 12);
    return text;
}

// Inverse of decodeIniValue(): doubles a leading "@", escapes the named control characters, the
// quote and the backslash, writes other control characters as "\x" plus lower-case hex, copies the
// rest as UTF-8 in runs, and quotes the value when needed so the decoder reads it back unchanged.
QByteArray encodeIniValue(const QString &text)
{
    QByteArray raw;
    bool needsQuotes = false;
    bool escapeNextIfHex = false; // after "\x.." or "\0" a digit would join the escape
    if (text.startsWith(QLatin1Char('@')))
        raw += '@';
    int plainStart = -1;
    const auto flush = [&](int end) {
        if (plainStart >= 0)
            raw += text.mid(plainStart, end - plainStart).toUtf8();
        plainStart = -1;
    };
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        const bool hexDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        const char *escape = nullptr;
        switch (c) {
        case '\0':
            escape = "\\0";
            break;
        case '\a':
            escape = "\\a";
            break;
        case '\b':
            escape = "\\b";
            break;
        case '\f':
            escape = "\\f";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        case '\t':
            escape = "\\t";
            break;
        case '\v':
            escape = "\\v";
            break;
        case '"':
            escape = "\\\"";
            break;
        case '\\':
            escape = "\\\\";
            break;
        default:
            break;
        }
        const bool control = c <= 0x1f || c == 0x7f;
        // After a "\x" escape or "\0", a following hex digit would be read into that escape, so it
        // is itself written as "\x" plus its code: "\x1f" followed by "a" writes the "a" as
        // "\x61". This repeats for each further hex digit.
        if (!escape && !control && !(escapeNextIfHex && hexDigit)) {
            if (plainStart < 0)
                plainStart = i;
            escapeNextIfHex = false;
            continue;
        }
        flush(i);
        if (escape) {
            raw += escape;
            escapeNextIfHex = c == '\0';
        } else {
            raw += "\\x" + QByteArray::number(c, 16);
            escapeNextIfHex = true;
        }
    }
    flush(text.size());
    // Only a plain space at either edge forces quotes; a tab there is already written as "\t" and
    // survives anyway.
    if (needsQuotes || text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' ')))
        raw = '"' + raw + '"';
    return raw;
}

IniDocument::IniDocument(const QByteArray &bytes)
{
    parse(bytes);
}

bool IniDocument::isUsableKey(const QString &key)
{
    // An empty key would make "/" + group + "/" the plain key named like the
    // group, so reads and writes of it would hit another entry.
    return !key.split(QLatin1Char('/'), Qt::SkipEmptyParts).isEmpty();
}

// Splits on LF so that each raw keeps its own line end, letting bytes() reproduce the input
// exactly. The first line's end, LF or CRLF, is kept in m_lineEnd for every line this document
// adds; input with no LF leaves m_lineEnd unchanged.
void IniDocument::parse(const QByteArray &bytes)
{
    QString section = GeneralGroup;
    bool continuation = false;
    QString continuedPath;
    for (int start = 0; start < bytes.size();) {
        const int newline = bytes.indexOf('\n', start);
        const int end = newline < 0 ? bytes.size() : newline + 1;
        Line line;
        line.raw = bytes.mid(start, end - start);
        if (start == 0 && newline >= 0)
            m_lineEnd = lineEndOf(line.raw);
        QByteArray content = contentOf(line.raw);
        // Removed from the parsed content of the first line only; raw still holds the three bytes,
        // so they are written back.
        if (start == 0 && content.startsWith("\xEF\xBB\xBF"))
            content.remove(0, 3);
        start = end;

        line.section = section;
        // A line after one ending in an odd number of backslashes belongs to that entry whatever
        // it holds, even a header or a comment, and passes the continuation on if it too ends that
        // way.
        if (continuation) {
            line.kind = Kind::Continuation;
            line.path = continuedPath;
            continuation = continues(content);
            m_lines.append(line);
            continue;
        }
        const QByteArray trimmed = trimmedBlanks(content);
        const int equals = trimmed.indexOf('=');
        if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#')) {
            line.kind = Kind::Other; // blank or comment
        } else if (trimmed.startsWith('[')) {
            const int close = trimmed.indexOf(']');
            // A header without "]" takes the rest of the line as its name; text after "]" is
            // ignored.
            section = decodeName(trimmed.mid(1, close < 0 ? -1 : close - 1));
            if (section.isEmpty())
                section = GeneralGroup;
            line.kind = Kind::Section;
            line.section = section;
        } else if (equals > 0 && !trimmedBlanks(trimmed.left(equals)).isEmpty()) {
            line.kind = Kind::Entry;
            line.path = section + QLatin1Char('/') + decodeName(trimmedBlanks(trimmed.left(equals)));
            // Tested after trimming, so blanks after the final backslash do not stop the
            // continuation; continuation lines themselves are tested untrimmed.
            continuation = continues(trimmed);
            continuedPath = line.path;
        }
        m_lines.append(line);
    }
}

// Every Entry whose path matches ignoring case, in file order; duplicates are all returned so that
// setValue() can merge them.
QVector<int> IniDocument::linesOf(const QString &path) const
{
    QVector<int> found;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).kind == Kind::Entry && m_lines.at(i).path.compare(path, Qt::CaseInsensitive) == 0)
            found << i;
    }
    return found;
}

int IniDocument::chosenLine(const QString &path, const QVector<int> &lines) const
{
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (m_lines.at(*it).path == path)
            return *it;
    }
    return lines.last();
}

// The entry line plus the Continuation lines directly after it.
int IniDocument::lineCount(int entryLine) const
{
    int count = 1;
    while (entryLine + count < m_lines.size() && m_lines.at(entryLine + count).kind == Kind::Continuation)
        ++count;
    return count;
}

// Takes the bytes after the first "=", then for each continuation line drops one byte from the end
// of the text so far and appends the next line without its leading blanks: "k=ab\" then "  cd"
// gives "abcd".
QByteArray IniDocument::entryText(int entryLine) const
{
    QByteArray content = contentOf(m_lines.at(entryLine).raw);
    QByteArray text = content.mid(content.indexOf('=') + 1);
    const int count = lineCount(entryLine);
    for (int i = 1; i < count; ++i) {
        text.chop(1); // the backslash that carries the value on
        const QByteArray next = contentOf(m_lines.at(entryLine + i).raw);
        int blanks = 0;
        while (blanks < next.size() && isBlank(next.at(blanks)))
            ++blanks;
        text += next.mid(blanks);
    }
    return text;
}

// A missing or unusable key gives a null string, while an entry with no text gives an empty
// non-null one, so callers can tell the two apart.
QString IniDocument::value(const QString &group, const QString &key) const
{
    if (!isUsableKey(key))
        return QString();
    const QString path = entryPath(group, key);
    const QVector<int> lines = linesOf(path);
    if (lines.isEmpty())
        return QString();
    const QString text = decodeIniValue(entryText(chosenLine(path, lines)));
    return text.isNull() ? QStringLiteral("") : text;
}

// Keeps one matching entry, deletes the other duplicates and case variants with their continuation
// lines, then rewrites only the value bytes of the kept line, leaving the key's spelling, the
// spacing after "=" and any trailing comment as they were.
void IniDocument::setValue(const QString &group, const QString &key, const QString &text)
{
    if (!isUsableKey(key))
        return;
    const QString path = entryPath(group, key);
    const QVector<int> lines = linesOf(path);
    if (lines.isEmpty()) {
        insertEntry(path, text);
        return;
    }
    const int kept = chosenLine(path, lines);
    int chosen = kept;
    // From the end, so that each removal leaves the lines before it in place.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (*it == kept)
            continue;
        const int count = lineCount(*it);
        m_lines.remove(*it, count);
        // Removing lines before the kept one moves it up by their count: kept at 9 with a two-line
        // duplicate at 4 ends up at 7.
        if (*it < kept)
            chosen -= count;
    }
    // An unchanged value leaves the line's bytes exactly as they were, quoting and escapes
    // included; duplicates removed above stay removed.
    if (decodeIniValue(entryText(chosen)) == text)
        return;

    const int count = lineCount(chosen);
    const QByteArray content = contentOf(m_lines.at(chosen).raw);
    int start = content.indexOf('=') + 1;
    while (start < content.size() && isBlank(content.at(start)))
        ++start;
    Line &line = m_lines[chosen];
    if (count == 1) {
        const int end = valueEnd(content, start);
        // Replaces only the bytes between the blanks after "=" and valueEnd(), so "k = 1 ; note"
        // set to 2 becomes "k = 2 ; note".
        line.raw = content.left(start) + encodeIniValue(text) + content.mid(end) + lineEndOf(line.raw);
        return;
    }
    // A value carried over several lines becomes one line.
    const QByteArray lineEnd = lineEndOf(m_lines.at(chosen + count - 1).raw);
    line.raw = content.left(start) + encodeIniValue(text) + lineEnd;
    m_lines.remove(chosen + 1, count - 1);
}

// The path holds at least one "/", as entryPath() makes it: the part before the first slash is the
// group and the rest becomes the encoded key, so "G/a/b" is written under [G] as key "a\b", which
// parse() reads back as the same path.
void IniDocument::insertEntry(const QString &path, const QString &text)
{
    const int slash = path.indexOf(QLatin1Char('/'));
    const QString section = path.left(slash);
    Line entry;
    entry.kind = Kind::Entry;
    entry.path = path;
    entry.raw = encodeName(path.mid(slash + 1)) + '=' + encodeIniValue(text) + m_lineEnd;

    // The last part of the group: its header, or for the General group the
    // lines before the first header.
    int header = -1;
    // Searches headers from the end, so a group split over several headers gets the entry in its
    // last part; header names are compared ignoring case.
    for (int i = m_lines.size() - 1; i >= 0 && header < 0; --i) {
        if (m_lines.at(i).kind == Kind::Section
            && m_lines.at(i).section.compare(section, Qt::CaseInsensitive) == 0)
            header = i;
    }
    int after = -1; // the line the entry goes after
    if (header >= 0) {
        after = header;
        // The entry goes after the group's last Entry or Continuation line, before any blank or
        // comment lines that close the group; if there is none, right after the header.
        for (int i = header + 1; i < m_lines.size() && m_lines.at(i).kind != Kind::Section; ++i) {
            if (m_lines.at(i).kind == Kind::Entry || m_lines.at(i).kind == Kind::Continuation)
                after = i;
        }
    } else if (section.compare(GeneralGroup, Qt::CaseInsensitive) == 0) {
        for (int i = 0; i < m_lines.size() && m_lines.at(i).kind != Kind::Section; ++i) {
            if (m_lines.at(i).kind == Kind::Entry || m_lines.at(i).kind == Kind::Continuation)
                after = i;
        }
    }

    // Adds a line end to a line that lacks one, since a last line without LF would otherwise run
    // into the inserted line.
    const auto endLine = [this](int index) {
        if (index >= 0 && !m_lines.at(index).raw.endsWith('\n'))
            m_lines[index].raw += m_lineEnd;
    };
    entry.section = section;
    if (after >= 0) {
        endLine(after);
        // A last line ending in a backslash would take the new entry in as
        // its continuation; an empty line ends it without changing its text.
        const Line &last = m_lines.at(after);
        const QByteArray content = contentOf(last.raw);
        // An Entry line is tested trimmed and a Continuation line untrimmed, as parse() does, so
        // this test agrees with how the file is read again.
        if (last.kind == Kind::Entry ? continues(trimmedBlanks(content)) : continues(content)) {
            Line blank;
            blank.kind = Kind::Continuation;
            blank.raw = m_lineEnd;
            blank.section = section;
            blank.path = m_lines.at(after).path;
            m_lines.insert(++after, blank);
        }
        m_lines.insert(after + 1, entry);
        return;
    }

    // A new group at the end, after an empty line.
    endLine(m_lines.size() - 1);
    // No blank line is added when the document is empty or its last line is already blank.
    if (!m_lines.isEmpty() && !trimmedBlanks(contentOf(m_lines.last().raw)).isEmpty()) {
        Line blank;
        blank.raw = m_lineEnd;
        blank.section = m_lines.last().section;
        m_lines.append(blank);
    }
    Line head;
    head.kind = Kind::Section;
    head.section = section;
    head.raw = '[' + encodeName(section) + ']' + m_lineEnd;
    m_lines.append(head);
    m_lines.append(entry);
}

// Sums the sizes first so the result is allocated once; with no edits this returns exactly the
// parsed bytes.
QByteArray IniDocument::bytes() const
{
    QByteArray all;
    int size = 0;
    for (const Line &line : m_lines)
        size += line.raw.size();
    all.reserve(size);
    for (const Line &line : m_lines)
        all += line.raw;
    return all;
}

} // namespace profiles
