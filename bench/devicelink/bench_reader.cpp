// Reader throughput and latency on the simulated bus: from the device's send
// to the window's event handler.
#include "devicelink/linkstate.h"
#include "devicelink/openusb.h"
#include "devicelink/usbevent.h"
#include "devicelink/usbthread.h"
#include "sim/simdevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Counts reports and, when they carry a send time, how late they came.
class Window : public QObject
{
public:
    std::size_t reports = 0;
    std::vector<double> latenciesMs;
    std::size_t stopAt = 0;

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() != USBEvent::EventType)
            return;
        const auto *e = static_cast<USBEvent *>(event);
        if (e->reportId != 1)
            return;
        std::int64_t sentNs = 0;
        std::memcpy(&sentNs, e->report.constData() + 1, sizeof sentNs);
        latenciesMs.push_back(static_cast<double>(nowNs() - sentNs) / 1e6);
        if (++reports == stopAt)
            QCoreApplication::quit();
    }
};

sim::Bytes stampedReport()
{
    sim::Bytes report(20, 0);
    report[0] = 1;
    const std::int64_t t = nowNs();
    std::memcpy(report.data() + 1, &t, sizeof t);
    return report;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

struct Link {
    sim::SimDevice *device;
    Window window;
    USBThread *reader = nullptr;

    explicit Link(sim::SimDevice &d)
        : device(&d)
    {
        bool found = false;
        devicelink::openWheelBase(devicelink::TunerIdentity, found);
        reader = new USBThread(&window, devicelink::readHandle, found, nullptr);
        reader->start();
        device->waitForReaders(1, 2000);
    }
    ~Link()
    {
        reader->StopOrStart(false);
        devicelink::closeLinkHandles();
        delete reader;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QStringLiteral("/tmp/bench-bus-XXXXXX"));
    qputenv("HIDSIM_DIR", dir.path().toLocal8Bit());
    hidsim::Identity identity{0x0483, 0x0522, 64, 20};
    sim::SimDevice device(dir.path().toStdString(), sim::devicePathFor(0x0483, 0x0522), identity);
    device.plug();

    // Throughput: the device sends as fast as it can.
    {
        Link link(device);
        const std::size_t total = 200000;
        link.window.stopAt = total;
        std::atomic<bool> stop{false};
        QElapsedTimer clock;
        clock.start();
        std::thread sender([&] {
            for (std::size_t i = 0; i < total && !stop; ++i)
                device.sendInputReport(stampedReport());
        });
        QTimer::singleShot(60000, &app, &QCoreApplication::quit);
        app.exec();
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        stop = true;
        sender.join();
        std::printf("reader_throughput_reports_per_s %.0f (target >= 20000)\n",
                    static_cast<double>(link.window.reports) / seconds);
    }

    // Latency at a steady 1,000 reports/s.
    {
        Link link(device);
        const std::size_t total = 5000;
        link.window.stopAt = total;
        std::atomic<bool> stop{false};
        std::thread sender([&] {
            auto next = std::chrono::steady_clock::now();
            for (std::size_t i = 0; i < total && !stop; ++i) {
                next += std::chrono::milliseconds(1);
                std::this_thread::sleep_until(next);
                device.sendInputReport(stampedReport());
            }
        });
        QTimer::singleShot(60000, &app, &QCoreApplication::quit);
        app.exec();
        stop = true;
        sender.join();
        std::printf("reader_latency_p50_ms %.3f\n", percentile(link.window.latenciesMs, 0.50));
        std::printf("reader_latency_p99_ms %.3f (target < 2 at 1000 reports/s)\n",
                    percentile(link.window.latenciesMs, 0.99));
    }
    return 0;
}
