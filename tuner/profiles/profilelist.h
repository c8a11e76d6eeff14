#pragma once

#include <QStringList>

namespace profiles {

// The profile files of `folder` ("*.ini", sorted by name without regard to
// case) that `listed` does not hold yet (compared with case), in list order.
// A missing folder lists nothing.
QStringList profilesToAppend(const QString &folder, const QStringList &listed);

} // namespace profiles

#include <QFileSystemWatcher>
#include <QObject>

namespace profiles {

// Tells whether the profile folder may have changed since the last look, so
// the periodic refresh lists the folder only when there can be something new.
// Where the folder cannot be watched (missing, or no watch available) it
// always answers yes.
class ProfileFolderWatch : public QObject
{
public:
    explicit ProfileFolderWatch(const QString &folder, QObject *parent = nullptr);

    // True once after each change; resets the mark.
    bool takeChange();

private:
    QString m_folder;
    QFileSystemWatcher m_watcher;
    bool m_changed = true;
};

} // namespace profiles
