// Single entries of INI profiles, the profile folder and the built-in
// default profile. Every case works on small files in a private folder.
#include "filesizelimit.h"
#include "judgmentfilecheck.h"
#include "tuner/profiles/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// The default profile exactly as the program carries it.
const QByteArray builtInDefault = QByteArrayLiteral("[MachineSetUp]\r\n"
                                                    "ForceFeedback=\r\n"
                                                    "ExternalElastic=26\r\n"
                                                    "OuterDamping=59\r\n"
                                                    "ExternalMoment=91\r\n"
                                                    "ExternalFriction=9\r\n"
                                                    "\r\n"
                                                    "[GameEffect]\r\n"
                                                    "GameElastic=181\r\n"
                                                    "GameDamping=72\r\n"
                                                    "GameMoment=76\r\n"
                                                    "GameFriction=53\r\n"
                                                    "\r\n"
                                                    "[GameIsForce]\r\n"
                                                    "GameConstant=\r\n"
                                                    "GameSinOne=\r\n"
                                                    "GameSinTwo=\r\n"
                                                    "GameSinThree=\r\n"
                                                    "GameSinFour=\r\n"
                                                    "\r\n"
                                                    "[StreeingAngle]\r\n"
                                                    "SliderStreeingAngle=900\r\n"
                                                    "\r\n"
                                                    "[Yaxis]\r\n"
                                                    "YSwitch=0\r\n"
                                                    "YLow=\r\n"
                                                    "YHight=\r\n"
                                                    "\r\n"
                                                    "[Zaxis]\r\n"
                                                    "ZSwitch=0\r\n"
                                                    "ZLow=\r\n"
                                                    "ZHight=\r\n"
                                                    "\r\n"
                                                    "[RXaxis]\r\n"
                                                    "RXSwitch=0\r\n"
                                                    "RXLow=\r\n"
                                                    "RXHight=\r\n"
                                                    "\r\n"
                                                    "[RYaxis]\r\n"
                                                    "RYSwitch=0\r\n"
                                                    "RYLow=\r\n"
                                                    "RYHight=\r\n"
                                                    "\r\n"
                                                    "[RZaxis]\r\n"
                                                    "RZSwitch=0\r\n"
                                                    "RZLow=\r\n"
                                                    "RZHight=\r\n"
                                                    "\r\n"
                                                    "[Softward]\r\n"
                                                    "speed=0\r\n"
                                                    "type=0\r\n"
                                                    "\r\n"
                                                    "[Language]\r\n"
                                                    "Languages=1\r\n"
                                                    "\r\n"
                                                    "[RSaxis]\r\n"
                                                    "RSHight=\r\n"
                                                    "RSLow=\r\n"
                                                    "RSSwitch=0\r\n");

// Bytes that are no INI text at all, control characters and NULs included.
QByteArray garbage(int size)
{
    // (i * 37 + 11) & 0xff steps through every byte value once every 256 bytes, NUL included. For
    // example, i = 0 gives 11 and i = 1 gives 48.
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((i * 37 + 11) & 0xff));
    return bytes;
}

// Splitting on LF and removing CR makes CRLF and LF files give the same lines. A file ending in a
// line break gives a final empty line.
QStringList linesOf(const QString &path)
{
    QStringList lines;
    for (const QByteArray &line : contentsOf(path).split('\n'))
        lines << QString::fromUtf8(line).remove(QLatin1Char('\r'));
    return lines;
}

} // namespace

// All slots share one IniFile. The temporary folder is made anew before each test function and
// each data row.
class IniFileTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before every test function and every data row, so each case starts with an
    // empty private folder.
    void init();

    void builtInDefaultIsByteExact();
    void builtInDefaultReadsAsDocumented_data();
    void builtInDefaultReadsAsDocumented();

    void readsEntry_data();
    void readsEntry();
    void readSeesRewriteOfSameSizeAndTime();
    void readThroughMetaObject();

    void writeUpdatesEntry_data();
    void writeUpdatesEntry();
    void valueRoundTrips_data();
    void valueRoundTrips();
    void writeRefused_data();
    void writeRefused();
    void writeKeepsPermissions();

    void judgmentFile_data();
    void judgmentFile();
    void copyOfDefaultIsWritable();
    void judgmentFileMakesOneFolderLevelOnly();

