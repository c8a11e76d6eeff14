#include "tuner/profiles/profilelist.h"

#include <QDir>
#include <QSet>

namespace profiles {

QStringList profilesToAppend(const QString &folder, const QStringList &listed)
{
    // This runs every few seconds for the whole session: names only, no
    // file information, and one hash lookup per file.
    // Files only: a folder that happens to end in .ini is no profile.
    QDir dir(folder, QStringLiteral("*.ini"), QDir::Name | QDir::IgnoreCase, QDir::Files);
    const QStringList files = dir.entryList();
    const QSet<QString> known(listed.cbegin(), listed.cend());
    QStringList fresh;
    for (const QString &name : files) {
        if (!known.contains(name))
            fresh << name;
    }
    return fresh;
}

} // namespace profiles

namespace profiles {

ProfileFolderWatch::ProfileFolderWatch(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_changed = true; });
}

bool ProfileFolderWatch::takeChange()
{
    // A folder that was removed and made again is watched anew.
    if (m_watcher.directories().isEmpty() && !m_watcher.addPath(m_folder))
        return true;
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}

} // namespace profiles
