#pragma once

#include <QByteArray>
#include <QString>

class QFileInfo;

// Whole-file helpers for the profile and text helpers. A file is only ever
// replaced as a whole: the new contents go to a temporary file beside it,
// which takes the old file's place only once every byte reached the disk.
namespace profilefiles {

// True when nobody may write the file by its permission bits. Honoured even
// when the process could override them, as a read-only profile is the
// user's way of protecting it.
bool isMarkedReadOnly(const QFileInfo &file);

// Reads the whole file; false when it cannot be opened or read completely.
bool readWholeFile(const QString &path, QByteArray *bytes);

// Replaces the contents of an existing file atomically, keeping its
// permissions. On any failure (disk full, size limit, folder not writable)
// the old file stays as it was and the result is false.
bool replaceFileContents(const QString &path, const QByteArray &bytes);

// The file a JudgmentFile call is about. "Null" as the name asks only for
// the folder.
enum class FolderFile { Failed, FolderOnly, Exists, Missing };
inline const QString FolderOnlyName = QStringLiteral("Null");
// Makes the folder (one level) when it is missing and tells what is there;
// `path` is the file's full path.
FolderFile prepareFolderFile(const QString &folder, const QString &name, QString *path);

// The JudgmentFile rule shared by the profile and text helpers: the folder is
// made when missing; unless only the folder was asked for, `makeFile(path)`
// runs when the file is missing. 0 done, -1 failed.
template <typename MakeFile>
int judgmentFile(const QString &folder, const QString &name, MakeFile makeFile)
{
    QString path;
    switch (prepareFolderFile(folder, name, &path)) {
    case FolderFile::Failed:
        return -1;
    case FolderFile::FolderOnly:
    case FolderFile::Exists:
        return 0;
    case FolderFile::Missing:
        break;
    }
    return makeFile(path) ? 0 : -1;
}

// Copies a file (typically a resource) to a new place and makes the copy
// readable and writable by its owner: a copy of a resource is read-only,
// and every later write to it would be refused.
bool copyAsWritable(const QString &source, const QString &target);

} // namespace profilefiles