private:
    // Writes the bytes to profile.ini in the current folder, replacing any earlier contents.
    // Returns an empty path if opening or writing fails.
    QString fixture(const QByteArray &bytes);

    QScopedPointer<QTemporaryDir> dir_;
    // Every read in a test goes through this one object, so anything it kept between calls would
    // show up in readSeesRewriteOfSameSizeAndTime.
    IniFile ini_;
};

void IniFileTest::init()
{
    dir_.reset(new QTemporaryDir);
    QVERIFY(dir_->isValid());
}

QString IniFileTest::fixture(const QByteArray &bytes)
{
    const QString path = dir_->filePath(QStringLiteral("profile.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void IniFileTest::builtInDefaultIsByteExact()
{
    // 622 is the byte count of the literal above, CRLF line ends included.
    QCOMPARE(builtInDefault.size(), 622);
    // Both spellings of the resource root name the same file.
    for (const char *name : {":/data.ini", "://data.ini"}) {
        // Both resource paths must open and give the same 622 bytes.
        QFile resource(QString::fromLatin1(name));
        QVERIFY2(resource.open(QIODevice::ReadOnly), name);
        QCOMPARE(resource.readAll(), builtInDefault);
    }
}

void IniFileTest::builtInDefaultReadsAsDocumented_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("force feedback is empty") << "MachineSetUp"
                                             << "ForceFeedback"
                                             << "";
    QTest::newRow("wheel friction") << "MachineSetUp"
                                    << "ExternalFriction"
                                    << "9";
    QTest::newRow("game spring") << "GameEffect"
                                 << "GameElastic"
                                 << "181";
    QTest::newRow("steering angle") << "StreeingAngle"
                                    << "SliderStreeingAngle"
                                    << "900";
    QTest::newRow("game mode") << "Softward"
                               << "type"
                               << "0";
    QTest::newRow("language") << "Language"
                              << "Languages"
                              << "1";
    // "LanguageS" differs from the file's "Languages" only in case, and it still reads 1.
    QTest::newRow("language, switch spelling") << "Language"
                                               << "LanguageS"
                                               << "1";
    QTest::newRow("last entry") << "RSaxis"
                                << "RSSwitch"
                                << "0";
}

void IniFileTest::builtInDefaultReadsAsDocumented()
{
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    // JudgmentFile first copies the built-in default into the folder as data.ini, and the row then
    // reads from that copy.
    QCOMPARE(ini_.JudgmentFile(dir_->path(), QStringLiteral("data.ini")), 0);
    // Starts as a value the read has to overwrite, so a call that left value untouched would fail
    // the row.
    QString value = QStringLiteral("caller's value");
    QCOMPARE(ini_.ReadIniFile(dir_->filePath(QStringLiteral("data.ini")), group, key, value), 0);
    QCOMPARE(value, expected);
}

void IniFileTest::readsEntry_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no file at the path
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("expected"); // starts as "caller's value"

    // Rows that expect kept are the failing reads (-1), which leave the caller's value as it was.
    const QString kept = QStringLiteral("caller's value");
    const QByteArray profile("[Language]\r\nLanguages=1\r\n\r\n[MachineSetUp]\r\nForceFeedback=\r\n");

    QTest::newRow("entry") << profile << "Language"
                           << "Languages" << 0 << "1";
    QTest::newRow("empty entry") << profile << "MachineSetUp"
                                 << "ForceFeedback" << 0 << "";
    // A missing key still returns 0 and clears the value to empty, unlike a missing file, which
    // returns -1.
    QTest::newRow("key missing") << profile << "Language"
                                 << "Other" << 0 << "";
    QTest::newRow("group missing") << profile << "RSaxis"
                                   << "RSSwitch" << 0 << "";
    QTest::newRow("key in other case") << profile << "Language"
                                       << "LanguageS" << 0 << "1";
    QTest::newRow("group in other case") << profile << "LANGUAGE"
                                         << "languages" << 0 << "1";
    QTest::newRow("no file") << QByteArray() << "Language"
                             << "Languages" << -1 << kept;
    QTest::newRow("empty file") << QByteArray("") << "Language"
                                << "Languages" << 0 << "";
    // An empty key is refused with -1 and leaves the value untouched, even though the file exists.
    QTest::newRow("empty key") << profile << "Language"
                               << "" << -1 << kept;
    // An empty group reads the [General] section, so the row gets 5 and not the 6 in [A].
    QTest::newRow("empty group is the General section") << QByteArray("[General]\nk=5\n[A]\nk=6\n") << ""
                                                        << "k" << 0 << "5";
    QTest::newRow("escaped unicode") << QByteArray("[A]\nk=Lenkrad \\xe4 \\x65b9\\x5411\\x76d8\n") << "A"
                                     << "k" << 0 << QString::fromUtf8("Lenkrad ä 方向盘");
    QTest::newRow("LF line ends, no final line end") << QByteArray("[A]\nk=1\nj=2") << "A"
                                                     << "j" << 0 << "2";
    // In a repeated group, the k of the later [A] part (3) wins over the earlier one (1).
    QTest::newRow("duplicate group, later entry wins")
        << QByteArray("[A]\r\nk=1\r\nm=4\r\n[B]\r\nj=2\r\n[A]\r\nk=3\r\n") << "A"
        << "k" << 0 << "3";
    // m appears only in the first [A] part, and it is still found there.
    QTest::newRow("duplicate group, entry of the first part")
        << QByteArray("[A]\r\nk=1\r\nm=4\r\n[B]\r\nj=2\r\n[A]\r\nk=3\r\n") << "A"
        << "m" << 0 << "4";
    QTest::newRow("binary garbage after the entry") << QByteArray("[A]\r\nk=1\r\n") + garbage(4000) << "A"
                                                    << "k" << 0 << "1";
    QTest::newRow("binary garbage only") << garbage(4000) << "A"
                                         << "k" << 0 << "";
    // 1 << 20 is 1,048,576 characters of 'x', which must come back whole.
    QTest::newRow("very long value") << QByteArray("[A]\nk=") + QByteArray(1 << 20, 'x') + "\n"
                                     << "A"
                                     << "k" << 0 << QString(1 << 20, QLatin1Char('x'));
    // A damaged line of 1,048,576 'y' bytes must not stop the reader from finding k on the line
    // after it.
    QTest::newRow("very long damaged line before the entry")
        << QByteArray("[A]\n") + QByteArray(1 << 20, 'y') + "\nk=2\n"
        << "A"
        << "k" << 0 << "2";
}

void IniFileTest::readsEntry()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(int, result);
    QFETCH(QString, expected);

    // A null file in the row means no file is written, so the path points at a name that does not
    // exist.
    const QString path = file.isNull() ? dir_->filePath(QStringLiteral("missing.ini")) : fixture(file);
    QVERIFY(!path.isEmpty());
    QString value = QStringLiteral("caller's value");
    QCOMPARE(ini_.ReadIniFile(path, group, key, value), result);
    QCOMPARE(value, expected);
    // Reading never creates or changes the file.
    QCOMPARE(QFileInfo::exists(path), !file.isNull());
    // A missing file must stay missing, and an existing one must keep exactly the bytes the row
    // wrote.
    QCOMPARE(contentsOf(path), file.isNull() ? QByteArray() : file);
}

