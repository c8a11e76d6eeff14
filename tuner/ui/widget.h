#pragma once

#include "devicelink/usbthread.h"
#include "platform/hidport.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

class DeviceNotifier;
class QLabel;


// The tuner's window.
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

    USBThread *currentReader() const { return m_reader; }
    QByteArray joystickReport() const { return m_joystickReport; }

public slots:
    int OpenUSBHandle();
    int USBRegistration();
    int SendDataToUsb(const unsigned char *WriteToDeiverBuffer);
    void slot_CloseUSBthread();

protected:
    void customEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onDeviceArrived(const QString &devicePath);
    void onDeviceRemoved(const QString &devicePath);
    void startReader();
    void stopReader();
    void quitProgram();
    void showLinkState();

    const QString m_productIdText;
    DeviceNotifier *m_deviceNotifier = nullptr;
    QPointer<USBThread> m_reader;
    QByteArray m_joystickReport;
    QLabel *m_linkLabel = nullptr;
};
