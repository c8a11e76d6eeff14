// The text of an INI profile, read and edited in place. Entries are found
// the way the profile format names them ("group/key", without regard to
// case); an edit changes only the lines of the entries it sets, so comments,
// entries the tuner does not know, blank lines, line ends and text in any
// encoding stay byte for byte.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace profiles {

// One entry to write: "/" + group + "/" + key, as the profile helpers
// address it.
struct IniEntry {
    QString group;
    QString key;
    QString text;
};

class IniDocument
{
public:
    explicit IniDocument(const QByteArray &bytes = QByteArray());

    // False when group and key name no entry ("" or only slashes as key).
    static bool isUsableKey(const QString &key);

    // The entry's text; null when the document lacks it. When several lines
    // name the entry (a repeated group, or spellings that differ in case),
    // a line spelled exactly as asked wins, otherwise the last one.
    QString value(const QString &group, const QString &key) const;

    // Sets the entry's text. An existing entry keeps its spelling and place,
    // and its line keeps everything around the value (spaces, a trailing
    // comment); other lines naming the same entry go, so the entry has one
    // text. A new entry joins the end of its group, or a new group at the
    // end of the document, in the document's line ends.
    void setValue(const QString &group, const QString &key, const QString &text);

    QByteArray bytes() const;

private:
    enum class Kind { Other, Section, Entry, Continuation };
    struct Line {
        QByteArray raw; // the line as in the file, line end included
        Kind kind = Kind::Other;
        QString section; // decoded name of the group the line belongs to
        QString path;    // Entry: section + "/" + decoded key
    };

    void parse(const QByteArray &bytes);
    QVector<int> linesOf(const QString &path) const;
    int chosenLine(const QString &path, const QVector<int> &lines) const;
    int lineCount(int entryLine) const; // the entry's line and its continuations
    QByteArray entryText(int entryLine) const;
    void insertEntry(const QString &path, const QString &text);

    QVector<Line> m_lines;
    QByteArray m_lineEnd = QByteArrayLiteral("\r\n");
};

// The entry path of group and key as the helpers address it: parts joined
// by "/", empty parts dropped; a path of one part lies in the "General"
// group.
QString entryPath(const QString &group, const QString &key);

// Value text of an INI line to its text and back (quotes, backslash escapes,
// a ";" comment after the value; UTF-8).
QString decodeIniValue(const QByteArray &raw);
QByteArray encodeIniValue(const QString &text);

} // namespace profiles