// A profile replaced by one of the same size within the same clock tick must
// still read with its new contents: nothing may be cached between calls.
void IniFileTest::readSeesRewriteOfSameSizeAndTime()
{
    // "k=26" and "k=27" are the same length, so the rewrite keeps the file size.
    const QString path = fixture("[A]\r\nk=26\r\n");
    QString value;
    QCOMPARE(ini_.ReadIniFile(path, QStringLiteral("A"), QStringLiteral("k"), value), 0);
    QCOMPARE(value, QStringLiteral("26"));

    // The old modification time is saved here and set again after the rewrite, so size and time
    // both match the first version.
    const QDateTime modified = QFileInfo(path).lastModified();
    QVERIFY(!fixture("[A]\r\nk=27\r\n").isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    QCOMPARE(ini_.ReadIniFile(path, QStringLiteral("A"), QStringLiteral("k"), value), 0);
    QCOMPARE(value, QStringLiteral("27"));
}

// Calls ReadIniFile through Qt's meta-object system, with the value passed as a QString reference
// that the call fills in.
void IniFileTest::readThroughMetaObject()
{
    const QString path = fixture("[Language]\r\nLanguages=1\r\n");
    // -2 is neither 0 nor -1, so a result the call never set would be caught.
    int result = -2;
    QString value;
    QVERIFY(QMetaObject::invokeMethod(&ini_, "ReadIniFile", Qt::DirectConnection, Q_RETURN_ARG(int, result),
                                      Q_ARG(QString, path), Q_ARG(QString, QStringLiteral("Language")),
                                      Q_ARG(QString, QStringLiteral("Languages")), Q_ARG(QString &, value)));
    QCOMPARE(result, 0);
    QCOMPARE(value, QStringLiteral("1"));
}

void IniFileTest::writeUpdatesEntry_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("present"); // lines the file must have
    QTest::addColumn<QStringList>("absent");  // lines it must not have

    // Spelled "Languages", which some rows then write with a key or group in another case.
    const QByteArray language("[Language]\r\nLanguages=1\r\n");

    QTest::newRow("replaces the value")
        << QByteArray("[MachineSetUp]\r\nExternalElastic=26\r\nOuterDamping=59\r\n") << "MachineSetUp"
        << "ExternalElastic"
        << "30" << QStringList{"[MachineSetUp]", "ExternalElastic=30", "OuterDamping=59"}
        << QStringList{"ExternalElastic=26"};
    // Writing "LanguageS" updates the existing "Languages" line in place; no second line with the
    // other spelling appears.
    QTest::newRow("key in other case keeps the file's spelling")
        << language << "Language"
        << "LanguageS"
        << "0" << QStringList{"[Language]", "Languages=0"} << QStringList{"Languages=1", "LanguageS=0"};
    QTest::newRow("group in other case keeps the file's spelling")
        << language << "language"
        << "Languages"
        << "0" << QStringList{"[Language]", "Languages=0"} << QStringList{"[language]"};
    // The new key goes into the existing [language] section, and no [Language] section is added.
    QTest::newRow("new key joins the group as the file spells it")
        << QByteArray("[language]\r\nx=1\r\n") << "Language"
        << "Languages"
        << "1" << QStringList{"[language]", "x=1", "Languages=1"} << QStringList{"[Language]"};
    // After the write only "k=3" is left; the line spelled "K" is removed rather than updated.
    QTest::newRow("two spellings of one key become one")
        << QByteArray("[A]\r\nk=1\r\nK=2\r\n") << "A"
        << "k"
        << "3" << QStringList{"k=3"} << QStringList{"k=1", "K=2", "K=3"};
    QTest::newRow("entries the program does not know stay")
        << QByteArray("[Other]\r\nfoo=bar\r\n\r\n[A]\r\nk=1\r\n") << "A"
        << "k"
        << "2" << QStringList{"[Other]", "foo=bar", "[A]", "k=2"} << QStringList();
    QTest::newRow("new group") << QByteArray("[A]\r\nk=1\r\n") << "New"
                               << "n"
                               << "v" << QStringList{"[A]", "k=1", "[New]", "n=v"} << QStringList();
    // An empty value is written as "k=" with nothing after the '='.
    QTest::newRow("empty text is written as nothing") << QByteArray("[A]\r\nk=1\r\n") << "A"
                                                      << "k"
                                                      << "" << QStringList{"k="} << QStringList{"k=1"};
    // With an empty group, the entry goes into a [General] section, and [A] keeps k=1.
    QTest::newRow("empty group is the General section")
        << QByteArray("[A]\r\nk=1\r\n") << ""
        << "top"
        << "t" << QStringList{"[General]", "top=t", "k=1"} << QStringList();
    // A line without '=' is no entry, but the rewrite keeps it word for word.
    QTest::newRow("damaged lines are no entries but stay")
        << QByteArray("[A]\r\nno equals sign\r\nk=1\r\n[B]\r\nj=2\r\n") << "B"
        << "j"
        << "3" << QStringList{"no equals sign", "k=1", "j=3"} << QStringList{"j=2"};
}

