// wheelsim: a simulated wheel base on the simulated HID bus, so every program
// can be tried without hardware.
//
//   HIDSIM_DIR=/tmp/bus wheelsim --rate 1000
#include "sim/simdevice.h"
#include "sim/wheelsim/wheelmodel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &c, 1);
}

bool parseNumber(const QString &text, int &value)
{
    bool ok = false;
    value = text.toInt(&ok, 0);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("wheelsim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated wheel base on the simulated HID bus."));
    parser.addHelpOption();
    const QCommandLineOption dirOption(QStringLiteral("dir"),
                                       QStringLiteral("Bus folder (default: $HIDSIM_DIR)."),
                                       QStringLiteral("folder"));
    const QCommandLineOption rateOption(QStringLiteral("rate"),
                                        QStringLiteral(
                                            "Joystick reports per second, 0 for none (default 250)."),
                                        QStringLiteral("hz"), QStringLiteral("250"));
    const QCommandLineOption pidOption(QStringLiteral("pid"), QStringLiteral("Product ID (default 0x0522)."),
                                       QStringLiteral("id"), QStringLiteral("0x0522"));
    const QCommandLineOption featureOption(QStringLiteral("feature-length"),
                                           QStringLiteral("Feature report length in bytes (default 64)."),
                                           QStringLiteral("bytes"), QStringLiteral("64"));
    const QCommandLineOption indexOption(QStringLiteral("interface"),
                                         QStringLiteral("Interface number in the device path (default 0)."),
                                         QStringLiteral("n"), QStringLiteral("0"));
    parser.addOptions({dirOption, rateOption, pidOption, featureOption, indexOption});
    parser.process(app);

    QTextStream err(stderr);
    const QString dir =
        parser.isSet(dirOption) ? parser.value(dirOption) : qEnvironmentVariable("HIDSIM_DIR");
    int rate = 0, pid = 0, featureLength = 0, index = 0;
    if (dir.isEmpty()) {
        err << "wheelsim: no bus folder: pass --dir or set HIDSIM_DIR\n";
        return 2;
    }
    if (!parseNumber(parser.value(rateOption), rate) || rate < 0 || rate > 100000
        || !parseNumber(parser.value(pidOption), pid) || pid < 0 || pid > 0xFFFF
        || !parseNumber(parser.value(featureOption), featureLength) || featureLength < 1
        || featureLength > 4096 || !parseNumber(parser.value(indexOption), index) || index < 0) {
        err << "wheelsim: bad option value (see --help)\n";
        return 2;
    }
    if (!QDir().mkpath(dir)) {
        err << "wheelsim: cannot create " << dir << "\n";
        return 1;
    }

    hidsim::Identity identity;
    identity.vendorId = sim::WheelVendorId;
    identity.productId = static_cast<std::uint16_t>(pid);
    identity.featureReportLength = static_cast<std::uint16_t>(featureLength);
    identity.inputReportLength = sim::InputReportLength;

    sim::SimDevice device(QDir(dir).absolutePath().toStdString(),
                          sim::devicePathFor(identity.vendorId, identity.productId, index), identity);
    sim::WheelModel model(device);
    device.setFeatureHandler([&model](const sim::Bytes &report) { return model.onFeatureReport(report); });
    if (!device.plug()) {
        err << "wheelsim: cannot listen in " << dir << "\n";
        return 1;
    }
    err << "wheelsim: " << QString::fromStdString(device.devicePath()) << " in " << dir << ", " << rate
        << " reports/s\n";
    err.flush();

    // Unplug cleanly on Ctrl+C or kill, so the socket file does not linger.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return 1;
    QSocketNotifier quitNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&quitNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    // Reports are paced by elapsed time, not by counting timer ticks, so the
    // rate holds even when the timer cannot fire as often as asked.
    QTimer stream;
    stream.setTimerType(Qt::PreciseTimer);
    QElapsedTimer clock;
    std::uint64_t sent = 0;
    std::uint32_t tick = 0;
    if (rate > 0) {
        QObject::connect(&stream, &QTimer::timeout, [&] {
            const auto due = static_cast<std::uint64_t>(clock.nsecsElapsed() / 1000000.0 * rate / 1000.0);
            for (; sent < due; ++sent)
                device.sendInputReport(model.joystickReport(tick++));
        });
        clock.start();
        stream.start(std::max(1, 1000 / rate));
    }

    const int result = app.exec();
    device.unplug();
    return result;
}
