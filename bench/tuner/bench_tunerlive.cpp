// The tuner with live data from the base, three figures:
//
// - CPU of the tuner with the calibration page shown while the simulated base
//   (wheelsim, its own process) streams 1,000 joystick and 10 status reports a
//   second, against a baseline process that receives the same events into an
//   empty window. Both run 10 s at a time, alternately, three times each; the
//   medians and their ratio are printed. Target: ratio at most 1.5.
// - CPU of the tuner with no base at all. Target: under 1 % of a core.
// - Input to screen: from the base's send of a joystick report to the end of
//   the gauge paint that shows its angle, in one process, 200 reports sent at
//   random moments, with the parameter page (and its arc gauge) shown.
//   Target: p95 at most 70 ms.
//
//   bench_tunerlive [seconds per CPU run]
#include "devicelink/devicesession.h"
#include "devicelink/usbevent.h"
#include "protocol/joystickreport.h"
#include "sim/simdevice.h"
#include "tuner/profiles/profilefolder.h"
#include "tuner/window/widget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "gaugearc.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for `settleMs`, then measures the process's CPU over
// `ms` and prints it as percent of one core.
int measureCpu(int settleMs, int ms)
{
    double before = 0;
    QTimer::singleShot(settleMs, [&before] { before = cpuSeconds(); });
    QTimer::singleShot(settleMs + ms, [&] {
        std::printf("cpu_percent %.3f\n", (cpuSeconds() - before) / (ms / 1000.0) * 100.0);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

// The tuner's window as a person watching the live inputs has it.
int runTuner(int ms)
{
    QTemporaryDir applicationFolder;
    profiles::setApplicationFolder(applicationFolder.path());
    Widget window;
    window.show();
    window.on_toolButton_4_clicked(); // the calibration page
    return measureCpu(1000, ms);
}

// What any program receiving the base's reports pays: the reader and one
// posted event per report into an empty window.
class EmptyWindow : public QWidget
{
protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() == USBEvent::EventType)
            m_latest = static_cast<USBEvent *>(event)->report;
    }

private:
    QByteArray m_latest;
};

int runBaseline(int ms)
{
    EmptyWindow window;
    window.resize(980, 640);
    window.show();
    devicelink::DeviceSession session(devicelink::TunerIdentity, &window);
    if (!session.open()) {
        std::fprintf(stderr, "baseline: no base on the bus\n");
        return 1;
    }
    session.startReader(true);
    return measureCpu(1000, ms);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(rank, values.size() - 1)];
}

// Runs this program in a child mode and returns the CPU percent it printed.
double childCpu(const QString &mode, int ms, const QProcessEnvironment &env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {mode, QString::number(ms)});
    if (!child.waitForFinished(ms + 30000)) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    const QByteArray out = child.readAllStandardOutput();
    const int at = out.indexOf("cpu_percent ");
    return at < 0 ? -1 : out.mid(at + 12).trimmed().toDouble();
}

