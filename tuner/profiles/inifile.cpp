#include "tuner/profiles/inifile.h"

#include "tuner/profiles/filereplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace {

const char builtInDefaultProfile[] = ":/data.ini";

// The entry path as QSettings sees "/" + group + "/" + key: empty parts
// vanish, so "/A//k/" and "A/k" are the same entry.
QString normalizedPath(const QString &path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// Profiles name groups and keys without regard to case (`Languages` and
// `LanguageS` are one entry), but QSettings matches them exactly on this
// platform. Find the spelling the file already uses; a new key goes into an
// existing group under the group's spelling in the file.
struct EntrySpelling {
    QString path;           // the spelling to read or write
    QStringList duplicates; // other spellings of the same entry in the file
};

EntrySpelling spellingInFile(const QSettings &settings, const QString &group, const QString &key)
{
    const QString wanted = normalizedPath(group + QLatin1Char('/') + key);
    const QStringList keys = settings.allKeys();

    QStringList matches;
    for (const QString &existing : keys) {
        if (existing.compare(wanted, Qt::CaseInsensitive) == 0)
            matches << existing;
    }
    EntrySpelling result;
    if (!matches.isEmpty()) {
        result.path = matches.contains(wanted) ? wanted : matches.first();
        matches.removeOne(result.path);
        result.duplicates = matches;
        return result;
    }

    result.path = wanted;
    const QString groupPath = normalizedPath(group);
    if (groupPath.isEmpty())
        return result;
    QString groupInFile;
    for (const QString &existing : keys) {
        if (existing.size() <= groupPath.size() || existing.at(groupPath.size()) != QLatin1Char('/'))
            continue;
        const QString prefix = existing.left(groupPath.size());
        if (prefix == groupPath)
            return result;
        if (groupInFile.isEmpty() && prefix.compare(groupPath, Qt::CaseInsensitive) == 0)
            groupInFile = prefix;
    }
    if (!groupInFile.isEmpty())
        result.path = groupInFile + wanted.mid(groupPath.size());
    return result;
}

// An empty key would make "/" + group + "/" the plain key named like the
// group, so reads and writes of it would hit another entry.
bool isUsableKey(const QString &key)
{
    return !normalizedPath(key).isEmpty();
}

// Profile contents copied to a path of their own for one call. QSettings
// keeps parsed files in a process-wide cache and trusts it while the file's
// size and modification time look the same, which a quick rewrite of a
// profile can keep; a path never seen before is always parsed afresh.
class Snapshot
{
public:
    bool take(const QByteArray &bytes) { return dir_.isValid() && profilefiles::writeNewFile(path(), bytes); }
    QString path() const { return dir_.filePath(QStringLiteral("profile.ini")); }
    QString freshPath() const { return dir_.filePath(QStringLiteral("check.ini")); }

private:
    QTemporaryDir dir_;
};

using EntryMap = QMap<QString, QVariant>;

EntryMap entriesOf(const QSettings &settings)
{
    EntryMap entries;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        entries.insert(key, settings.value(key));
    return entries;
}

} // namespace

IniFile::IniFile(QObject *parent)
    : QObject(parent)
{
}

int IniFile::ReadIniFile(const QString &FilePath, const QString &stGroupName, const QString &stName,
                         QString &data)
{
    if (!isUsableKey(stName) || !QFileInfo(FilePath).isFile())
        return -1;
    QByteArray bytes;
    if (!profilefiles::readWholeFile(FilePath, &bytes))
        return -1;

    Snapshot snapshot;
    // Without a scratch folder, read the profile in place rather than not at all.
    const QString source = snapshot.take(bytes) ? snapshot.path() : FilePath;
    const QSettings settings(source, QSettings::IniFormat);
    if (settings.status() == QSettings::AccessError)
        return -1;
    // A damaged file still yields the entries before and around the damage;
    // anything it lacks reads as empty, like a missing entry.
    data = settings.value(spellingInFile(settings, stGroupName, stName).path).toString();
    return 0;
}

int IniFile::WriteIniFile(const QString &FilePath, const QString &stGroupName, const QString &stName,
                          const QString &data)
{
    const QFileInfo target(FilePath);
    if (!isUsableKey(stName) || !target.isFile() || profilefiles::isMarkedReadOnly(target))
        return -1;
    QByteArray bytes;
    if (!profilefiles::readWholeFile(FilePath, &bytes))
        return -1;

    // The entry is set in a scratch copy, the copy is read back by a fresh
    // parser, and only a copy that holds every entry replaces the profile.
    // QSettings alone would rename a cut-short file into place when the disk
    // fills up, and report success.
    Snapshot snapshot;
    if (!snapshot.take(bytes))
        return -1;
    EntryMap expected;
    {
        // A file with damaged lines is rewritten with the entries that could
        // be read, as QSettings does; the damaged lines are not entries.
        QSettings settings(snapshot.path(), QSettings::IniFormat);
        const EntrySpelling entry = spellingInFile(settings, stGroupName, stName);
        for (const QString &duplicate : entry.duplicates)
            settings.remove(duplicate);
        settings.setValue(entry.path, data);
        settings.sync();
        if (settings.status() == QSettings::AccessError)
            return -1;
        expected = entriesOf(settings);
    }

    if (!QFile::rename(snapshot.path(), snapshot.freshPath()))
        return -1;
    {
        const QSettings check(snapshot.freshPath(), QSettings::IniFormat);
        if (check.status() != QSettings::NoError || entriesOf(check) != expected)
            return -1;
    }
    QByteArray updated;
    if (!profilefiles::readWholeFile(snapshot.freshPath(), &updated))
        return -1;
    return profilefiles::replaceFileContents(FilePath, updated) ? 0 : -1;
}

int IniFile::JudgmentFile(const QString &stDirPath, const QString &stFileName)
{
    return profilefiles::judgmentFile(stDirPath, stFileName, [](const QString &profile) {
        return profilefiles::copyAsWritable(QString::fromLatin1(builtInDefaultProfile), profile);
    });
}

int IniFile::JudgmentFile(const QString &stDirPath)
{
    return JudgmentFile(stDirPath, profilefiles::FolderOnlyName);
}
