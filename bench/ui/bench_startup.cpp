// Time from starting the tuner to its first painted window, against a program
// that shows one empty Qt window, on an empty simulated bus (no wheel base).
// The two run alternately, so that machine load hits both alike, first
// offscreen and then on a real X server (Xvfb, started here). Offscreen the
// empty window pays no platform cost at all, so the ratio there is far above
// what a person sees; the target is held on the X server.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double OnScreenTarget = 1.5;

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

struct Figures {
    double tunerMs = -1;
    double minimalMs = -1;
    double ratio() const { return tunerMs / minimalMs; }
};

bool measure(const QString &tunerProgram, const QProcessEnvironment &env, int runs, Figures *figures)
{
    const int warmUp = 2;
    std::vector<double> tuner, minimal;
    for (int i = 0; i < warmUp + runs; ++i) {
        const double t = timeToFirstPaint(tunerProgram, env);
        const double m = timeToFirstPaint(QStringLiteral(MINIMAL_EXECUTABLE), env);
        if (t < 0 || m < 0) {
            std::fprintf(stderr, "no first paint reported (tuner %.1f ms, minimal %.1f ms)\n", t, m);
            return false;
        }
        if (i >= warmUp) {
            tuner.push_back(t);
            minimal.push_back(m);
        }
    }
    figures->tunerMs = median(tuner);
    figures->minimalMs = median(minimal);
    return true;
}

// A private X server for the run; it goes with this object.
class XServer
{
public:
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        // -displayfd 1: the server picks a free display and writes its number
        // to its standard output once it accepts clients.
        m_process.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1920x1080x24"),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray number;
        while (!number.contains('\n') && m_process.waitForReadyRead(10000))
            number += m_process.readAllStandardOutput();
        bool ok = false;
        const int display = number.trimmed().toInt(&ok);
        if (ok)
            m_display = QStringLiteral(":%1").arg(display);
        return ok;
    }
    ~XServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;

    // The tuner runs under a name of its own: a tuner that happens to run on
    // the machine (a test, a person) would make it leave as a second copy.
    QTemporaryDir programFolder;
    const QString tuner =
        programFolder.filePath(QStringLiteral("tuner-startup-%1").arg(QCoreApplication::applicationPid()));
    if (!QFile::copy(QStringLiteral(TUNER_EXECUTABLE), tuner)
        || !QFile::setPermissions(tuner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        std::fprintf(stderr, "cannot copy the tuner to %s\n", qPrintable(tuner));
        return 1;
    }

    QTemporaryDir emptyBus;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HIDSIM_DIR"), emptyBus.path());
    env.insert(QStringLiteral("WHEELBASE_STARTUP_PROBE"), QStringLiteral("1"));

    QProcessEnvironment offscreen = env;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Figures off;
    if (!measure(tuner, offscreen, runs, &off))
        return 1;
    std::printf("tuner_startup_offscreen_ms %.1f\n", off.tunerMs);
    std::printf("minimal_startup_offscreen_ms %.1f\n", off.minimalMs);
    std::printf("startup_ratio_offscreen %.2f\n", off.ratio());
    std::fflush(stdout);

    XServer server;
    if (!server.start()) {
        std::printf("startup_ratio_xvfb -1 (target <= %.1f; Xvfb could not be started)\n", OnScreenTarget);
        return 1;
    }
    QProcessEnvironment onScreen = env;
    onScreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    onScreen.insert(QStringLiteral("DISPLAY"), server.display());
    Figures on;
    if (!measure(tuner, onScreen, runs, &on))
        return 1;
    std::printf("tuner_startup_xvfb_ms %.1f\n", on.tunerMs);
    std::printf("minimal_startup_xvfb_ms %.1f\n", on.minimalMs);
    std::printf("startup_ratio_xvfb %.2f (target <= %.1f)\n", on.ratio(), OnScreenTarget);
    return 0;
}
