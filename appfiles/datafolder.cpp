#include "appfiles/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace appfiles {
namespace {
QString &overriddenFolder()
{
    static QString folder;
    return folder;
}
} // namespace

bool isWritableFolder(const QString &folder)
{
    struct stat info = {};
    const QByteArray path = QFile::encodeName(folder);
    if (::stat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::access(path.constData(), W_OK) == 0;
}

QString dataFolder(const QString &programFolder)
{
    if (isWritableFolder(programFolder))
        return programFolder;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                           + QLatin1Char('/') + ProjectName + QLatin1Char('/')
                           + QCoreApplication::applicationName();
    // The program creates its own data folder inside on first start, as it
    // would beside itself; the parents are ours to make.
    QDir().mkpath(folder);
    return folder;
}

QString dataFolder()
{
    const QString &folder = overriddenFolder();
    return folder.isEmpty() ? dataFolder(QCoreApplication::applicationDirPath()) : folder;
}

void overrideDataFolder(const QString &folder)
{
    overriddenFolder() = folder;
}

QString settingsFile(const QString &fileName)
{
    if (!overriddenFolder().isEmpty())
        return overriddenFolder() + QLatin1Char('/') + fileName;
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
    if (QFileInfo::exists(beside))
        return beside;
    const QString configured = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                               + QLatin1Char('/') + ProjectName + QLatin1Char('/') + fileName;
    return QFileInfo::exists(configured) ? configured : beside;
}

} // namespace appfiles
