/*
 * Reads and writes entries of an INI profile through an IniDocument: the whole file is read once
 * and edited in memory, and on a write it is replaced whole by profilefiles::replaceFileContents.
 * Keys and the target file are checked before anything is read, so a failed check stores nothing.
 * JudgmentFile makes a missing profile by copying the built-in default profile.
 */
#include "tuner/profiles/inifile.h"

#include "tuner/profiles/filereplace.h"

#include <QFileInfo>

namespace {
const char builtInDefaultProfile[] = ":/data.ini";
} // namespace

namespace profiles {

ProfileRead readProfile(const QString &path, IniDocument *document)
{
    const QFileInfo file(path);
    // Checked first so that an absent path reports Missing rather than Unreadable.
    if (!file.exists())
        return ProfileRead::Missing;
    QByteArray bytes;
    if (!file.isFile() || !profilefiles::readWholeFile(path, &bytes))
        return ProfileRead::Unreadable;
    *document = IniDocument(bytes);
    return ProfileRead::Read;
}

} // namespace profiles

IniFile::IniFile(QObject *parent)
    : QObject(parent)
{
}

int IniFile::ReadIniFile(const QString &FilePath, const QString &stGroupName, const QString &stName,
                         QString &data)
{
    profiles::IniDocument profile;
    if (!profiles::IniDocument::isUsableKey(stName)
        || profiles::readProfile(FilePath, &profile) != profiles::ProfileRead::Read)
        return -1;
    // Damaged lines are no entries; what the file lacks reads as empty.
    const QString text = profile.value(stGroupName, stName);
    // A null text means the entry is absent; it becomes empty text, so data is always set when the
    // result is 0.
    data = text.isNull() ? QStringLiteral("") : text;
    return 0;
}

int IniFile::WriteIniFile(const QString &FilePath, const QString &stGroupName, const QString &stName,
                          const QString &data)
{
    return WriteIniEntries(FilePath, {{stGroupName, stName, data}});
}

int IniFile::WriteIniEntries(const QString &FilePath, const QVector<profiles::IniEntry> &entries)
{
    // Every key is checked before the file is touched, so one unusable key fails the whole batch
    // with nothing written.
    for (const profiles::IniEntry &entry : entries) {
        if (!profiles::IniDocument::isUsableKey(entry.key))
            return -1;
    }
    const QFileInfo target(FilePath);
    // A missing path is no regular file either, so it fails here and a write never creates a
    // profile.
    if (!target.isFile() || profilefiles::isMarkedReadOnly(target))
        return -1;
    QByteArray bytes;
    if (!profilefiles::readWholeFile(FilePath, &bytes))
        return -1;
    profiles::IniDocument profile(bytes);
    for (const profiles::IniEntry &entry : entries)
        profile.setValue(entry.group, entry.key, entry.text);
    return profilefiles::replaceFileContents(FilePath, profile.bytes()) ? 0 : -1;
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
