/*
 * Turns the platform device monitor into Qt signals: a read notifier on its descriptor calls
 * readChanges, which emits an arrival or removal for each pending change.
 */
#include "devicelink/devicenotifier.h"

#include "platform/devicemonitor.h"

#include <QSocketNotifier>

DeviceNotifier::DeviceNotifier(QObject *parent)
    : QObject(parent)
    , m_monitor(hid::createDeviceMonitor())
{
    // Without a monitor or a descriptor no notifier exists, so isWatching() is false and
    // readChanges never runs.
    if (m_monitor && m_monitor->fd() >= 0) {
        m_notifier = new QSocketNotifier(m_monitor->fd(), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &DeviceNotifier::readChanges);
    }
}

DeviceNotifier::~DeviceNotifier() = default;

bool DeviceNotifier::isWatching() const
{
    return m_notifier != nullptr;
}

void DeviceNotifier::readChanges()
{
    for (const hid::DeviceChange &change : m_monitor->readChanges()) {
        const QString path = QString::fromStdString(change.devicePath);
        if (change.kind == hid::DeviceChange::Arrival)
            emit deviceArrived(path);
        else
            emit deviceRemoved(path);
    }
}
