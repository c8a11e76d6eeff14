// Save of the 36 profile entries into the default profile: one edit of the
// text and one replace of the file, against the former way of 36 entry
// writes, each of which parsed the profile twice through QSettings and
// replaced the file. The former way is kept here, as it was, so that the two
// can be compared on the same machine in the same run.
#include "tuner/profiles/filereplace.h"
#include "tuner/profiles/inifile.h"
#include "tuner/profiles/profileentries.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// --- The former single-entry write ----------------------------------------
namespace former {

QString normalizedPath(const QString &path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

QString spellingInFile(const QSettings &settings, const QString &group, const QString &key)
{
    const QString wanted = normalizedPath(group + QLatin1Char('/') + key);
    const QStringList keys = settings.allKeys();
    for (const QString &existing : keys) {
        if (existing.compare(wanted, Qt::CaseInsensitive) == 0)
            return existing;
    }
    return wanted;
}

QMap<QString, QVariant> entriesOf(const QSettings &settings)
{
    QMap<QString, QVariant> entries;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        entries.insert(key, settings.value(key));
    return entries;
}

bool writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(bytes) == bytes.size()
           && file.flush();
}

// Copy to a scratch folder, set the entry there with QSettings, read the copy
// back with a second QSettings, then replace the profile with the copy.
int writeIniFile(const QString &path, const QString &group, const QString &key, const QString &text)
{
    QByteArray bytes;
    if (!profilefiles::readWholeFile(path, &bytes))
        return -1;
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("profile.ini"));
    const QString fresh = scratch.filePath(QStringLiteral("check.ini"));
    if (!writeNewFile(copy, bytes))
        return -1;
    QMap<QString, QVariant> expected;
    {
        QSettings settings(copy, QSettings::IniFormat);
        settings.setValue(spellingInFile(settings, group, key), text);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return -1;
        expected = entriesOf(settings);
    }
    if (!QFile::rename(copy, fresh))
        return -1;
    {
        const QSettings check(fresh, QSettings::IniFormat);
        if (check.status() != QSettings::NoError || entriesOf(check) != expected)
            return -1;
    }
    QByteArray updated;
    if (!profilefiles::readWholeFile(fresh, &updated))
        return -1;
    return profilefiles::replaceFileContents(path, updated) ? 0 : -1;
}

} // namespace former

// Counts the times a file of the folder is written or renamed into place.
class WriteCounter
{
public:
    WriteCounter(const QString &folder, const QString &name)
        : m_fd(inotify_init1(IN_NONBLOCK))
        , m_name(name.toUtf8())
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~WriteCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isValid() const { return m_fd >= 0; }

    int take()
    {
        int count = 0;
        alignas(inotify_event) char buffer[sizeof(inotify_event) + NAME_MAX + 1];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                if (event->len > 0 && m_name == event->name)
                    ++count;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    int m_fd;
    QByteArray m_name;
};

double medianMs(int rounds, const std::function<void(int)> &work)
{
    std::vector<double> ms;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        work(round);
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The texts Save would write, different in every round so that every save
// changes the file.
QVector<profiles::IniEntry> saveEntries(int round)
{
    QVector<profiles::IniEntry> entries;
    for (const profiles::SavedEntry &entry : profiles::saveEntries())
        entries.append({entry.group, entry.key, QString::number((round * 7 + entries.size()) % 200)});
    return entries;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    IniFile ini;
    if (!folder.isValid() || ini.JudgmentFile(folder.path(), QStringLiteral("data.ini")) != 0)
        return 1;
    const QString path = folder.filePath(QStringLiteral("data.ini"));

    WriteCounter writes(folder.path(), QStringLiteral("data.ini"));
    if (!writes.isValid())
        return 1;
    writes.take();
    if (ini.WriteIniEntries(path, saveEntries(1)) != 0)
        return 1;
    const int oneSave = writes.take();
    for (const profiles::IniEntry &entry : saveEntries(2)) {
        if (former::writeIniFile(path, entry.group, entry.key, entry.text) != 0)
            return 1;
    }
    const int formerSave = writes.take();

    bool failed = false;
    const double now = medianMs(200, [&](int round) {
        failed = ini.WriteIniEntries(path, saveEntries(round)) != 0 || failed;
    });
    const double before = medianMs(30, [&](int round) {
        for (const profiles::IniEntry &entry : saveEntries(round))
            failed = former::writeIniFile(path, entry.group, entry.key, entry.text) != 0 || failed;
    });
    if (failed)
        return 1;

    const double speedup = before / now;
    std::printf("profile_save_median_ms %.3f\n", now);
    std::printf("profile_save_former_36_replaces_median_ms %.3f\n", before);
    std::printf("profile_save_speedup %.1f (target >= 10)\n", speedup);
    std::printf("profile_save_writes %d (target = 1)\n", oneSave);
    std::printf("profile_save_former_writes %d\n", formerSave);
    return 0;
}
