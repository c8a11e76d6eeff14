#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Plain text files read and written line by line (UTF-8), and the making of
// a folder and an empty file. Operations are slots so they can also be
// called through the meta-object system.
//
// Results: 0 done, -1 failed (nothing read, or the file left as it was).
// A missing file is never created by a write.
class TxtFile : public QObject
{
    Q_OBJECT

public:
    explicit TxtFile(QObject *parent = nullptr);

public slots:
    // Appends the file's lines, without their line ends, to data.
    int ReadFile(const QString &FilePath, QStringList &data);
    // Replaces the contents of an existing file with the lines of data, each
    // ended by a line end.
    int WriteFile(const QString &FilePath, const QStringList &data);
    // Makes the folder (one level) and, unless stFileName is "Null", an
    // empty file of that name when it is missing.
    int JudgmentFile(const QString &stDirPath, const QString &stFileName);
    int JudgmentFile(const QString &stDirPath);
};
