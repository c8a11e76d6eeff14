// Time from starting the tuner to its first painted window, against a program
// that shows one empty Qt window. Both run offscreen on an empty simulated bus
// (no wheel base), alternately, so that machine load hits both alike.
// Target: the tuner takes at most three times as long.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Milliseconds from start until the program reports its first paint, or -1.
double timeToFirstPaint(const QString &program, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProgram(program);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start();
    QByteArray output;
    double ms = -1;
    while (process.waitForReadyRead(20000)) {
        output += process.readAllStandardOutput();
        if (output.contains("first-paint")) {
            ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return ms;
}

// With an even number of runs, the mean of the two middle ones, so that
// neither program is judged by its slower half.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;
    const int warmUp = 2;

    QTemporaryDir emptyBus;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HIDSIM_DIR"), emptyBus.path());
    env.insert(QStringLiteral("WHEELBASE_STARTUP_PROBE"), QStringLiteral("1"));

    std::vector<double> tuner, minimal;
    for (int i = 0; i < warmUp + runs; ++i) {
        const double t = timeToFirstPaint(QStringLiteral(TUNER_EXECUTABLE), env);
        const double m = timeToFirstPaint(QStringLiteral(MINIMAL_EXECUTABLE), env);
        if (t < 0 || m < 0) {
            std::fprintf(stderr, "no first paint reported (tuner %.1f ms, minimal %.1f ms)\n", t, m);
            return 1;
        }
        if (i >= warmUp) {
            tuner.push_back(t);
            minimal.push_back(m);
        }
    }

    const double tunerMs = median(tuner);
    const double minimalMs = median(minimal);
    const double ratio = tunerMs / minimalMs;
    std::printf("tuner_startup_ms %.1f\n", tunerMs);
    std::printf("minimal_startup_ms %.1f\n", minimalMs);
    std::printf("startup_ratio %.2f (target <= 3%s)\n", ratio, ratio <= 3.0 ? "" : ", missed");
    return 0;
}
