// wheelsim: a simulated wheel base on the simulated HID bus, so every program
// can be tried without hardware.
//
//   HIDSIM_DIR=/tmp/bus wheelsim --rate 1000 --control -
#include "controlchannel.h"
#include "sim/model/channel.h"
#include "sim/model/wheelbasemodel.h"
#include "sim/simdevice.h"
#include "updaterpersonality.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Written by the signal handler, read on the event loop.
int signalPipe[2] = {-1, -1};

// Only write(), which is async-signal-safe, runs in the handler; the signal number travels as one
// byte.
void onSignal(int signal)
{
    const char c = static_cast<char>(signal);
    [[maybe_unused]] auto written = ::write(signalPipe[1], &c, 1);
}

// Base 0 accepts decimal, 0x hex and leading-zero octal. value is assigned even when the range
// check fails, so only the return value may be trusted.
bool parseNumber(const QString &text, int &value, int low, int high)
{
    bool ok = false;
    value = text.toInt(&ok, 0);
    return ok && value >= low && value <= high;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("wheelsim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulated wheel base on the simulated HID bus.\n\n"
        "It holds the tuning the tuner sends, answers the read request with its machine, game,\n"
        "mode, axis and status reports, keeps a stored copy on the save request, streams the\n"
        "wheel, pedals and buttons, and keeps a radio channel that the host can set.\n"
        "A running one takes commands (--control):\n"
        "  fault <code>, effects <flags>, firmware <n>, voltage <volts>, unplug, plug, replug [ms].\n"
        "SIGUSR1 unplugs it and plugs it back after a second.\n\n"
        "With --pid 0x0524 it is the base in its boot loader, which the updater talks to: it\n"
        "reports --firmware as its version and takes a firmware update."));
    parser.addHelpOption();
    const QCommandLineOption dirOption(QStringLiteral("dir"),
                                       QStringLiteral("Bus folder (default: $HIDSIM_DIR)."),
                                       QStringLiteral("folder"));
    const QCommandLineOption rateOption(QStringLiteral("rate"),
                                        QStringLiteral(
                                            "Joystick reports per second, 0 for none (default 250)."),
                                        QStringLiteral("hz"), QStringLiteral("250"));
    const QCommandLineOption statusRateOption(QStringLiteral("status-rate"),
                                              QStringLiteral(
                                                  "Status reports per second, 0 for none (default 10)."),
                                              QStringLiteral("hz"), QStringLiteral("10"));
    const QCommandLineOption faultOption(QStringLiteral("fault"),
                                         QStringLiteral(
                                             "Status code to report (default 0, normal; 1..8 faults)."),
                                         QStringLiteral("code"), QStringLiteral("0"));
    const QCommandLineOption effectsOption(QStringLiteral("effects"),
                                           QStringLiteral("Game-effect flags to report (default 0x3f)."),
                                           QStringLiteral("flags"), QStringLiteral("0x3f"));
    const QCommandLineOption firmwareOption(QStringLiteral("firmware"),
                                            QStringLiteral("Firmware version number (default 5012)."),
                                            QStringLiteral("n"), QStringLiteral("5012"));
    const QCommandLineOption voltageOption(QStringLiteral("voltage"),
                                           QStringLiteral("Supply voltage in volts (default 24)."),
                                           QStringLiteral("volts"), QStringLiteral("24"));
    const QCommandLineOption controlOption(
        QStringLiteral("control"),
        QStringLiteral("Read commands from this FIFO (made if missing), or - for the terminal."),
        QStringLiteral("path"));
    const QCommandLineOption pidOption(QStringLiteral("pid"), QStringLiteral("Product ID (default 0x0522)."),
                                       QStringLiteral("id"), QStringLiteral("0x0522"));
    const QCommandLineOption featureOption(QStringLiteral("feature-length"),
                                           QStringLiteral("Feature report length in bytes (default 64)."),
                                           QStringLiteral("bytes"), QStringLiteral("64"));
    const QCommandLineOption indexOption(QStringLiteral("interface"),
                                         QStringLiteral("Interface number in the device path (default 0)."),
                                         QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption channelOption(QStringLiteral("channel"),
                                           QStringLiteral("Radio channel at start, 1 to 127 (default 1)."),
                                           QStringLiteral("n"), QStringLiteral("1"));
    parser.addOptions({dirOption, rateOption, statusRateOption, faultOption, effectsOption, firmwareOption,
                       voltageOption, controlOption, pidOption, featureOption, indexOption, channelOption});
    sim::UpdaterPersonality::addOptions(parser);
    parser.process(app);

    QTextStream err(stderr);
    // --dir wins over HIDSIM_DIR. Option errors exit with 2, failures at run time with 1.
    const QString dir =
        parser.isSet(dirOption) ? parser.value(dirOption) : qEnvironmentVariable("HIDSIM_DIR");
    if (dir.isEmpty()) {
        err << "wheelsim: no bus folder: pass --dir or set HIDSIM_DIR\n";
        return 2;
    }
    int rate = 0, statusRate = 0, fault = 0, effects = 0, firmware = 0, voltage = 0, pid = 0,
        featureLength = 0, index = 0, radioChannel = 0;
    // The first value that does not parse or lies outside its range stops the checks: rates up to
    // 100000, 16-bit status fields, product and interface, feature length 1 to 4096, channel 1 to
    // 127.
    if (!parseNumber(parser.value(rateOption), rate, 0, 100000)
        || !parseNumber(parser.value(statusRateOption), statusRate, 0, 100000)
        || !parseNumber(parser.value(faultOption), fault, 0, 0xFFFF)
        || !parseNumber(parser.value(effectsOption), effects, 0, 0xFFFF)
        || !parseNumber(parser.value(firmwareOption), firmware, 0, 0xFFFF)
        || !parseNumber(parser.value(voltageOption), voltage, 0, 0xFFFF)
        || !parseNumber(parser.value(pidOption), pid, 0, 0xFFFF)
        || !parseNumber(parser.value(featureOption), featureLength, 1, 4096)
        || !parseNumber(parser.value(indexOption), index, 0, 0xFFFF)
        || !parseNumber(parser.value(channelOption), radioChannel, 1, 127)) {
        err << "wheelsim: bad option value (see --help)\n";
        return 2;
    }
    // Product 0x0524 is the base in its boot loader, which the updater talks to.
    const bool bootLoader = pid == protocol::UpdaterProductId;
    sim::UpdaterPersonality updater;
    QString optionError;
    // The updater's own options are checked only in boot-loader mode; --firmware is handed over as
    // the version it reports.
    if (bootLoader && !updater.configure(parser, static_cast<std::uint16_t>(firmware), &optionError)) {
        err << "wheelsim: " << optionError << "\n";
        return 2;
    }
    if (!QDir().mkpath(dir)) {
        err << "wheelsim: cannot create " << dir << "\n";
        return 1;
    }

    hidsim::Identity identity;
    identity.vendorId = protocol::VendorId;
    identity.productId = static_cast<std::uint16_t>(pid);
    identity.featureReportLength = static_cast<std::uint16_t>(featureLength);
    identity.inputReportLength = protocol::InputReportLength;

    // An absolute path, so the socket names the device builds from it stay valid whatever the
    // working directory is later.
    sim::SimDevice device(QDir(dir).absolutePath().toStdString(),
                          sim::devicePathFor(identity.vendorId, identity.productId, index), identity);
    sim::ChannelModel radio(static_cast<std::uint8_t>(radioChannel));
    // Declared after the device, so it is destroyed before it and can stop its stream while the
    // device still exists.
    sim::WheelBaseModel model(device);
    sim::attachChannel(model, radio);
    model.setStatus({static_cast<std::uint16_t>(effects), static_cast<std::uint16_t>(fault),
                     static_cast<std::uint16_t>(firmware), static_cast<std::uint16_t>(voltage)});
    WheelControl control(model, device);
    if (bootLoader) {
        // A boot loader has no wheel to report, and answers only the update.
        updater.attach(device, app);
        // Zero rates mean startStreaming sends no joystick or status reports at all.
        rate = statusRate = 0;
    }

    ControlChannel channel;
    if (parser.isSet(controlOption)) {
        QString error;
        if (!channel.open(parser.value(controlOption), error)) {
            err << "wheelsim: cannot read commands from " << parser.value(controlOption) << ": " << error
                << "\n";
            return 1;
        }
        // control is the context object, so the connection goes when control is destroyed; each
        // result is flushed at once so it shows up while the program runs.
        QObject::connect(&channel, &ControlChannel::lineReceived, &control, [&](const QString &line) {
            err << "wheelsim: " << control.run(line) << "\n";
            err.flush();
        });
    }

    // Plugged only once the model, channel and status are set, so the first host to connect
    // already sees them.
    if (!device.plug()) {
        err << "wheelsim: cannot listen in " << dir << "\n";
        return 1;
    }
    err << "wheelsim: " << QString::fromStdString(device.devicePath()) << " in " << dir << ", "
        << (bootLoader ? updater.summary()
                       : QStringLiteral("%1 joystick and %2 status reports/s").arg(rate).arg(statusRate))
        << "\n";
    err.flush();

    // Signals arrive through a socket pair so that they are handled on the
    // event loop: Ctrl+C or kill unplug cleanly, SIGUSR1 re-plugs.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return 1;
    // Signal handlers are installed only after the socket pair exists, so onSignal never writes to
    // -1.
    QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [&] {
        char signal = 0;
        // One byte per signal; anything else is ignored.
        if (::read(signalPipe[0], &signal, 1) != 1)
            return;
        // SIGUSR1 re-plugs after a second; SIGINT and SIGTERM leave the event loop so the cleanup
        // below runs.
        if (signal == SIGUSR1) {
            control.replug(1000);
            err << "wheelsim: unplugged, back in 1000 ms\n";
            err.flush();
        } else {
            QCoreApplication::quit();
        }
    });
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGUSR1, onSignal);

    // Streaming starts last, once the device is plugged and signals are routed.
    model.startStreaming(rate, statusRate);
    const int result = app.exec();
    // The stream stops before the device is unplugged, so no report is being sent while the
    // connections close.
    model.stopStreaming();
    device.unplug();
    updater.saveImages();
    return result;
}