void IniFileTest::writeUpdatesEntry()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    const QString path = fixture(before);
    QCOMPARE(ini_.WriteIniFile(path, group, key, value), 0);

    const QStringList lines = linesOf(path);
    for (const QString &line : present)
        QVERIFY2(lines.contains(line), qPrintable(line));
    for (const QString &line : absent)
        QVERIFY2(!lines.contains(line), qPrintable(line));
    // One section per group, however it was spelled.
    const QString header = QStringLiteral("[%1]").arg(group.isEmpty() ? QStringLiteral("General") : group);
    // Headers are counted without regard to case, so "[language]" and "[Language]" would count as
    // two and fail the check.
    QCOMPARE(std::count_if(lines.cbegin(), lines.cend(),
                           [&](const QString &line) {
                               return line.compare(header, Qt::CaseInsensitive) == 0;
                           }),
             1);

    QString readBack;
    // Reading back with the same group and key must give exactly the value that was written.
    QCOMPARE(ini_.ReadIniFile(path, group, key, readBack), 0);
    QCOMPARE(readBack, value);
    // Nothing but the profile is left in its folder (no temporary or lock files).
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("profile.ini")});
}

void IniFileTest::valueRoundTrips_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    const QString force = QStringLiteral("MachineSetUp");
    const QString feedback = QStringLiteral("ForceFeedback");
    QTest::newRow("negative number") << force << feedback << "-40";
    QTest::newRow("letters") << force << feedback << "4x0";
    QTest::newRow("empty") << force << feedback << "";
    // Unlike the IniDocument table, this row includes a character outside the basic plane, because
    // no QSettings write is involved here.
    QTest::newRow("unicode") << force << feedback << QString::fromUtf8("Lenkrad ä 方向盘 🏁");
    QTest::newRow("spaces around") << force << feedback << "  12  ";
    QTest::newRow("comma") << force << feedback << "a, b";
    QTest::newRow("quotes") << force << feedback << "say \"hi\"";
    QTest::newRow("backslash") << force << feedback << "C:\\ini\\data.ini";
    QTest::newRow("line break") << force << feedback << "one\r\ntwo";
    QTest::newRow("INI syntax") << force << feedback << "=[x];#%";
    QTest::newRow("variant look-alike") << force << feedback << "@Variant(\\0\\0\\0\\x7f)";
    // 5000 digits, much longer than any line in the default profile.
    QTest::newRow("long") << force << feedback << QString(5000, QLatin1Char('7'));
    QTest::newRow("unicode group and key")
        << QString::fromUtf8("Gruppe ä") << QString::fromUtf8("Schlüssel 方") << "1";
    // "RSaxis2" is a new group, apart from the existing "RSaxis".
    QTest::newRow("new entry in a new group") << "RSaxis2"
                                              << "RSLow"
                                              << "100";
}

