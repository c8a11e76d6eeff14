#pragma once

#include "devicelink/openusb.h"
#include "updater/firmware/transfer.h"

#include <QByteArray>
#include <QColor>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>

class FtpThread;
class QTimer;
class USBThread;

namespace devicelink {
class DeviceSession;
}

namespace Ui {
class MainWindow;
}

// The updater's window: a small frameless window that checks the update
// server for newer firmware of the connected wheel base, fetches it and
// transfers it into the base.
class MainWindow : public QMainWindow, private firmware::TransferEffects
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Set when the last OpenUSBHandle() found the base (in its boot loader).
    bool deviceFound = false;
    // Arrival and removal are each handled once per plug-in, although a base
    // with several interfaces announces each of them.
    bool deviceArrived = false;
    bool deviceRemoved = false;

    // The folder the program keeps its downloads in, taken once at
    // construction.
    const QString applicationDir;
    // The identity texts hot-plug notifications are matched against.
    const QString vendorIdText;
    const QString productIdText;

    // The fetch thread over the own FTP client; the program starts none.
    FtpThread *ftpThread = nullptr;

    // The version check: the base's reply and its version as text, the
    // server file being fetched, and whether the check has run.
    QByteArray versionReply;
    QString deviceVersion;
    QString serverFilePath;
    bool versionCheckDone = false;
    // The firmware file the transfer loads.
    QString flashFilePath;

    QTimer *dspTimer = nullptr;
    QTimer *armTimer = nullptr;
    QTimer *upgradeTimer = nullptr;

    const firmware::FirmwareTransfer &transfer() const { return m_transfer; }
    USBThread *currentReader() const;
    devicelink::DeviceSession *session() const { return m_session; }
    // Why the last fetch from the update server failed.
    QString lastFetchError() const { return m_lastFetchError; }

public slots:
    // The device link.
    int OpenUSBHandle();
    int USBRegistration();
    int SendDataToUsb(const unsigned char *WriteToDeiverBuffer);
    void SetRoundCircleColor(bool blclockWise, QColor &color);

    // The window and its buttons.
    void Slot_SetLanguage(int Language);
    void FlushFileTip(int NUm);
    void on_TBFlush_clicked();
    void on_toolButton_2_clicked();
    void on_toolButton_clicked();
    void on_toolButton_3_clicked();
    void on_toolButton_4_clicked();

    // Version check and fetching from the update server.
    void Slot_SengReadCommand();
    int Slot_GetRobotVersion(bool power);
    int Slot_LoadingMessageFile(QString ServerPath, QString SavePath, QStringList &FileData);
    void Slot_LoadBinToOne(QString FtpPathName, QString SavePCname);
    int Slot_CurlTest(QString FtpFilePath, QString LoadingLocalPath);
    int ReadTxtFile(QString FilePath, QStringList &lines);
    int ReadIniFile(QString FilePath, QString stGroupName, QString stName, QString &value);
    void Slot_CheckFile();
    QString SetFileFlushName();

    // The transfer.
    int OpenTheFile();
    void Slot_SecondCommand();
    int DSPShakeHand();
    int ARMShakeHand();
    int SendDSPData();
    int SendARMData();
    void UpgradeDelayTimer();

    // The own FTP client.
    void LoadFile(QString FileName, QString FileNameLocalPath);
    void Slot_LoadBinToTwo();
    void Slot_LoadBinToThree();
    void Slot_SetFtpThreadLoadingStatus();

protected:
    void customEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void onDeviceArrived(const QString &devicePath);
    void onDeviceRemoved(const QString &devicePath);
    void onBaseOpenFinished(bool connected);
    void showConnectionState();
    void createTransferTimers();
    void warn(const QString &text);
    // The check could not finish: say why, and let the user try again.
    void versionCheckFailed(const QString &text);
    // The first line of a fetched version file, checked; empty (after telling
    // the user) when it names no usable version.
    QString serverVersion(const QStringList &lines);
    // The model's version file over libcurl, then the firmware it names over
    // the own FTP client.
    void loadFirmwareOverFtp(const QString &model);

    // TransferEffects
    bool sendHandshake(const protocol::CommandFrame &frame) override;
    bool sendPacedFrame(const protocol::CommandFrame &frame) override;
    void setProgress(std::size_t offset) override;
    void setTimerRunning(firmware::TransferTimer timer, bool running) override;
    void endFrameSent() override;
    void transferComplete() override;
    void showError(firmware::TransferError error) override;

    Ui::MainWindow *ui;
    devicelink::DeviceSession *m_session = nullptr;
    firmware::FirmwareTransfer m_transfer;
    QString m_lastFetchError;
    QString m_loadError; // why the last OpenTheFile() loaded nothing
    bool m_dragging = false;
    QPoint m_pressPos;
};
