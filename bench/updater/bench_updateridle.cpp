// CPU of the updater's window while it waits for the user: shown, with the
// base attached and with none. The transfer's 2 ms timers must not be running.
#include "sim/model/updatermodel.h"
#include "updater/settings/applicationfolder.h"
#include "updater/window/mainwindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

// Sums user and system CPU time of the whole process, seconds plus microseconds, so work on every
// thread counts.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop twice: 500 ms to settle, then ms measured; 25 ms of CPU over 5000 ms gives
// 0.5, and 100 means one core busy throughout.
double percentOfOneCoreOver(QApplication &app, int ms)
{
    // Settle first: the window's first paints are not idling.
    QTimer::singleShot(500, &app, &QCoreApplication::quit);
    app.exec();
    const double before = cpuSeconds();
    QTimer::singleShot(ms, &app, &QCoreApplication::quit);
    app.exec();
    return (cpuSeconds() - before) / (ms / 1000.0) * 100.0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Measuring period in milliseconds, from the first argument, 5000 by default.
    const int period = argc > 1 ? std::atoi(argv[1]) : 5000;
    QTemporaryDir bus(QStringLiteral("/tmp/bench-bus-XXXXXX"));
    QTemporaryDir folder;
    qputenv("HIDSIM_DIR", bus.path().toLocal8Bit());
    updater::setApplicationFolder(folder.path());

    {
        // Scoped so this window is gone before the simulated base is plugged in.
        MainWindow window;
        window.show();
        std::printf("updater_idle_no_base_cpu_percent %.2f (target < 1)\n",
                    percentOfOneCoreOver(app, period));
    }

    const hidsim::Identity identity{0x0483, 0x0524, 64, 20};
    sim::SimDevice device(bus.path().toStdString(), sim::devicePathFor(0x0483, 0x0524), identity);
    sim::UpdaterModel model(device);
    // Feature reports the window sends are answered by the model.
    device.setFeatureHandler([&model](const sim::Bytes &report) { return model.onFeatureReport(report); });
    device.plug();
    {
        MainWindow window;
        window.show();
        // Waits up to 2 s for the window to open the base for reading, so the base is attached
        // while measuring.
        device.waitForReaders(1, 2000);
        const double percent = percentOfOneCoreOver(app, period);
        // Read after the measured period: only the timers' state at its end is checked.
        const bool sendersIdle = !window.dspTimer->isActive() && !window.armTimer->isActive();
        std::printf("updater_idle_with_base_cpu_percent %.2f (target < 1)%s\n", percent,
                    sendersIdle ? "" : " [a sender timer was running]");
    }
    device.unplug();
    return 0;
}
