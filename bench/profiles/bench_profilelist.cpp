// One tick of the profile-list refresh with 1,000 profiles in the folder and
// all of them already listed: the state the refresh spends the whole session
// in once a user has many profiles.
#include "tuner/profiles/profilefolder.h"
#include "tuner/window/widget.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir applicationFolder;
    profiles::setApplicationFolder(applicationFolder.path());
    qputenv("HIDSIM_DIR", applicationFolder.path().toLocal8Bit()); // an empty bus: no device

    Widget window;
    const QString folder = profiles::profileFolder();
    for (int i = 0; i < 1000; ++i) {
        QFile file(QStringLiteral("%1/profile-%2.ini").arg(folder).arg(i, 4, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
    }
    window.Slit_InitcbReadFile(); // lists them all
    auto *list = window.findChild<QComboBox *>(QStringLiteral("CB_ReadFile"));
    if (list->count() != 1001)
        return 1;

    const auto medianMs = [](auto &&work) {
        std::vector<double> ms;
        for (int round = 0; round < 200; ++round) {
            QElapsedTimer clock;
            clock.start();
            work();
            ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    };
    // What the timer runs: the folder is listed only after it changed.
    QCoreApplication::processEvents();
    const double tick = medianMs(
        [&] { QMetaObject::invokeMethod(window.profileListTimer, "timeout", Qt::DirectConnection); });
    // A full listing, as after a change in the folder.
    const double listing = medianMs([&] { window.Slit_InitcbReadFile(); });
    if (list->count() != 1001)
        return 1;
    std::printf("profile_list_tick_median_ms %.4f (target < 5)\n", tick);
    std::printf("profile_list_full_listing_median_ms %.3f\n", listing);
    return 0;
}
