// The window's use of the own FTP client: one file fetched on the GUI thread
// (LoadFile), the firmware of two models fetched through it, and the switch
// of the fetch thread.
#include "updater/window/mainwindow.h"
#include "ui_mainwindow.h"

#include "devicelink/logging.h"
#include "updater/catalogue/firmwarecatalogue.h"
#include "updater/firmware/firmwarefile.h"
#include "updater/ftp/ftpfetch.h"
#include "updater/ftp/ftpthread.h"
#include "updater/settings/applicationfolder.h"
#include "updater/settings/serversetting.h"

#include <QFile>
#include <QMessageBox>

namespace {

// Whether a fetched file is firmware the transfer can send whole.
bool isUsableFirmware(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(qint64(firmware::MaximumFileSize) + 1);
    return firmware::inspectFirmware(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                     std::size_t(bytes.size()))
        .usable();
}

} // namespace

void MainWindow::LoadFile(QString FileName, QString FileNameLocalPath)
{
    const updater::ServerSetting server = updater::readServerSetting(updater::settingsFilePath());
    if (!server.isValid()) {
        QMessageBox::warning(this, tr("Warning"), server.error, QMessageBox::Yes);
        return;
    }
    // Blocks the window until the server has answered or timed out.
    updater::FtpFetchResult result =
        updater::fetchWithFtpClient(server.address.host, server.address.port, FileName, FileNameLocalPath);
    if (result == updater::FtpFetchResult::LoginFailed || result == updater::FtpFetchResult::NoFile) {
        QMessageBox::warning(this, tr("Warning"), tr("Update failed"), QMessageBox::Yes);
        return;
    }
    if (!FileName.contains(QLatin1String("bin")))
        return;

    const QString localPath = FileNameLocalPath + QLatin1Char('/') + FileName;
    if (result == updater::FtpFetchResult::Done && !isUsableFirmware(localPath)) {
        qCDebug(lcUpdater) << FileName << "from the update server is not a usable firmware file.";
        QFile::remove(localPath);
        result = updater::FtpFetchResult::DownloadFailed;
    }
    const bool done = result == updater::FtpFetchResult::Done;
    FlushFileTip(done ? 0 : 1);
    // "DownLoad" sends the file just fetched, and only a complete one.
    if (done) {
        flashFilePath = localPath;
        ui->toolButton_2->setEnabled(true);
    }
}

void MainWindow::Slot_LoadBinToTwo()
{
    loadFirmwareOverFtp(QStringLiteral("QXB"));
}

void MainWindow::Slot_LoadBinToThree()
{
    loadFirmwareOverFtp(QStringLiteral("QXC"));
}

void MainWindow::loadFirmwareOverFtp(const QString &model)
{
    const QString versionFile = catalogue::versionFilePath(model);
    QStringList lines;
    Slot_LoadingMessageFile(versionFile, QLatin1Char('/') + versionFile, lines);
    const QString version = serverVersion(lines);
    if (version.isEmpty())
        return;
    serverFilePath = catalogue::firmwarePath(model, version);
    LoadFile(serverFilePath, applicationDir + QStringLiteral("/file/"));
}

void MainWindow::Slot_SetFtpThreadLoadingStatus()
{
    qCDebug(lcUpdater) << "::::::::::::::::timerFlushFile is Start ::::::::";
    if (ftpThread) {
        ftpThread->setRunning(true);
        ftpThread->setWaiting(false);
    }
}
