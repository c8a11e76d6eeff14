/*
 * Passes the updater's folder query, its override and the settings file name on to the shared
 * appfiles functions.
 */
#include "updater/settings/applicationfolder.h"

#include "appfiles/datafolder.h"
#include "updater/settings/serversetting.h"

namespace updater {

QString applicationFolder()
{
    return appfiles::dataFolder();
}

void setApplicationFolder(const QString &folder)
{
    appfiles::overrideDataFolder(folder);
}

QString settingsFilePath()
{
    return appfiles::settingsFile(QLatin1String(SettingsFileName));
}

} // namespace updater
