// The window's use of the own FTP client: one file fetched on the GUI thread
// (LoadFile), the firmware of two models fetched through it, and the switch
// of the fetch thread.
#include "updater/window/mainwindow.h"
#include "ui_mainwindow.h"

#include "devicelink/logging.h"
#include "updater/ftp/ftpfetch.h"
#include "updater/ftp/ftpthread.h"
#include "updater/settings/applicationfolder.h"
#include "updater/settings/serversetting.h"

#include <QMessageBox>

void MainWindow::LoadFile(QString FileName, QString FileNameLocalPath)
{
    const updater::ServerSetting server = updater::readServerSetting(updater::settingsFilePath());
    if (!server.isValid()) {
        QMessageBox::warning(this, tr("Warning"), server.error, QMessageBox::Yes);
        return;
    }
    // Blocks the window until the server has answered or timed out.
    const updater::FtpFetchResult result =
        updater::fetchWithFtpClient(server.address.host, server.address.port, FileName, FileNameLocalPath);
    if (result == updater::FtpFetchResult::LoginFailed || result == updater::FtpFetchResult::NoFile) {
        QMessageBox::warning(this, tr("Warning"), tr("Update failed"), QMessageBox::Yes);
        return;
    }
    if (FileName.contains(QLatin1String("bin"))) {
        const bool done = result == updater::FtpFetchResult::Done;
        FlushFileTip(done ? 0 : 1);
        // Only a complete firmware file may be transferred into the base.
        if (done)
            ui->toolButton_2->setEnabled(true);
    }
}

void MainWindow::Slot_SetFtpThreadLoadingStatus()
{
    qCDebug(lcUpdater) << "::::::::::::::::timerFlushFile is Start ::::::::";
    if (ftpThread) {
        ftpThread->setRunning(true);
        ftpThread->setWaiting(false);
    }
}
