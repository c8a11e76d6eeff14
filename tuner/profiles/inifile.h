#pragma once

#include "tuner/profiles/inidocument.h"

#include <QObject>
#include <QString>
#include <QVector>

// Entries of an INI profile, addressed by group and key, and the making of
// the profile folder and a default profile. Operations are slots so the
// window can also call them through the meta-object system.
//
// Results: 0 done, -1 failed (nothing was read into the caller's value, or
// nothing was stored). A missing profile is never created by a write.
// Writing changes only the lines of the entries written; the file is
// replaced whole, in one step, so a reader sees the old or the new profile
// and a failed write leaves the old one as it was.
class IniFile : public QObject
{
    Q_OBJECT

public:
    explicit IniFile(QObject *parent = nullptr);

public slots:
    // Sets data to the text of the entry "/" + group + "/" + key; an entry
    // the file lacks reads as empty text. A missing or unreadable file leaves
    // data as the caller set it.
    int ReadIniFile(const QString &FilePath, const QString &stGroupName, const QString &stName,
                    QString &data);
    // Stores the entry as text in an existing profile.
    int WriteIniFile(const QString &FilePath, const QString &stGroupName, const QString &stName,
                     const QString &data);
    // Stores all the entries in one write: either all of them or, on
    // failure, none.
    int WriteIniEntries(const QString &FilePath, const QVector<profiles::IniEntry> &entries);
    // Makes the folder (one level) and, unless stFileName is "Null", a copy
    // of the built-in default profile under that name when it is missing.
    int JudgmentFile(const QString &stDirPath, const QString &stFileName);
    int JudgmentFile(const QString &stDirPath);
};

namespace profiles {

enum class ProfileRead {
    Read,
    Missing,    // no file of that name
    Unreadable, // there, but not a file that may be read (permissions, a folder, an I/O error)
};
// Reads the whole profile once.
ProfileRead readProfile(const QString &path, IniDocument *document);

} // namespace profiles
