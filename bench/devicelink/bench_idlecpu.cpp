// CPU used by a process whose reader has nothing to do: first with no handle
// at all, then blocked on a device that says nothing. Five seconds each.
#include "devicelink/linkstate.h"
#include "devicelink/openusb.h"
#include "devicelink/usbthread.h"
#include "sim/simdevice.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double percentOfOneCoreOver(QCoreApplication &app, int ms)
{
    const double before = cpuSeconds();
    QTimer::singleShot(ms, &app, &QCoreApplication::quit);
    app.exec();
    return (cpuSeconds() - before) / (ms / 1000.0) * 100.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QObject window;
    const int period = argc > 1 ? std::atoi(argv[1]) : 5000;

    {
        USBThread reader(&window, hid::InvalidHandle, true, nullptr);
        reader.start();
        std::printf("idle_reader_no_handle_cpu_percent %.2f (target < 1)\n",
                    percentOfOneCoreOver(app, period));
        reader.StopOrStart(false);
    }

    QTemporaryDir dir(QStringLiteral("/tmp/bench-bus-XXXXXX"));
    qputenv("HIDSIM_DIR", dir.path().toLocal8Bit());
    sim::SimDevice device(dir.path().toStdString(), sim::devicePathFor(0x0483, 0x0522),
                          {0x0483, 0x0522, 64, 20});
    device.plug();
    bool found = false;
    devicelink::openWheelBase(devicelink::TunerIdentity, found);
    {
        USBThread reader(&window, devicelink::readHandle, found, nullptr);
        reader.start();
        device.waitForReaders(1, 2000);
        std::printf("blocked_reader_silent_device_cpu_percent %.2f (target < 1)\n",
                    percentOfOneCoreOver(app, period));
        reader.StopOrStart(false);
        devicelink::closeLinkHandles();
    }
    return 0;
}
