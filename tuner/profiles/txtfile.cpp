#include "tuner/profiles/txtfile.h"

#include "tuner/profiles/filereplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

const char folderOnlyName[] = "Null";

} // namespace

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
    // An empty folder would turn the file into one at the file system root.
    if (stDirPath.isEmpty())
        return -1;
    QDir folder(stDirPath);
    if (!folder.exists() && !QDir().mkdir(stDirPath))
        return -1;
    if (stFileName == QLatin1String(folderOnlyName))
        return 0;

    const QString path = stDirPath + QLatin1Char('/') + stFileName;
    if (QFileInfo::exists(path))
        return 0;
    // NewOnly: a file that appeared meanwhile is left as it is.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return QFileInfo::exists(path) ? 0 : -1;
    file.close();
    return 0;
}

int TxtFile::JudgmentFile(const QString &stDirPath)
{
    return JudgmentFile(stDirPath, QString::fromLatin1(folderOnlyName));
}
