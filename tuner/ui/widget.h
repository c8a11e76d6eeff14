#pragma once

#include "devicelink/usbthread.h"
#include "platform/hidport.h"

#include <QByteArray>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

class DeviceNotifier;
class QLabel;
class QTranslator;

namespace Ui {
class Widget;
}

// The tuner's window: a frameless window with three pages (parameter setting,
// peripheral calibration, software and system information).
class Widget : public QWidget
{
    Q_OBJECT

public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    // Set when the last OpenUSBHandle() found the wheel base, before its
    // handles were opened.
    bool deviceFound = false;
    // Arrival and removal are each handled once per plug-in, although a
    // device with several interfaces announces each of them.
    bool deviceArrived = false;
    bool deviceRemoved = false;
    // Current steering range in degrees; the wheel angle on the gauge is
    // shown against half of it either side of centre.
    quint16 steeringRange = 0;

    USBThread *currentReader() const { return m_reader; }
    QByteArray joystickReport() const { return m_joystickReport; }

public slots:
    int OpenUSBHandle();
    int USBRegistration();
    int SendDataToUsb(const unsigned char *WriteToDeiverBuffer);
    void slot_CloseUSBthread();

    void SetGaugeArcRange(int nnumber);
    void SetGaugeArcRanges(int Range);

    // Bound by object name when the form is built.
    void on_ValueSet_clicked();
    void on_ValueSet_3_clicked();
    void on_ValueSet_2_clicked();
    void on_toolButton_4_clicked();
    void on_toolButton_9_clicked();
    void on_toolButton_7_clicked();
    void on_toolButton_6_clicked();
    void on_toolButton_10_clicked();
    void on_toolButton_8_clicked();
    void on_toolButton_11_clicked();
    void on_toolButton_13_clicked();
    void on_toolButton_clicked();
    void on_toolButton_12_clicked();
    void on_toolButton_14_clicked();
    void on_toolButton_2_clicked();

protected:
    void customEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onDeviceArrived(const QString &devicePath);
    void onDeviceRemoved(const QString &devicePath);
    void startReader();
    void stopReader();
    void quitProgram();
    void showPage(int index);
    void setConnectionLampGrey();
    // The 64 button lamps in button-number order.
    QVector<QLabel *> buttonLamps() const;

    Ui::Widget *ui;
    const QString m_productIdText;
    DeviceNotifier *m_deviceNotifier = nullptr;
    QTranslator *m_translator = nullptr;
    QPointer<USBThread> m_reader;
    QByteArray m_joystickReport;
    bool m_dragging = false;
    QPoint m_pressPos;
};
