/*
 * Provides the boot-loader personality: its command-line options, the fault settings read from
 * them, and the wiring of an UpdaterModel to a simulated device. Calls need a set order.
 * addOptions registers the options before parsing, and configure then stores the version, faults
 * and image folder. attach builds the model from those stored values, routes the device's feature
 * reports to it, and turns its unplug request into a queued quit. saveImages runs afterwards and
 * writes the images the model collected.
 */
#include "sim/wheelsim/updaterpersonality.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace sim {

namespace {

const QCommandLineOption noAckOption(
    QStringLiteral("no-upgrade-ack"),
    QStringLiteral("With --pid 0x0524: leave the upgrade request unanswered."));
const QCommandLineOption faultOption(
    QStringLiteral("fault-after"),
    QStringLiteral("With --pid 0x0524: report a fault ('Y') after n data frames, "
                   "then answer nothing more."),
    QStringLiteral("n"));
const QCommandLineOption silentOption(
    QStringLiteral("silent-after"), QStringLiteral("With --pid 0x0524: answer nothing after n data frames."),
    QStringLiteral("n"));
const QCommandLineOption unplugOption(QStringLiteral("unplug-after"),
                                      QStringLiteral("With --pid 0x0524: unplug after n data frames."),
                                      QStringLiteral("n"));
const QCommandLineOption imagesOption(
    QStringLiteral("save-images"),
    QStringLiteral("With --pid 0x0524: save the received images as dsp.bin and "
                   "arm.bin in this folder on exit."),
    QStringLiteral("folder"));

// An absent option succeeds and leaves count unchanged. A given value must parse as an integer of
// at least zero, so "-1" or "abc" fails. count is written even when parsing fails.
bool frameCount(const QCommandLineParser &parser, const QCommandLineOption &option, int &count)
{
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    count = parser.value(option).toInt(&ok);
    return ok && count >= 0;
}

} // namespace

UpdaterPersonality::UpdaterPersonality() = default;
UpdaterPersonality::~UpdaterPersonality() = default;

void UpdaterPersonality::addOptions(QCommandLineParser &parser)
{
    parser.addOptions({noAckOption, faultOption, silentOption, unplugOption, imagesOption});
}

bool UpdaterPersonality::configure(const QCommandLineParser &parser, std::uint16_t firmwareVersion,
                                   QString *error)
{
    m_version = firmwareVersion;
    m_faults.acknowledgeUpgrade = !parser.isSet(noAckOption);
    // Checking stops at the first unusable option, and one message covers all three.
    if (!frameCount(parser, faultOption, m_faults.faultAfterFrames)
        || !frameCount(parser, silentOption, m_faults.silentAfterFrames)
        || !frameCount(parser, unplugOption, m_faults.unplugAfterFrames)) {
        *error = QStringLiteral("--fault-after, --silent-after and --unplug-after take a frame count");
        return false;
    }
    // This is empty when --save-images was not given, which saveImages reads as "save nothing".
    m_imageFolder = parser.value(imagesOption);
    return true;
}

void UpdaterPersonality::attach(SimDevice &device, QCoreApplication &app)
{
    m_model = std::make_unique<UpdaterModel>(device, m_version);
    m_model->setFaults(m_faults);
    // Asked for on the device's thread; done on the program's.
    m_model->setUnplugRequest([&app] {
        // The queued call posts the quit to the application's event loop rather than quitting on
        // the device's thread; app is captured by reference, so it must outlive the model.
        QMetaObject::invokeMethod(
            &app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    });
    device.setFeatureHandler(
        [model = m_model.get()](const Bytes &report) { return model->onFeatureReport(report); });
}

void UpdaterPersonality::saveImages() const
{
    // Nothing is written without a folder, before attach, or when no data frame arrived.
    if (m_imageFolder.isEmpty() || !m_model || m_model->dataFrames() == 0)
        return;
    QDir().mkpath(m_imageFolder);
    const auto save = [this](const QString &name, const Bytes &image) {
        QFile file(QDir(m_imageFolder).filePath(name));
        // A file that cannot be opened is skipped without notice; WriteOnly truncates an existing
        // file.
        if (file.open(QIODevice::WriteOnly))
            file.write(reinterpret_cast<const char *>(image.data()), qint64(image.size()));
    };
    save(QStringLiteral("dsp.bin"), m_model->dspImage());
    save(QStringLiteral("arm.bin"), m_model->armImage());
}

QString UpdaterPersonality::summary() const
{
    return QStringLiteral("boot loader, firmware version %1").arg(m_version);
}

} // namespace sim
