// Plain text files line by line, and the making of a folder and a file.
#include "filesizelimit.h"
#include "judgmentfilecheck.h"
#include "tuner/profiles/txtfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Bytes that are no text: no line ends, NULs and invalid UTF-8 included.
QByteArray garbage(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i) {
        // Stepping by 37, which shares no factor with 256, runs through every byte value once in
        // each 256 bytes, so 4000 bytes hold NULs, high bytes and broken UTF-8 sequences many
        // times over.
        const char byte = static_cast<char>((i * 37 + 11) & 0xff);
        // CR and LF become NUL so the whole blob stays one line, and the row can expect exactly
        // the blob followed by end.
        bytes.append(byte == '\n' || byte == '\r' ? '\0' : byte);
    }
    return bytes;
}

} // namespace

class TxtFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readAppendsLines_data();
    void readAppendsLines();
    void readRefused_data();
    void readRefused();

    void writeReplacesContents_data();
    void writeReplacesContents();
    void writeRefused_data();
    void writeRefused();
    void writtenLinesReadBack();

    void judgmentFile_data();
    void judgmentFile();
    void judgmentFileMakesOneFolderLevelOnly();

private:
    QString fixture(const QByteArray &bytes);

    // Made anew by init before each test function and row, so every case starts in an empty
    // folder; the previous folder goes when the pointer is reset.
    QScopedPointer<QTemporaryDir> dir_;
    TxtFile txt_;
};

void TxtFileTest::init()
{
    dir_.reset(new QTemporaryDir);
    QVERIFY(dir_->isValid());
}

// Always writes a.txt in the current temp folder, replacing what is there, and returns an empty
// path if opening or writing fails; callers check for that before use.
QString TxtFileTest::fixture(const QByteArray &bytes)
{
    const QString path = dir_->filePath(QStringLiteral("a.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TxtFileTest::readAppendsLines_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected"); // after the caller's "kept"

    QTest::newRow("CR LF line ends") << QByteArray("x\r\ny\r\n") << QStringList{"x", "y"};
    QTest::newRow("LF, no final line end") << QByteArray("x\ny") << QStringList{"x", "y"};
    QTest::newRow("empty file") << QByteArray("") << QStringList();
    QTest::newRow("empty lines kept") << QByteArray("x\n\n\ny\n") << QStringList{"x", "", "", "y"};
    QTest::newRow("UTF-8") << QByteArray("Lenkrad \xc3\xa4\n\xe6\x96\xb9\xe5\x90\x91\xe7\x9b\x98\n")
                           << QStringList{QString::fromUtf8("Lenkrad ä"), QString::fromUtf8("方向盘")};
    // A line of 1 << 20 = 1,048,576 characters must come back whole, so reading has no fixed
    // line-length cap; the last line here has no line end.
    QTest::newRow("very long line") << QByteArray(1 << 20, 'x') + "\nend"
                                    << QStringList{QString(1 << 20, QLatin1Char('x')), "end"};
    const QByteArray noText = garbage(4000);
    // The expected line is the blob decoded with fromUtf8, so the row passes only if ReadFile
    // turns the invalid bytes into the same replacement characters.
    QTest::newRow("binary garbage") << noText + "\nend\n"
                                    << QStringList{QString::fromUtf8(noText.constData(), noText.size()),
                                                   "end"};
}

void TxtFileTest::readAppendsLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);

    const QString path = fixture(file);
    QVERIFY(!path.isEmpty());
    // The list starts with one entry to show that ReadFile appends after it rather than clearing
    // it.
    QStringList lines{QStringLiteral("kept")};
    QCOMPARE(txt_.ReadFile(path, lines), 0);
    QCOMPARE(lines, QStringList{QStringLiteral("kept")} + expected);
}

void TxtFileTest::readRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no file") << "missing";
    QTest::newRow("folder in its place") << "folder";
}

void TxtFileTest::readRefused()
{
    QFETCH(QString, kind);

    const QString path = dir_->filePath(QStringLiteral("a.txt"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    QStringList lines{QStringLiteral("kept")};
    // Both a missing path and a folder give -1 and leave the list as it was, with nothing
    // appended.
    QCOMPARE(txt_.ReadFile(path, lines), -1);
    QCOMPARE(lines, QStringList{QStringLiteral("kept")});
}

void TxtFileTest::writeReplacesContents_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("after");

    // The old file held three CR LF lines and the new one must hold only two LF lines, so writing
    // truncates and never keeps CR LF.
    QTest::newRow("longer contents") << QByteArray("old 1\r\nold 2\r\nold 3\r\n") << QStringList{"x", "y"}
                                     << QByteArray("x\ny\n");
    QTest::newRow("shorter contents")
        << QByteArray("a\n") << QStringList{"first", "second"} << QByteArray("first\nsecond\n");
    QTest::newRow("empty list empties the file") << QByteArray("a\nb\n") << QStringList() << QByteArray("");
    QTest::newRow("empty lines") << QByteArray("a\n") << QStringList{"", ""} << QByteArray("\n\n");
    QTest::newRow("UTF-8") << QByteArray("a\n") << QStringList{QString::fromUtf8("Lenkrad ä 方向盘")}
                           << QByteArray("Lenkrad \xc3\xa4 \xe6\x96\xb9\xe5\x90\x91\xe7\x9b\x98\n");
}

void TxtFileTest::writeReplacesContents()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, after);

    const QString path = fixture(before);
    QCOMPARE(txt_.WriteFile(path, lines), 0);
    QCOMPARE(contentsOf(path), after);
    // Only a.txt may remain in the folder, hidden entries included, so no temporary or backup file
    // is left behind after a write.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("a.txt")});
}

