// Resident memory of the tuner while the simulated base streams 1,000
// joystick and 10 status reports a second with the calibration page shown:
// growth from the first to the tenth minute. Target: under 2 MB.
//
// That takes ten minutes, so by default a short run measures 10 s to 40 s;
// BENCH_LONG=1 runs the full measure.
#include "tuner/profiles/profilefolder.h"
#include "tuner/window/widget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

long residentKib()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool longRun = qEnvironmentVariableIntValue("BENCH_LONG") != 0;
    const int firstMs = longRun ? 60 * 1000 : 10 * 1000;
    const int lastMs = longRun ? 600 * 1000 : 40 * 1000;

    QTemporaryDir bus(QStringLiteral("/tmp/bench-bus-XXXXXX"));
    qputenv("HIDSIM_DIR", bus.path().toLocal8Bit());
    QProcess wheelsim;
    wheelsim.setStandardErrorFile(QProcess::nullDevice());
    wheelsim.start(QStringLiteral(WHEELSIM_EXECUTABLE), {"--rate", "1000", "--status-rate", "10"});
    QElapsedTimer waited;
    waited.start();
    while (QDir(bus.path()).entryList({"*.sock"}, QDir::System).isEmpty() && waited.elapsed() < 5000)
        QThread::msleep(20);

    QTemporaryDir applicationFolder;
    profiles::setApplicationFolder(applicationFolder.path());
    Widget window;
    window.show();
    window.on_toolButton_4_clicked();

    long first = 0, last = 0;
    QTimer::singleShot(firstMs, [&first] { first = residentKib(); });
    QTimer::singleShot(lastMs, [&] {
        last = residentKib();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    wheelsim.terminate();
    wheelsim.waitForFinished();

    if (longRun)
        std::printf("tuner_rss_growth_1min_to_10min_kib %ld (target < 2048; rss %ld -> %ld KiB)\n",
                    last - first, first, last);
    else
        std::printf(
            "tuner_rss_growth_10s_to_40s_kib %ld (short run, BENCH_LONG=1 measures 1 to 10 min against "
            "< 2048; rss %ld -> %ld KiB)\n",
            last - first, first, last);
    return 0;
}