// Starting from the built-in default, a value written is read back unchanged
// and the entries around it keep theirs.
void IniFileTest::valueRoundTrips()
{
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QString, value);

    // Every row starts from a fresh copy of the 622-byte default profile.
    const QString path = fixture(builtInDefault);
    QCOMPARE(ini_.WriteIniFile(path, group, key, value), 0);
    QString readBack;
    QCOMPARE(ini_.ReadIniFile(path, group, key, readBack), 0);
    QCOMPARE(readBack, value);

    // ExternalElastic and RSSwitch are in the first and last groups of the default, so a write
    // anywhere in between must leave both as they were.
    QString neighbour;
    QCOMPARE(ini_.ReadIniFile(path, QStringLiteral("MachineSetUp"), QStringLiteral("ExternalElastic"),
                              neighbour),
             0);
    QCOMPARE(neighbour, QStringLiteral("26"));
    QCOMPARE(ini_.ReadIniFile(path, QStringLiteral("RSaxis"), QStringLiteral("RSSwitch"), neighbour), 0);
    QCOMPARE(neighbour, QStringLiteral("0"));
}

void IniFileTest::writeRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // kind chooses the setup: "missing" for no file, "folder" for a directory at the path,
    // "read-only", "file" for a plain writable copy, and "full disk" for a capped file size.
    QTest::newRow("no file") << "missing"
                             << "ForceFeedback"
                             << "1";
    QTest::newRow("folder in its place") << "folder"
                                         << "ForceFeedback"
                                         << "1";
    QTest::newRow("read-only file") << "read-only"
                                    << "ForceFeedback"
                                    << "1";
    QTest::newRow("empty key") << "file"
                               << ""
                               << "1";
    // A key made of slashes alone is refused like an empty one.
    QTest::newRow("key of slashes only") << "file"
                                         << "//"
                                         << "1";
    // The new file would be larger than the disk allows: the profile must
    // stay whole, not end cut short.
    QTest::newRow("disk fills while writing") << "full disk"
                                              << "ForceFeedback" << QString(600, QLatin1Char('9'));
    // With an empty value, the room left is only 100 bytes, less than the 622 the profile already
    // takes, so even a same-sized rewrite cannot fit.
    QTest::newRow("disk already full") << "full disk"
                                       << "ForceFeedback"
                                       << "";
}