void cpuFigures(int ms)
{
    QTemporaryDir bus(QStringLiteral("/tmp/bench-bus-XXXXXX"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HIDSIM_DIR"), bus.path());

    // No base: the tuner has nothing to do but its timers.
    std::printf("tuner_idle_no_device_cpu_percent %.2f (target < 1)\n", childCpu("--tuner", 5000, env));
    std::fflush(stdout);

    QProcess wheelsim;
    wheelsim.setProcessEnvironment(env);
    wheelsim.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    wheelsim.setStandardErrorFile(QProcess::nullDevice());
    wheelsim.start(QStringLiteral(WHEELSIM_EXECUTABLE), {"--rate", "1000", "--status-rate", "10"});
    QElapsedTimer waited;
    waited.start();
    while (QDir(bus.path()).entryList({"*.sock"}, QDir::System).isEmpty() && waited.elapsed() < 5000)
        QThread::msleep(20);

    std::vector<double> tuner, baseline;
    for (int round = 0; round < 3; ++round) {
        tuner.push_back(childCpu("--tuner", ms, env));
        baseline.push_back(childCpu("--baseline", ms, env));
    }
    wheelsim.terminate();
    wheelsim.waitForFinished();

    const double t = median(tuner), b = median(baseline);
    std::printf("tuner_live_1000hz_cpu_percent %.2f (runs %.2f %.2f %.2f)\n", t, tuner[0], tuner[1],
                tuner[2]);
    std::printf("baseline_1000hz_cpu_percent %.2f (runs %.2f %.2f %.2f)\n", b, baseline[0], baseline[1],
                baseline[2]);
    std::printf("tuner_live_cpu_ratio %.2f (target <= 1.5)\n", b > 0 ? t / b : -1.0);
    std::fflush(stdout);
}

// Input to screen, in one process so that the send and the paint share a
// clock.
class PaintClock : public QObject
{
public:
    PaintClock(GaugeArc *gauge)
        : m_gauge(gauge)
    {
        gauge->installEventFilter(this);
    }
    // The next paint that shows `angle` ends a sample started now.
    void expect(int angle)
    {
        m_expected = angle;
        m_waiting = true;
        m_sent.start();
    }
    std::vector<double> samples;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_gauge || event->type() != QEvent::Paint || !m_waiting)
            return false;
        // Paint first, then read the clock: the sample ends when the pixels are drawn.
        m_gauge->removeEventFilter(this);
        QCoreApplication::sendEvent(m_gauge, event);
        m_gauge->installEventFilter(this);
        if (static_cast<int>(m_gauge->displayedValue()) == m_expected) {
            samples.push_back(static_cast<double>(m_sent.nsecsElapsed()) / 1e6);
            m_waiting = false;
        }
        return true;
    }

public:
    bool waiting() const { return m_waiting; }

private:
    GaugeArc *m_gauge;
    QElapsedTimer m_sent;
    int m_expected = 0;
    bool m_waiting = false;
};

void latencyFigures(int samples)
{
    QTemporaryDir bus(QStringLiteral("/tmp/bench-bus-XXXXXX"));
    qputenv("HIDSIM_DIR", bus.path().toLocal8Bit());
    QTemporaryDir applicationFolder;
    profiles::setApplicationFolder(applicationFolder.path());
    sim::SimDevice device(bus.path().toStdString(), sim::devicePathFor(0x0483, 0x0522),
                          {0x0483, 0x0522, 64, 20});
    device.plug();

    // The wheel's angle is on the parameter page, shown at start.
    Widget window;
    window.show();
    device.waitForReaders(1, 5000);
    window.SetGaugeArcRanges(900);
    auto *gauge = window.findChild<GaugeArc *>(QStringLiteral("gaugeArc"));
    PaintClock clock(gauge);

    int previous = 0;
    std::function<void()> sendNext = [&] {
        if (static_cast<int>(clock.samples.size()) >= samples) {
            QCoreApplication::quit();
            return;
        }
        // A position whose angle differs from the one shown.
        protocol::JoystickState state;
        int angle = previous;
        while (angle == previous) {
            state.wheelPosition = static_cast<std::uint16_t>(QRandomGenerator::global()->bounded(65535));
            angle = protocol::wheelAngle(900, state.wheelPosition);
        }
        previous = angle;
        const protocol::InputReport report = protocol::encodeJoystickReport(state);
        clock.expect(angle);
        device.sendInputReport(sim::Bytes(report.begin(), report.end()));
    };
    // After each paint, the next report goes out at a random moment, so the
    // samples fall anywhere in the 50 ms display cycle.
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!clock.waiting()) {
            poll.stop();
            QTimer::singleShot(QRandomGenerator::global()->bounded(10, 60), [&] {
                sendNext();
                poll.start();
            });
        }
    });
    QTimer::singleShot(500, [&] {
        sendNext();
        poll.start();
    });
    QTimer::singleShot(samples * 200 + 5000, &QCoreApplication::quit); // never hang
    QCoreApplication::exec();

    if (clock.samples.empty()) {
        std::printf("input_to_screen_ms none (no paint showed a report)\n");
        return;
    }
    std::printf("input_to_screen_median_ms %.1f (%zu samples)\n", percentile(clock.samples, 50),
                clock.samples.size());
    std::printf("input_to_screen_p95_ms %.1f (target <= 70)\n", percentile(clock.samples, 95));
    std::fflush(stdout);
    device.unplug();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int ms = argc > 2 ? std::max(100, QByteArray(argv[2]).toInt()) : 10000;
    if (mode == QLatin1String("--tuner"))
        return runTuner(ms);
    if (mode == QLatin1String("--baseline"))
        return runBaseline(ms);

    const int runMs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) * 1000 : 10000;
    cpuFigures(runMs);
    latencyFigures(200);
    return 0;
}
