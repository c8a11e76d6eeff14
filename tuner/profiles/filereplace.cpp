#include "tuner/profiles/filereplace.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace profilefiles {

bool isMarkedReadOnly(const QFileInfo &file)
{
    // Mode bits only: the "user" flags say what this process may do, which
    // for an administrator is everything.
    const QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !(file.permissions() & anyWrite);
}

bool readWholeFile(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool replaceFileContents(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile renames its temporary file into place even after a short
    // write or a failed flush, so check both and the size on disk before
    // letting it commit; cancelWriting() makes commit() discard instead.
    const bool written = file.write(bytes) == bytes.size() && file.flush() && file.size() == bytes.size();
    if (!written)
        file.cancelWriting();
    return file.commit() && written;
}

FolderFile prepareFolderFile(const QString &folder, const QString &name, QString *path)
{
    // An empty folder would turn the file into one at the file system root.
    if (folder.isEmpty())
        return FolderFile::Failed;
    if (!QDir(folder).exists() && !QDir().mkdir(folder))
        return FolderFile::Failed;
    if (name == FolderOnlyName)
        return FolderFile::FolderOnly;
    *path = folder + QLatin1Char('/') + name;
    return QFileInfo::exists(*path) ? FolderFile::Exists : FolderFile::Missing;
}

bool copyAsWritable(const QString &source, const QString &target)
{
    if (!QFile::copy(source, target))
        return false;
    const QFileDevice::Permissions readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                               | QFileDevice::ReadUser | QFileDevice::WriteUser
                                               | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    return QFile::setPermissions(target, readWrite);
}

} // namespace profilefiles
