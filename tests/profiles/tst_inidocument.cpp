// The profile text edited in place: only the entries set change, every
// other byte stays; values read as the INI format means them, and what is
// written reads back the same, here and in QSettings.
#include "tuner/profiles/inidocument.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using profiles::IniDocument;

namespace {

// "group/key=text", the first "=" ending the key.
void apply(IniDocument &document, const QStringList &edits)
{
    // The part before the first '=' is split at its last '/'. For example,
    // "MachineSetUp/ExternalElastic=30" gives group "MachineSetUp", key "ExternalElastic" and
    // value "30", and "B/i=3" gives "B", "i", "3".
    for (const QString &edit : edits) {
        // Splitting at the first '=' lets values that hold '=' themselves pass through whole.
        const int equals = edit.indexOf(QLatin1Char('='));
        const QString path = edit.left(equals);
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        document.setValue(path.left(slash), path.mid(slash + 1), edit.mid(equals + 1));
    }
}

} // namespace

// Two kinds of table are checked here. One compares exact bytes after edits. The other reads
// single values, including round trips against QSettings.
class TestIniDocument : public QObject
{
    Q_OBJECT

private slots:
    void editChangesOnlyItsEntries_data();
    void editChangesOnlyItsEntries();
    void reads_data();
    void reads();
    void textRoundTrips_data();
    void textRoundTrips();
};

// Every row compares whole byte arrays, so any change outside the edited value, even a line end,
// fails the row.
void TestIniDocument::editChangesOnlyItsEntries_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("comments, unknown entries and UTF-8 text stay")
        << QByteArray("; Meine Einstellungen\r\n[MachineSetUp]\r\n# Federkraft\r\nExternalElastic=26\r\n"
                      "Notiz=Lenkrad \xc3\xa4 \xe6\x96\xb9\xe5\x90\x91\xe7\x9b\x98\r\n\r\n[Fremd]\r\n"
                      "name = \"x, y\"\r\nkaputt\r\n")
        << QStringList{"MachineSetUp/ExternalElastic=30"}
        << QByteArray("; Meine Einstellungen\r\n[MachineSetUp]\r\n# Federkraft\r\nExternalElastic=30\r\n"
                      "Notiz=Lenkrad \xc3\xa4 \xe6\x96\xb9\xe5\x90\x91\xe7\x9b\x98\r\n\r\n[Fremd]\r\n"
                      "name = \"x, y\"\r\nkaputt\r\n");
    // Only the value token is replaced: "26" becomes "30", while the padding around it and the
    // trailing comment stay byte for byte.
    QTest::newRow("spaces and a comment on the entry's line stay")
        << QByteArray("[A]\r\nk =  26   ; was 20\r\n") << QStringList{"A/k=30"}
        << QByteArray("[A]\r\nk =  30   ; was 20\r\n");
    // The quoted "26" already reads as 26, so setting 26 leaves the quotes in place.
    QTest::newRow("an unchanged value keeps its line as written")
        << QByteArray("[A]\r\nk=\"26\"\r\n") << QStringList{"A/k=26"} << QByteArray("[A]\r\nk=\"26\"\r\n");
    // Group and key match whatever their case, and the write keeps "[language]" and "Languages" as
    // the file spells them.
    QTest::newRow("spelling of group and key is the file's")
        << QByteArray("[language]\r\nLanguages=1\r\n") << QStringList{"Language/LanguageS=0"}
        << QByteArray("[language]\r\nLanguages=0\r\n");
    // The new key goes right after k=1, ahead of the blank line and the comment that come before
    // [B].
    QTest::newRow("new key after the group's last entry")
        << QByteArray("[A]\r\nk=1\r\n\r\n; next\r\n[B]\r\nj=2\r\n") << QStringList{"A/m=5"}
        << QByteArray("[A]\r\nk=1\r\nm=5\r\n\r\n; next\r\n[B]\r\nj=2\r\n");
    // The file uses bare LF, so the blank line, the new header and both new entries use LF too.
    QTest::newRow("new group at the end, in the file's line ends")
        << QByteArray("[A]\nk=1\n") << QStringList{"B/j=2", "B/i=3"}
        << QByteArray("[A]\nk=1\n\n[B]\nj=2\ni=3\n");
    // The first line ends in CRLF, so a CRLF is added after "k=1" and the new line ends with one
    // as well.
    QTest::newRow("no line end after the last line")
        << QByteArray("[A]\r\nk=1") << QStringList{"A/m=2"} << QByteArray("[A]\r\nk=1\r\nm=2\r\n");
    // With no line to copy the ending from, CRLF is used.
    QTest::newRow("empty document") << QByteArray() << QStringList{"A/k=1"} << QByteArray("[A]\r\nk=1\r\n");
    // Only the last "k" line of the repeated group is updated. The earlier k=1 is removed, while
    // both "[A]" headers stay.
    QTest::newRow("repeated group: the last line of the entry stays, the others go")
        << QByteArray("[A]\r\nk=1\r\n[B]\r\nj=2\r\n[A]\r\nk=3\r\n") << QStringList{"A/k=4"}
        << QByteArray("[A]\r\n[B]\r\nj=2\r\n[A]\r\nk=4\r\n");
    // The backslash continuation and its second line are replaced by one line holding the new
    // value.
    QTest::newRow("a value carried over two lines becomes one line")
        << QByteArray("[A]\r\nk=ab\\\r\n  cd\r\nm=1\r\n") << QStringList{"A/k=x"}
        << QByteArray("[A]\r\nk=x\r\nm=1\r\n");
    // A bare ';' would begin a comment and a raw newline would end the line, so the value is
    // quoted and the newline is written as \n.
    QTest::newRow("text that needs quotes and escapes")
        << QByteArray("[A]\r\nk=1\r\n") << QStringList{"A/k=a;b\n"} << QByteArray("[A]\r\nk=\"a;b\\n\"\r\n");
    QTest::newRow("byte order mark stays") << QByteArray("\xef\xbb\xbf[A]\r\nk=1\r\n") << QStringList{"A/k=2"}
                                           << QByteArray("\xef\xbb\xbf[A]\r\nk=2\r\n");
    // The length of 15 is given explicitly because the text contains a NUL byte, which would
    // otherwise end the literal early.
    QTest::newRow("binary garbage stays")
        << QByteArray("[A]\nk=1\n\x01\x02\xff\x00z\n", 15) << QStringList{"A/k=2"}
        << QByteArray("[A]\nk=2\n\x01\x02\xff\x00z\n", 15);
}