void TxtFileTest::writeRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no file") << "missing";
    QTest::newRow("folder in its place") << "folder";
    QTest::newRow("read-only file") << "read-only";
    QTest::newRow("disk fills while writing") << "full disk";
}

void TxtFileTest::writeRefused()
{
    QFETCH(QString, kind);

    const QByteArray before("line one\nline two\n");
    const QString path = dir_->filePath(QStringLiteral("a.txt"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else if (kind != QLatin1String("missing"))
        QCOMPARE(fixture(before), path);
    if (kind == QLatin1String("read-only"))
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));

    // Two 300-character lines make 602 bytes with their line ends, more than the 200 given to
    // FileSizeLimit, so in the full-disk row the write fails partway.
    const QStringList lines{QString(300, QLatin1Char('n')), QString(300, QLatin1Char('m'))};
    int result = 0;
    if (kind == QLatin1String("full disk")) {
        // The limit lives only inside this block, so it covers this one WriteFile call and not the
        // checks below.
        FileSizeLimit limit(200);
        QVERIFY(limit.isActive());
        result = txt_.WriteFile(path, lines);
    } else {
        result = txt_.WriteFile(path, lines);
    }
    QCOMPARE(result, -1);

    // A failed write must not create the file, must leave a folder as a folder, and must leave an
    // existing file with its old bytes.
    if (kind == QLatin1String("missing"))
        QVERIFY(!QFileInfo::exists(path));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(contentsOf(path), before);
    const QStringList left =
        QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // At most one entry, the a.txt path itself, may be left; the message lists any extra names so
    // a leftover temp file shows in the failure.
    QVERIFY2(left.size() <= 1, qPrintable(left.join(QLatin1Char(' '))));
}

void TxtFileTest::writtenLinesReadBack()
{
    // An empty line and spaces at both ends must survive the write and read unchanged.
    const QStringList lines{QStringLiteral("x"), QString(), QString::fromUtf8("方向盘"),
                            QStringLiteral(" y ")};
    const QString path = fixture("old\n");
    QCOMPARE(txt_.WriteFile(path, lines), 0);
    QStringList readBack;
    QCOMPARE(txt_.ReadFile(path, readBack), 0);
    QCOMPARE(readBack, lines);
}

void TxtFileTest::judgmentFile_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QString>("fileName");    // empty: the one-argument form
    QTest::addColumn<QByteArray>("existing"); // null: no such file before
    QTest::addColumn<QStringList>("filesAfter");
    QTest::addColumn<QByteArray>("contentsAfter");

    // With the name Null only the folder is made, while the lower-case row below makes a file
    // called null, so the match is case-sensitive.
    QTest::newRow("folder only") << false << "Null" << QByteArray() << QStringList() << QByteArray();
    QTest::newRow("folder only, one-argument form")
        << false << "" << QByteArray() << QStringList() << QByteArray();
    QTest::newRow("folder and empty file")
        << false << "a.txt" << QByteArray() << QStringList{"a.txt"} << QByteArray("");
    QTest::newRow("empty file in existing folder")
        << true << "a.txt" << QByteArray() << QStringList{"a.txt"} << QByteArray("");
    // An existing file keeps its bytes, so an empty file is created only when none is there.
    QTest::newRow("existing file untouched")
        << true << "a.txt" << QByteArray("x\ny\n") << QStringList{"a.txt"} << QByteArray("x\ny\n");
    QTest::newRow("null in lower case names a file")
        << true << "null" << QByteArray() << QStringList{"null"} << QByteArray("");
}

void TxtFileTest::judgmentFile()
{
    // Each row above runs this call with txt_ and a txt folder inside the fresh temp folder.
    checkJudgmentFile(txt_, dir_->filePath(QStringLiteral("txt")));
}

void TxtFileTest::judgmentFileMakesOneFolderLevelOnly()
{
    const QString parent = dir_->filePath(QStringLiteral("a"));
    // Folder a does not exist, so a/txt would need two new levels; JudgmentFile returns -1 and
    // makes neither level, not even a.
    QCOMPARE(txt_.JudgmentFile(parent + QStringLiteral("/txt"), QStringLiteral("a.txt")), -1);
    QVERIFY(!QFileInfo::exists(parent));
    // An empty folder path is refused as well.
    QCOMPARE(txt_.JudgmentFile(QString(), QStringLiteral("a.txt")), -1);
}

QTEST_GUILESS_MAIN(TxtFileTest)
#include "tst_txtfile.moc"
