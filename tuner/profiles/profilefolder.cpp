#include "tuner/profiles/profilefolder.h"

#include <QCoreApplication>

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
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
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
