/*
 * Maps a firmware version to its model folder through a fixed table of inclusive version ranges,
 * builds the version-file and firmware paths under that folder, checks the first line of a version
 * file and compares versions as text.
 */
#include "updater/catalogue/firmwarecatalogue.h"

namespace catalogue {

namespace {

struct ModelRange {
    quint16 first;
    quint16 last;
    const char *model;
};

// Ranges are inclusive, ascending and do not overlap, so the first match is the only one: 3106
// lies in 3000 to 3199 and gives "QXC"; below 1000 or above 5999 nothing matches.
constexpr ModelRange Models[] = {
    {1000, 1999, "QXA"}, {2000, 2999, "QXB"}, {3000, 3199, "QXC"}, {3200, 3399, "QXD"}, {3400, 3599, "QXE"},
    {3600, 3799, "QXF"}, {3800, 3999, "QXG"}, {4000, 4999, "QXH"}, {5000, 5999, "QXJ"},
};

} // namespace

QString modelForVersion(quint16 version)
{
    for (const ModelRange &range : Models) {
        if (version >= range.first && version <= range.last)
            return QLatin1String(range.model);
    }
    return QString();
}

QStringList modelFolders()
{
    QStringList folders;
    for (const ModelRange &range : Models)
        folders << QLatin1String(range.model);
    return folders;
}

QString versionFilePath(const QString &model)
{
    return QStringLiteral("%1/%1.txt").arg(model);
}

QString firmwarePath(const QString &model, const QString &version)
{
    return QStringLiteral("%1/%2.bin").arg(model, version);
}

QString modelOfPath(const QString &serverPath)
{
    // Takes everything before the first slash, or the whole path when it has none.
    return serverPath.section(QLatin1Char('/'), 0, 0);
}

VersionLine checkVersionLine(const QStringList &lines)
{
    if (lines.isEmpty())
        return VersionLine::Missing;
    const QString &line = lines.first();
    if (line.isEmpty())
        return VersionLine::Missing;
    for (const QChar c : line) {
        // QChar compares code points, so only the ASCII digits pass.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return VersionLine::NotPlainDecimal;
    }
    return line.size() > MaximumVersionLength ? VersionLine::TooLong : VersionLine::Usable;
}

bool isNewer(const QString &deviceVersion, const QString &serverVersion)
{
    return deviceVersion < serverVersion;
}

} // namespace catalogue
