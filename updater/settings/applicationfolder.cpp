#include "updater/settings/applicationfolder.h"

#include "appfiles/datafolder.h"
#include "updater/settings/serversetting.h"

namespace updater {

namespace {
QString &overriddenFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString applicationFolder()
{
    const QString &folder = overriddenFolder();
    return folder.isEmpty() ? appfiles::dataFolder() : folder;
}

void setApplicationFolder(const QString &folder)
{
    overriddenFolder() = folder;
}

QString settingsFilePath()
{
    const QString fileName = QLatin1String(SettingsFileName);
    const QString &folder = overriddenFolder();
    return folder.isEmpty() ? appfiles::settingsFile(fileName) : folder + QLatin1Char('/') + fileName;
}

} // namespace updater
