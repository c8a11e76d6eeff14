// The updater window's side of the firmware transfer: loading the file, the
// buttons that start it, the three timers, and what the transfer tells the
// user. The pacing itself is firmware::FirmwareTransfer's.
#include "updater/window/mainwindow.h"
#include "ui_mainwindow.h"

#include "devicelink/devicesession.h"
#include "devicelink/logging.h"
#include "protocol/updaterframes.h"

#include <QFile>
#include <QTimer>

namespace {

// Turns the layout's problem into a message naming the file; the empty string for
// FileProblem::None is the only result without the closing sentence, so callers use it only when
// the layout is not usable.
QString describeProblem(const firmware::FirmwareLayout &layout, const QString &path)
{
    using firmware::FileProblem;
    QString what;
    switch (layout.problem) {
    case FileProblem::None:
        return QString();
    case FileProblem::Empty:
        what = MainWindow::tr("The firmware file %1 is empty.").arg(path);
        break;
    case FileProblem::ShortHeader:
        what = MainWindow::tr("The firmware file %1 is shorter than its 16-byte header.").arg(path);
        break;
    case FileProblem::TooLarge:
        what = MainWindow::tr("The firmware file %1 is far too large to be firmware of the wheel base.")
                   .arg(path);
        break;
    case FileProblem::NoDspImage:
        what = MainWindow::tr("The firmware file %1 holds no DSP image.").arg(path);
        break;
    // The count of bytes that follow is fileSize minus HeaderLength: a file of 1000 bytes with a
    // 16-byte header has 984 bytes, which is reported against the larger dspLength the header
    // names.
    case FileProblem::DspPastEnd:
        what = MainWindow::tr("The firmware file %1 is damaged: its header names a DSP image of %2 bytes, "
                              "but only %3 bytes follow the header.")
                   .arg(path)
                   .arg(layout.dspLength)
                   .arg(layout.fileSize - firmware::HeaderLength);
        break;
    case FileProblem::DspNotWhole:
        what =
            MainWindow::tr("The firmware file %1 is damaged: its DSP image of %2 bytes is not a whole number "
                           "of 8-byte frames.")
                .arg(path)
                .arg(layout.dspLength);
        break;
    case FileProblem::NoArmImage:
        what = MainWindow::tr("The firmware file %1 holds no ARM image.").arg(path);
        break;
    case FileProblem::ArmNotWhole:
        what =
            MainWindow::tr("The firmware file %1 is damaged: its ARM image of %2 bytes is not a whole number "
                           "of 8-byte frames.")
                .arg(path)
                .arg(layout.armLength());
        break;
    }
    // Each failing case ends with the same sentence, since OpenTheFile stops before anything
    // reaches the transfer.
    return what + QLatin1Char(' ') + MainWindow::tr("Nothing was sent to the wheel base.");
}

} // namespace

// setTimerRunning dereferences these three pointers without a check, so they have to exist before
// a transfer switches any timer; parenting them to the window deletes them with it.
void MainWindow::createTransferTimers()
{
    // The slots return int, and the timeout connection drops that value.
    const auto makeTimer = [this](int intervalMs, Qt::TimerType type, int (MainWindow::*slot)()) {
        auto *timer = new QTimer(this);
        timer->setInterval(intervalMs);
        timer->setTimerType(type);
        connect(timer, &QTimer::timeout, this, slot);
        return timer;
    };
    // The senders' pace sets the transfer time: one frame per tick.
    dspTimer = makeTimer(firmware::SenderIntervalMs, Qt::PreciseTimer, &MainWindow::SendDSPData);
    armTimer = makeTimer(firmware::SenderIntervalMs, Qt::PreciseTimer, &MainWindow::SendARMData);
    // The upgrade wait keeps the default coarse timer, as its ticks only pace the wait through
    // upgradeWaitTick.
    upgradeTimer = new QTimer(this);
    upgradeTimer->setInterval(firmware::UpgradeWaitIntervalMs);
    connect(upgradeTimer, &QTimer::timeout, this, &MainWindow::UpgradeDelayTimer);
}