void TestIniDocument::editChangesOnlyItsEntries()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, edits);
    QFETCH(QByteArray, after);
    // The document is built from raw bytes; bytes() gives back the whole edited text.
    IniDocument document(before);
    apply(document, edits);
    QCOMPARE(document.bytes(), after);
}

void TestIniDocument::reads_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    // A null expected value marks a missing entry and an empty one marks an empty entry; reads()
    // checks the two apart.
    QTest::addColumn<QString>("expected"); // null: no such entry

    // A trailing backslash joins the next line, and the leading spaces of that next line are
    // dropped, giving "ab" + "cd".
    QTest::newRow("value over two lines") << QByteArray("[A]\nk=ab\\\n   cd\n") << "A"
                                          << "k" << QStringLiteral("abcd");
    // The quotes keep the spaces and the ';' inside them, and the text after the closing quote is
    // a comment.
    QTest::newRow("quoted, with a comment after it") << QByteArray("[A]\nk = \" x; y \" ; note\n") << "A"
                                                     << "k" << QStringLiteral(" x; y ");
    QTest::newRow("escapes") << QByteArray("[A]\nk=\\x65b9\\t\\\"\\\\\n") << "A"
                             << "k" << QString::fromUtf8("方\t\"\\");
    QTest::newRow("entries before any group are General") << QByteArray("top=1\n[A]\nk=2\n") << ""
                                                          << "top" << QStringLiteral("1");
    QTest::newRow("comment lines are no entries") << QByteArray("[A]\n;k=1\n#k=2\n") << "A"
                                                  << "k" << QString();
    // %20 in a key decodes to a space, so the lookup key "k a" matches.
    QTest::newRow("escaped key") << QByteArray("[A]\nk%20a=1\n") << "A"
                                 << "k a" << QStringLiteral("1");
    // A backslash in the key nests it below a subgroup, so it is found as group "A/x" with key
    // "y".
    QTest::newRow("key below a group") << QByteArray("[A]\nx\\y=2\n") << "A/x"
                                       << "y" << QStringLiteral("2");
    // A byte that is no valid UTF-8 is read as the single character the row expects, not dropped.
    QTest::newRow("text that is not UTF-8") << QByteArray("[A]\nk=\xe4\n") << "A"
                                            << "k" << QString::fromUtf8("ä");
    // Both spellings exist here; the entry spelled exactly like the key wins over the one matching
    // only when case is ignored.
    QTest::newRow("exact spelling wins") << QByteArray("[A]\nk=1\nK=2\n") << "A"
                                         << "k" << QStringLiteral("1");
    QTest::newRow("empty entry is empty, not missing") << QByteArray("[A]\nk=\n") << "A"
                                                       << "k" << QStringLiteral("");
    QTest::newRow("missing group") << QByteArray("[A]\nk=1\n") << "B"
                                   << "k" << QString();
}

