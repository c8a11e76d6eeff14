// The version check: the base's version names its model, the model's version
// file on the update server names the newest firmware, and a newer one is
// fetched into the local file/ folder for the transfer.
#include "updater/window/mainwindow.h"
#include "ui_mainwindow.h"

#include "devicelink/logging.h"
#include "protocol/updaterframes.h"
#include "updater/catalogue/firmwarecatalogue.h"
#include "updater/download/ftpdownload.h"
#include "updater/firmware/firmwarefile.h"
#include "updater/settings/applicationfolder.h"
#include "updater/settings/serversetting.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTextStream>

#include <curl/curl.h>

namespace {

// A version file is a line of text; anything this large is not one.
constexpr qint64 MaximumVersionFileBytes = 64 * 1024;

} // namespace

// "Check Update" only asks the base for its version; the reply is taken up by Slot_GetRobotVersion
// once versionReply holds it.
void MainWindow::on_TBFlush_clicked()
{
    Slot_SengReadCommand();
}

void MainWindow::Slot_SengReadCommand()
{
    SendDataToUsb(protocol::versionRequest().data());
}

// Returns -1 with no reply, a finished check or an unusable server version; 255 for an unknown
// model; 0 when newer firmware exists, whatever the user answers; 1 when up to date.
// versionCheckDone is set first so a second reply does not run the check again.
int MainWindow::Slot_GetRobotVersion(bool power)
{
    if (versionReply.isEmpty() || versionCheckDone)
        return -1;
    versionCheckDone = true;

    const protocol::InputReport report =
        protocol::toInputReport(reinterpret_cast<const std::uint8_t *>(versionReply.constData()),
                                std::size_t(versionReply.size()));
    const quint16 version = protocol::replyFirmwareVersion(report);
    deviceVersion = QString::number(version);
    // An empty model means the catalogue has no entry for this version.
    const QString model = catalogue::modelForVersion(version);
    if (model.isEmpty()) {
        QMessageBox::warning(this, tr("Warning"), tr("Version of the error"));
        return 255;
    }

    const QString versionFile = catalogue::versionFilePath(model);
    QStringList lines;
    Slot_LoadingMessageFile(versionFile, versionFile, lines);
    const QString newest = serverVersion(lines);
    if (newest.isEmpty())
        return -1;
    qCDebug(lcUpdater) << "device version" << deviceVersion << "server version" << newest;

    // When newer, Slot_LoadBinToOne fetches the version file again before fetching the firmware it
    // names.
    if (catalogue::isNewer(deviceVersion, newest)) {
        if (QMessageBox::information(this, tr("Information"), tr("new firmware,updata or not？"),
                                     QMessageBox::Yes)
            == QMessageBox::Yes)
            Slot_LoadBinToOne(versionFile, versionFile);
        return 0;
    }
    // The up-to-date box shows only when power is true; otherwise the check ends silently.
    if (power)
        QMessageBox::information(this, tr("Warning"), tr("Latest version"), QMessageBox::Yes);
    return 1;
}

// Returns the first line when usable, or an empty string after the failure has been reported; the
// messages name serverFilePath, so this runs after Slot_LoadingMessageFile has set it.
QString MainWindow::serverVersion(const QStringList &lines)
{
    switch (catalogue::checkVersionLine(lines)) {
    case catalogue::VersionLine::Usable:
        return lines.first();
    case catalogue::VersionLine::Missing:
        // m_lastFetchError, set by Slot_CurlTest, tells a failed fetch apart from a fetched file
        // without a version.
        if (!m_lastFetchError.isEmpty())
            versionCheckFailed(tr("The version file %1 could not be fetched from the update server: %2")
                                   .arg(serverFilePath, m_lastFetchError));
        else
            versionCheckFailed(
                tr("The version file %1 on the update server names no version.").arg(serverFilePath));
        return QString();
    case catalogue::VersionLine::NotPlainDecimal:
    case catalogue::VersionLine::TooLong:
        versionCheckFailed(tr("The version file %1 on the update server names \"%2\", which is not a version "
                              "number. Nothing was fetched.")
                               .arg(serverFilePath, lines.first().left(2 * catalogue::MaximumVersionLength)));
        return QString();
    }
    return QString();
}

void MainWindow::versionCheckFailed(const QString &text)
{
    warn(text);
    // Nothing was fetched: another "Check Update" may try again.
    versionCheckDone = false;
    ui->TBFlush->setEnabled(true);
}

