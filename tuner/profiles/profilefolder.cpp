#include "tuner/profiles/profilefolder.h"

#include "appfiles/datafolder.h"

namespace profiles {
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

QString profileFolder()
{
    return applicationFolder() + QStringLiteral("/ini");
}

} // namespace profiles