void IniFileTest::writeRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QFETCH(QString, value);

    // The missing and folder kinds use their own names. Every other kind writes a copy of the
    // default to profile.ini.
    const QString path = kind == QLatin1String("missing")  ? dir_->filePath(QStringLiteral("missing.ini"))
                         : kind == QLatin1String("folder") ? dir_->filePath(QStringLiteral("folder.ini"))
                                                           : fixture(builtInDefault);
    QVERIFY(!path.isEmpty());
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder.ini")));
    if (kind == QLatin1String("read-only"))
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));

    int result = 0;
    if (kind == QLatin1String("full disk")) {
        // Room for the profile as it is, but not for the longer one.
        const rlim_t room = value.isEmpty() ? 100 : static_cast<rlim_t>(builtInDefault.size() + 100);
        // The limit holds only inside this block. isActive is checked so that the row does not
        // pass without the limit in force.
        FileSizeLimit limit(room);
        QVERIFY(limit.isActive());
        result = ini_.WriteIniFile(path, QStringLiteral("MachineSetUp"), key, value);
    } else {
        result = ini_.WriteIniFile(path, QStringLiteral("MachineSetUp"), key, value);
    }
    QCOMPARE(result, -1);

    // After a refused write, a missing file stays missing, the folder stays a folder, and any
    // profile keeps its 622 default bytes.
    if (kind == QLatin1String("missing"))
        QVERIFY(!QFileInfo::exists(path));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(contentsOf(path), builtInDefault);
    const QStringList left =
        QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // At most one entry may be left in the folder, namely the profile or the folder itself, so no
    // temporary file stays behind.
    QVERIFY2(left.size() <= 1, qPrintable(left.join(QLatin1Char(' '))));
}

void IniFileTest::writeKeepsPermissions()
{
    const QString path = fixture(builtInDefault);
    const QFileDevice::Permissions ownerAndGroup = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ReadUser | QFileDevice::WriteUser
                                                   | QFileDevice::ReadGroup;
    // These are unusual permissions, with no group write and nothing for others, so any change
    // made by the write shows in the comparison.
    QVERIFY(QFile::setPermissions(path, ownerAndGroup));
    // The key spelling differs in case from "Languages" on purpose, so the write updates an
    // existing entry.
    QCOMPARE(ini_.WriteIniFile(path, QStringLiteral("Language"), QStringLiteral("LanguageS"),
                               QStringLiteral("0")),
             0);
    // The write has to keep the exact permission set that was on the file before.
    QCOMPARE(QFileInfo(path).permissions(), ownerAndGroup);
}

