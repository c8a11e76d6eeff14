// A 64 KB firmware file into the simulated boot loader, through the updater's
// own window: how close the whole transfer comes to the protocol's floor.
//
// The floor is what the pacing itself costs: one data frame per 2 ms tick,
// plus, for every reply the host has to wait for (the upgrade acknowledgement,
// one per batch of 25 frames, and the answers to the end frames), the base's
// reply latency measured on the same bus beforehand.
#include "platform/hidport.h"
#include "protocol/updaterframes.h"
#include "sim/model/updatermodel.h"
#include "updater/firmware/firmwarefile.h"
#include "updater/firmware/transfer.h"
#include "updater/settings/applicationfolder.h"
#include "updater/window/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr std::size_t DspLength = 40000;
constexpr std::size_t ArmLength = 25520; // with the header, 64 KB in all
constexpr int LatencySamples = 200;

firmware::Bytes image(std::size_t length, std::uint8_t seed)
{
    firmware::Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = std::uint8_t(seed + i * 13 + (i >> 8));
    return bytes;
}

// Median time from sending a frame the base answers to reading its answer.
double replyLatencyMs(const std::string &path)
{
    const hid::Handle reader = hid::open(path, hid::Access::Read);
    const hid::Handle writer = hid::open(path, hid::Access::Write);
    std::vector<double> samples;
    protocol::CommandFrame handshake = protocol::dspHandshake();
    std::vector<std::uint8_t> report(64, 0);
    std::copy(handshake.begin(), handshake.end(), report.begin());
    for (int i = 0; i < LatencySamples && reader != hid::InvalidHandle && writer != hid::InvalidHandle; ++i) {
        std::uint8_t reply[20];
        QElapsedTimer clock;
        clock.start();
        if (!hid::setFeature(writer, report.data(), report.size())
            || hid::read(reader, reply, sizeof reply).status != hid::ReadStatus::Report)
            break;
        samples.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    hid::close(reader);
    hid::close(writer);
    if (samples.empty())
        return -1;
    std::nth_element(samples.begin(), samples.begin() + long(samples.size() / 2), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir bus(QStringLiteral("/tmp/bench-bus-XXXXXX"));
    QTemporaryDir folder;
    qputenv("HIDSIM_DIR", bus.path().toLocal8Bit());
    updater::setApplicationFolder(folder.path());

    const hidsim::Identity identity{0x0483, 0x0524, 64, 20};
    sim::SimDevice device(bus.path().toStdString(), sim::devicePathFor(0x0483, 0x0524), identity);
    sim::UpdaterModel model(device);
    device.setFeatureHandler([&model](const sim::Bytes &report) { return model.onFeatureReport(report); });
    if (!device.plug()) {
        std::fprintf(stderr, "cannot plug the simulated base\n");
        return 1;
    }
    const double latencyMs = replyLatencyMs(device.devicePath());
    if (latencyMs < 0) {
        std::fprintf(stderr, "the simulated base did not answer\n");
        return 1;
    }

    const firmware::Bytes file = firmware::buildFirmwareFile(image(DspLength, 3), image(ArmLength, 77));
    const QString path = folder.path() + QStringLiteral("/file/QXC/3107.bin");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)
        || out.write(reinterpret_cast<const char *>(file.data()), qint64(file.size())) != qint64(file.size()))
        return 1;
    out.close();

    MainWindow window;
    window.show();
    device.waitForReaders(1, 2000);
    window.flashFilePath = path;
    auto *downLoad = window.findChild<QAbstractButton *>(QStringLiteral("toolButton_2"));
    downLoad->setEnabled(true);

    QElapsedTimer clock;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    qint64 elapsedNs = -1;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (window.transfer().state().complete) {
            elapsedNs = clock.nsecsElapsed();
            app.quit();
        }
    });
    QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    clock.start();
    downLoad->click();
    watch.start(1);
    app.exec();
    device.unplug();

    const bool equal =
        model.dspImage() == firmware::Bytes(file.begin() + 16, file.begin() + 16 + long(DspLength))
        && model.armImage() == firmware::Bytes(file.begin() + 16 + long(DspLength), file.end());
    if (elapsedNs < 0 || !equal) {
        std::fprintf(stderr, "the transfer did not complete with both images intact\n");
        return 1;
    }
    const std::size_t dspFrames = DspLength / 8, armFrames = ArmLength / 8;
    const auto batches = [](std::size_t frames) { return (frames + 24) / 25; };
    // 'U', a reply per batch, the answers to both end frames (the DSP one
    // may coincide with a batch's); the ARM handshake's 'T' opens its first batch.
    const std::size_t replyWaits = 1 + 1 + batches(dspFrames) + 1 + batches(armFrames);
    const double seconds = double(elapsedNs) / 1e9;
    const double floor =
        (double(dspFrames + armFrames) * firmware::SenderIntervalMs + double(replyWaits) * latencyMs)
        / 1000.0;
    std::printf("updater_transfer_64k_seconds %.3f\n", seconds);
    std::printf("updater_transfer_floor_seconds %.3f (%zu frames x 2 ms + %zu replies x %.3f ms)\n", floor,
                dspFrames + armFrames, replyWaits, latencyMs);
    std::printf("updater_transfer_ratio %.3f (target <= 1.11)\n", seconds / floor);
    std::printf("updater_transfer_frames_per_second %.1f (pacing allows 500)\n",
                double(dspFrames + armFrames) / seconds);
    return 0;
}
