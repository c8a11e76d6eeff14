#include "tuner/profiles/txtfile.h"

#include "tuner/profiles/filereplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

TxtFile::TxtFile(QObject *parent)
    : QObject(parent)
{
}

int TxtFile::ReadFile(const QString &FilePath, QStringList &data)
{
    QFile file(FilePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    QTextStream in(&file);
    // Fixed, so that a file reads the same whatever the user's locale.
    in.setCodec("UTF-8");
    while (!in.atEnd())
        data.append(in.readLine());
    return 0;
}

int TxtFile::WriteFile(const QString &FilePath, const QStringList &data)
{
    const QFileInfo target(FilePath);
    if (!target.isFile() || profilefiles::isMarkedReadOnly(target))
        return -1;
    QByteArray text;
    for (const QString &line : data) {
        text += line.toUtf8();
        text += '\n';
    }
    // Emptying the file and then appending would leave it empty or cut short
    // when the disk fills up; the whole new text replaces it in one step.
    return profilefiles::replaceFileContents(FilePath, text) ? 0 : -1;
}

int TxtFile::JudgmentFile(const QString &stDirPath, const QString &stFileName)
{
    return profilefiles::judgmentFile(stDirPath, stFileName, [](const QString &path) {
        // NewOnly: a file that appeared meanwhile is left as it is.
        QFile file(path);
        return file.open(QIODevice::ReadWrite | QIODevice::NewOnly) || QFileInfo::exists(path);
    });
}

int TxtFile::JudgmentFile(const QString &stDirPath)
{
    return JudgmentFile(stDirPath, profilefiles::FolderOnlyName);
}
