// Shared by the profile and text helper tests: both helpers' JudgmentFile
// follows the same rule, so one check serves their tables.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtTest>

inline QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the row of a judgmentFile table and checks one helper against it.
template <typename Helper>
void checkJudgmentFile(Helper &helper, const QString &folder)
{
    QFETCH(bool, folderExists);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, existing);
    QFETCH(QStringList, filesAfter);
    QFETCH(QByteArray, contentsAfter);

    if (folderExists)
        QVERIFY(QDir().mkdir(folder));
    if (!existing.isNull()) {
        QFile file(folder + QLatin1Char('/') + fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(existing), existing.size());
    }

    const int result =
        fileName.isEmpty() ? helper.JudgmentFile(folder) : helper.JudgmentFile(folder, fileName);
    QCOMPARE(result, 0);
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), filesAfter);
    if (!filesAfter.isEmpty())
        QCOMPARE(contentsOf(folder + QLatin1Char('/') + filesAfter.first()), contentsAfter);
}