void TestIniDocument::reads()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QString value = IniDocument(document).value(group, key);
    QCOMPARE(value, expected);
    // QCOMPARE treats a null QString and an empty one as equal, so nullness is compared on its
    // own.
    QCOMPARE(value.isNull(), expected.isNull());
}

void TestIniDocument::textRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    // QSettings itself cannot write characters beyond the basic plane.
    QTest::addColumn<bool>("qsettingsWrites");
    QTest::newRow("negative number") << "-40" << true;
    // This string is only written by IniDocument and then read by QSettings; the QSettings writing
    // step is skipped.
    QTest::newRow("outside the basic plane") << QString::fromUtf8("Ziel 🏁") << false;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("unicode") << QString::fromUtf8("Lenkrad ä 方向盘") << true;
    QTest::newRow("spaces around") << "  12  " << true;
    QTest::newRow("comma") << "a, b" << true;
    QTest::newRow("quotes") << "say \"hi\"" << true;
    QTest::newRow("backslash") << "C:\\ini\\data.ini" << true;
    QTest::newRow("line break") << "one\r\ntwo" << true;
    QTest::newRow("INI syntax") << "=[x];#%" << true;
    // Looks like the @Variant form QSettings uses for encoded values, so it has to be written in a
    // way that QSettings still reads as plain text.
    QTest::newRow("variant look-alike") << "@Variant(\\0\\0\\0\\x7f)" << true;
    // The literal is split so that the '1' is not taken as another hex digit of "\x01".
    QTest::newRow("control character before a digit") << QStringLiteral("\x01"
                                                                        "1\t2")
                                                      << true;
}

// What this side writes reads back the same here and in QSettings (UTF-8),
// and what QSettings writes reads the same here.
void TestIniDocument::textRoundTrips()
{
    QFETCH(QString, text);
    QFETCH(bool, qsettingsWrites);
    // The document starts with an entry for k, so setValue replaces a value instead of adding one.
    IniDocument document(QByteArray("[A]\r\nk=0\r\n"));
    document.setValue(QStringLiteral("A"), QStringLiteral("k"), text);
    QCOMPARE(IniDocument(document.bytes()).value(QStringLiteral("A"), QStringLiteral("k")), text);

    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.ini"));
    {
        QFile file(ours);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(document.bytes());
    }
    QSettings reader(ours, QSettings::IniFormat);
    // Set to UTF-8 so that QSettings decodes the bytes with the same encoding IniDocument writes.
    reader.setIniCodec("UTF-8");
    QCOMPARE(reader.value(QStringLiteral("A/k")).toString(), text);

    if (!qsettingsWrites)
        return;
    const QString theirs = dir.filePath(QStringLiteral("theirs.ini"));
    {
        QSettings writer(theirs, QSettings::IniFormat);
        writer.setIniCodec("UTF-8");
        writer.setValue(QStringLiteral("A/k"), text);
    }
    QFile file(theirs);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(IniDocument(file.readAll()).value(QStringLiteral("A"), QStringLiteral("k")), text);
}

QTEST_GUILESS_MAIN(TestIniDocument)
#include "tst_inidocument.moc"