// Fetches ServerPath into the file/ folder, reads its lines and deletes the local copy whether or
// not the fetch worked; returns -1 when no line was read. TBFlush stays disabled until
// versionCheckFailed re-enables it.
int MainWindow::Slot_LoadingMessageFile(QString ServerPath, QString SavePath, QStringList &FileData)
{
    serverFilePath = ServerPath;
    ui->TBFlush->setEnabled(false);
    const QString folder = applicationDir + QStringLiteral("/file/");
    const QString localPath = folder + QLatin1Char('/') + SavePath;
    QStringList lines;
    // Zero is CURLE_OK; on any other code the file is not read and lines stays empty.
    if (Slot_CurlTest(serverFilePath, folder) == 0)
        ReadTxtFile(localPath, lines);
    QFile::remove(localPath);
    FileData = lines;
    return lines.isEmpty() ? -1 : 0;
}

void MainWindow::Slot_LoadBinToOne(QString FtpPathName, QString SavePCname)
{
    QStringList lines;
    Slot_LoadingMessageFile(FtpPathName, SavePCname, lines);
    // The file is read again: what it names now is what gets fetched.
    const QString version = serverVersion(lines);
    if (version.isEmpty())
        return;

    const QString folder = applicationDir + QStringLiteral("/file/");
    // The firmware's server path comes from the model named in SavePCname and the version just
    // read.
    serverFilePath = catalogue::firmwarePath(catalogue::modelOfPath(SavePCname), version);
    flashFilePath = folder;
    const int result = Slot_CurlTest(serverFilePath, flashFilePath);
    // flashFilePath holds the folder only for the download call, then the full local path, even
    // when the fetch failed.
    flashFilePath = folder + serverFilePath;
    // Clearing versionCheckDone lets another "Check Update" retry; FlushFileTip gets the curl
    // code.
    if (result != 0) {
        versionCheckDone = false;
        FlushFileTip(result);
        return;
    }

    // What arrived must be firmware the transfer can send whole.
    QFile file(flashFilePath);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(qint64(firmware::MaximumFileSize) + 1);
    file.close();
    const firmware::FirmwareLayout layout =
        firmware::inspectFirmware(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                  std::size_t(bytes.size()));
    if (!layout.usable()) {
        QFile::remove(flashFilePath);
        m_lastFetchError = tr("%1 from the update server is not a usable firmware file (%2 bytes).")
                               .arg(serverFilePath)
                               .arg(bytes.size());
        versionCheckDone = false;
        // CURLE_WRITE_ERROR stands for a download that arrived but is not usable firmware.
        FlushFileTip(CURLE_WRITE_ERROR);
        return;
    }
    FlushFileTip(0);
    ui->toolButton_2->setEnabled(true);
}

// Returns the curl code, 0 on success; m_lastFetchError is cleared first so serverVersion sees
// only this fetch's error.
int MainWindow::Slot_CurlTest(QString FtpFilePath, QString LoadingLocalPath)
{
    m_lastFetchError.clear();
    const updater::ServerSetting setting = updater::readServerSetting(updater::settingsFilePath());
    if (!setting.isValid()) {
        // An unusable setting is not replaced by a guess: nothing is fetched.
        m_lastFetchError = setting.error;
        return CURLE_URL_MALFORMAT;
    }
    // Only a ".bin" path gets the firmware size cap; anything else is held to the version-file
    // cap.
    const bool firmwareFile = FtpFilePath.endsWith(QLatin1String(".bin"));
    const qint64 limit = firmwareFile ? qint64(firmware::MaximumFileSize) : MaximumVersionFileBytes;
    const download::Result result = download::downloadFile(download::serverUrl(setting.address, FtpFilePath),
                                                           LoadingLocalPath + FtpFilePath, limit);
    if (!result.ok())
        m_lastFetchError = tr("%1 from %2 port %3: %4")
                               .arg(FtpFilePath, setting.address.host)
                               .arg(setting.address.port)
                               .arg(result.message);
    return result.code;
}

// Appends to lines without clearing it; Text mode and readLineInto drop the line endings.
int MainWindow::ReadTxtFile(QString FilePath, QStringList &lines)
{
    QFile file(FilePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line))
        lines << line;
    return 0;
}

// Returns -1 only when the file does not exist; a missing key still returns 0 with value set to an
// empty string.
int MainWindow::ReadIniFile(QString FilePath, QString stGroupName, QString stName, QString &value)
{
    if (!QFileInfo::exists(FilePath))
        return -1;
    const QSettings settings(FilePath, QSettings::IniFormat);
    value = settings.value(QLatin1Char('/') + stGroupName + QLatin1Char('/') + stName).toString();
    return 0;
}

// Returns the server path most recently set by a version or firmware fetch.
QString MainWindow::SetFileFlushName()
{
    return serverFilePath;
}
