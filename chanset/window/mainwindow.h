#pragma once

#include "protocol/commandframes.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointer>

class USBThread;
class QMessageBox;

namespace devicelink {
class DeviceSession;
}

namespace Ui {
class MainWindow;
}

// The channel setter's window: a frameless bar with the connection lamp, and
// below it the channel to choose and the channel the base reports.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Set when the last open found the wheel base, cleared by its removal.
    bool deviceFound = false;
    // The last set-channel command; zero until a channel is chosen.
    protocol::CommandFrame channelCommand{};

    // The one send operation, guarded against a send still in flight:
    // -1 refused (no base, no write handle, busy), 0 the base did not take it,
    // 1 sent.
    int SendDataToUsb(const protocol::CommandFrame &command);

    USBThread *currentReader() const;

public slots:
    // Removal of the base: the reader stops and the lamp turns red.
    void slot_Colse_USB();
    // Appends the channels 1 ... maxNumber - 1 to the channel box.
    void Slot_InitChannel(int maxNumber);
    void on_tbtn_close_clicked();
    void on_tbtn_min_clicked();
    // Opens the base and shows the outcome on the lamp; -1 when not found.
    int OpenUSBHandle();
    int USBRegistration();
    // Sends the channel chosen in the box; returns 0.
    int EightZeroOneZero();
    // Asks the base to report its parameters, the channel among them; returns 0.
    int ReadOrSaveValue();

protected:
    void customEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void onDeviceArrived();
    void onDeviceRemoved();
    void startReader();
    // The lamp shows whether the base can be talked to; when it cannot, its
    // tooltip says why.
    void showConnection();
    // A base that is there but cannot be talked to is not silently red: the
    // user is told which device node and what to do.
    void showDeviceAccessProblem();

    Ui::MainWindow *ui;
    devicelink::DeviceSession *const m_session;
    QPointer<QMessageBox> m_accessMessage;
    bool m_dragging = false;
    QPoint m_pressPos;
};
