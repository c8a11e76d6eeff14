// Telling a running wheelsim what to do: one command per line, from its
// terminal or from a FIFO that other shells write into.
//
//   fault <code>      status code 0..65535 (0: normal, 1..8 the base's faults)
//   effects <flags>   game-effect flags, e.g. 0x3f
//   firmware <n>      firmware version number
//   voltage <volts>   supply voltage
//   unplug            the base disappears from the bus
//   plug              the base comes back, holding its stored parameters
//   replug [ms]       unplug, and plug back after ms (default 1000)
//   help
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

namespace sim {
class SimDevice;
class WheelBaseModel;
} // namespace sim

// Reads lines from a file descriptor without blocking the event loop.
class ControlChannel : public QObject
{
    Q_OBJECT

public:
    // "-" is standard input; any other path is a FIFO, made when missing
    // and removed again on destruction if this made it.
    explicit ControlChannel(QObject *parent = nullptr);
    ~ControlChannel() override;
    bool open(const QString &path, QString &error);

signals:
    void lineReceived(const QString &line);

private:
    void readAvailable();

    int m_fd = -1;
    bool m_ownsFd = false;
    QString m_madeFifo;
    QByteArray m_pending;
    QSocketNotifier *m_notifier = nullptr;
};

// Carries out the commands against the base.
class WheelControl : public QObject
{
    Q_OBJECT

public:
    WheelControl(sim::WheelBaseModel &model, sim::SimDevice &device, QObject *parent = nullptr);

    // Returns what was done, or why not, as one line for the log.
    QString run(const QString &line);
    void unplug();
    void plug();
    void replug(int pauseMs);

private:
    sim::WheelBaseModel &m_model;
    sim::SimDevice &m_device;
    QTimer *m_replugTimer;
};