// Returns 0 with the progress bar reset to the file's size, or -1 with m_loadError set; the error
// is cleared first so a stale message never outlives a success.
int MainWindow::OpenTheFile()
{
    qCDebug(lcUpdater) << "OPenFileName::::" << flashFilePath;
    m_loadError.clear();
    if (flashFilePath.isEmpty()) {
        m_loadError = tr("No firmware file has been fetched yet: use \"Check Update\" first.");
        return -1;
    }
    QFile file(flashFilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        // What was loaded before stays loaded.
        m_loadError = tr("The firmware file %1 cannot be opened: %2").arg(flashFilePath, file.errorString());
        return -1;
    }
    // One byte more than any usable file, so a larger one is seen as such.
    const QByteArray bytes = file.read(qint64(firmware::MaximumFileSize) + 1);
    // The transfer inspects the bytes and reports the layout it found; the read cap keeps the size
    // within int for the progress bar below.
    const firmware::FirmwareLayout layout =
        m_transfer.load(firmware::Bytes(bytes.constBegin(), bytes.constEnd()));
    qCDebug(lcUpdater) << "SendDSPByteSize" << layout.dspEndOffset() << "SendARMbYTESize"
                       << layout.armLengthField;
    if (!layout.usable()) {
        m_loadError = describeProblem(layout, flashFilePath);
        return -1;
    }
    // The bar's range is the file size in bytes, so the byte offsets passed to setProgress read as
    // the share of the file sent.
    ui->progressBarColor->setRange(0, int(layout.fileSize));
    ui->progressBarColor->setValue(0);
    return 0;
}

// Start loads the file, restarts the transfer, asks the base to enter its upgrade mode and starts
// the upgrade timer whose ticks drive upgradeWaitTick.
void MainWindow::on_toolButton_2_clicked()
{
    if (OpenTheFile() != 0) {
        // The base is not asked to take firmware that is not there.
        warn(m_loadError);
        return;
    }
    // Every Start is a transfer from the first frame on.
    m_transfer.reset();
    ui->label_3->setText(tr("连接固件中..."));
    Slot_SecondCommand();
    upgradeTimer->start();
}

// The result is ignored here: a failed load only leaves its text in m_loadError, shown when Start
// is pressed.
void MainWindow::on_toolButton_clicked()
{
    OpenTheFile();
}

void MainWindow::on_toolButton_3_clicked()
{
    ui->label->setText(tr("连接固件中..."));
    ARMShakeHand();
}

void MainWindow::Slot_SecondCommand()
{
    SendDataToUsb(protocol::upgradeRequest().data());
}

int MainWindow::DSPShakeHand()
{
    return SendDataToUsb(protocol::dspHandshake().data());
}

int MainWindow::ARMShakeHand()
{
    return SendDataToUsb(protocol::armHandshake().data());
}

int MainWindow::SendDSPData()
{
    return m_transfer.dspTick();
}

int MainWindow::SendARMData()
{
    return m_transfer.armTick();
}

void MainWindow::UpgradeDelayTimer()
{
    m_transfer.upgradeWaitTick();
}

// Success means SendDataToUsb returned exactly 1; any other value counts as a failed handshake.
bool MainWindow::sendHandshake(const protocol::CommandFrame &frame)
{
    return SendDataToUsb(frame.data()) == 1;
}

bool MainWindow::sendPacedFrame(const protocol::CommandFrame &frame)
{
    // No box here: a frame due while the base is being unplugged fails
    // quietly, and the phase ends with its own time-out message.
    return m_session->send(frame.data(), frame.size(), devicelink::InFlightGuard::Off) == 1;
}

// The offset is in bytes, matching the range set in OpenTheFile.
void MainWindow::setProgress(std::size_t offset)
{
    ui->progressBarColor->setValue(int(offset));
}

void MainWindow::setTimerRunning(firmware::TransferTimer timer, bool running)
{
    QTimer *t = nullptr;
    switch (timer) {
    case firmware::TransferTimer::Dsp:
        t = dspTimer;
        break;
    case firmware::TransferTimer::Arm:
        t = armTimer;
        break;
    case firmware::TransferTimer::Upgrade:
        t = upgradeTimer;
        break;
    }
    if (running)
        t->start();
    else
        t->stop();
}

// After the end frame, Start and the load button are disabled, so the sent file is neither
// reloaded nor sent again.
void MainWindow::endFrameSent()
{
    ui->toolButton_2->setEnabled(false);
    ui->toolButton->setEnabled(false);
}

void MainWindow::transferComplete()
{
    // The maximum equals the file size set in OpenTheFile, so the bar ends full even if the last
    // offset reported was smaller.
    ui->progressBarColor->setValue(ui->progressBarColor->maxValue());
    qCDebug(lcUpdater, "the base took the whole firmware file");
}

// Only NoFirmware gets its own sentence; every other error is shown as its numeric value.
void MainWindow::showError(firmware::TransferError error)
{
    if (error == firmware::TransferError::NoFirmware) {
        warn(tr("The wheel base is ready for an update, but no usable firmware file is loaded. "
                "Nothing was sent to the wheel base."));
        return;
    }
    warn(tr("Error %1").arg(int(error)));
}
