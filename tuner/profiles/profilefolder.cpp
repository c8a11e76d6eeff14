/*
 * Forwards the application folder to appfiles and derives the profile folder from it by appending
 * "/ini".
 */
#include "tuner/profiles/profilefolder.h"

#include "appfiles/datafolder.h"

namespace profiles {
QString applicationFolder()
{
    return appfiles::dataFolder();
}

void setApplicationFolder(const QString &folder)
{
    appfiles::overrideDataFolder(folder);
}

QString profileFolder()
{
    return applicationFolder() + QStringLiteral("/ini");
}

} // namespace profiles
