#pragma once

#include "devicelink/openusb.h"

#include <QColor>
#include <QMainWindow>
#include <QPoint>
#include <QString>

class FtpThread;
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
class MainWindow : public QMainWindow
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

    // The folder the program was started from, taken once at construction.
    const QString applicationDir;
    // The identity texts hot-plug notifications are matched against.
    const QString vendorIdText;
    const QString productIdText;

    // The fetch thread over the own FTP client; the program starts none.
    FtpThread *ftpThread = nullptr;

    USBThread *currentReader() const;
    devicelink::DeviceSession *session() const { return m_session; }

public slots:
    // The device link.
    int OpenUSBHandle();
    int USBRegistration();
    int SendDataToUsb(const unsigned char *WriteToDeiverBuffer);
    void SetRoundCircleColor(bool blclockWise, QColor &color);

    // The window.
    void Slot_SetLanguage(int Language);
    void FlushFileTip(int NUm);
    void on_toolButton_4_clicked();

    // Local folders for the downloads.
    void Slot_CheckFile();

    // The own FTP client.
    void LoadFile(QString FileName, QString FileNameLocalPath);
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
    void showConnectionState();

    Ui::MainWindow *ui;
    devicelink::DeviceSession *m_session = nullptr;
    bool m_dragging = false;
    QPoint m_pressPos;
};
