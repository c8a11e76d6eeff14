#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;
namespace hid {
class DeviceMonitor;
}

// Arrival and removal of HID interfaces, delivered on the thread this object
// lives in (the GUI thread). The monitor is opened on construction, so create
// this before enumerating devices: nothing plugged in between is missed.
class DeviceNotifier : public QObject
{
    Q_OBJECT

public:
    explicit DeviceNotifier(QObject *parent = nullptr);
    ~DeviceNotifier() override;

    // False when the system offered no way to watch devices.
    bool isWatching() const;

signals:
    void deviceArrived(const QString &devicePath);
    void deviceRemoved(const QString &devicePath);

private:
    void readChanges();

    std::unique_ptr<hid::DeviceMonitor> m_monitor;
    QSocketNotifier *m_notifier = nullptr;
};
