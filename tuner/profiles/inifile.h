#pragma once

#include <QObject>
#include <QString>

// Single entries of an INI profile, addressed by group and key, and the
// making of the profile folder and a default profile. Operations are slots
// so the window can also call them through the meta-object system.
//
// Results: 0 done, -1 failed (nothing was read into the caller's value, or
// nothing was stored). A missing profile is never created by a write.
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
    // Stores the entry as text in an existing profile; every other entry of
    // the file stays.
    int WriteIniFile(const QString &FilePath, const QString &stGroupName, const QString &stName,
                     const QString &data);
    // Makes the folder (one level) and, unless stFileName is "Null", a copy
    // of the built-in default profile under that name when it is missing.
    int JudgmentFile(const QString &stDirPath, const QString &stFileName);
    int JudgmentFile(const QString &stDirPath);
};