void IniFileTest::judgmentFile_data()
{
    QTest::addColumn<bool>("folderExists");
    // An empty fileName makes checkJudgmentFile call the one-argument JudgmentFile.
    QTest::addColumn<QString>("fileName");    // empty: the one-argument form
    QTest::addColumn<QByteArray>("existing"); // null: no such file before
    QTest::addColumn<QStringList>("filesAfter");
    QTest::addColumn<QByteArray>("contentsAfter");

    const QByteArray mine("[Mine]\r\nk=1\r\n");
    // With "Null" as the name, only the folder is made and no file is placed in it.
    QTest::newRow("folder only") << false << "Null" << QByteArray() << QStringList() << QByteArray();
    QTest::newRow("folder only, one-argument form")
        << false << "" << QByteArray() << QStringList() << QByteArray();
    QTest::newRow("folder and profile")
        << false << "b.ini" << QByteArray() << QStringList{"b.ini"} << builtInDefault;
    QTest::newRow("profile in existing folder")
        << true << "b.ini" << QByteArray() << QStringList{"b.ini"} << builtInDefault;
    // An existing profile keeps its own contents and is not replaced by the default.
    QTest::newRow("existing profile untouched") << true << "b.ini" << mine << QStringList{"b.ini"} << mine;
    // An empty existing file is left empty as well, since existing is not null.
    QTest::newRow("existing empty profile untouched")
        << true << "b.ini" << QByteArray("") << QStringList{"b.ini"} << QByteArray("");
    // Only "Null" with a capital letter means no file; "null" is an ordinary name and gets the
    // default profile.
    QTest::newRow("null in lower case names a file")
        << true << "null" << QByteArray() << QStringList{"null"} << builtInDefault;
}

void IniFileTest::judgmentFile()
{
    // The folder "ini" does not exist yet unless the row sets folderExists.
    checkJudgmentFile(ini_, dir_->filePath(QStringLiteral("ini")));
}

// The copy of the read-only resource must take the program's later writes.
void IniFileTest::copyOfDefaultIsWritable()
{
    QCOMPARE(ini_.JudgmentFile(dir_->path(), QStringLiteral("data.ini")), 0);
    const QString path = dir_->filePath(QStringLiteral("data.ini"));
    // The built-in default is read-only, yet its copy must be writable and readable by its owner.
    QVERIFY(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
    QVERIFY(QFileInfo(path).permissions() & QFileDevice::ReadOwner);

    // Written as "LanguageS" and read as "Languages", so both calls reach the same entry of the
    // copied file.
    QCOMPARE(ini_.WriteIniFile(path, QStringLiteral("Language"), QStringLiteral("LanguageS"),
                               QStringLiteral("0")),
             0);
    QString value;
    QCOMPARE(ini_.ReadIniFile(path, QStringLiteral("Language"), QStringLiteral("Languages"), value), 0);
    QCOMPARE(value, QStringLiteral("0"));
}

void IniFileTest::judgmentFileMakesOneFolderLevelOnly()
{
    const QString parent = dir_->filePath(QStringLiteral("a"));
    // Neither "a" nor "a/ini" exists, and JudgmentFile makes only the last folder level, so it
    // returns -1.
    QCOMPARE(ini_.JudgmentFile(parent + QStringLiteral("/ini"), QStringLiteral("data.ini")), -1);
    // Failing leaves nothing behind; not even the parent folder is created.
    QVERIFY(!QFileInfo::exists(parent));
}

// QTEST_GUILESS_MAIN runs the tests inside a QCoreApplication, with no GUI objects.
QTEST_GUILESS_MAIN(IniFileTest)
#include "tst_inifile.moc"
