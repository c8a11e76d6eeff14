/*
 * ControlChannel turns standard input or a FIFO, which it creates when missing, into lineReceived
 * signals on the Qt event loop through a QSocketNotifier. WheelControl parses each line and
 * applies it either to the WheelBaseModel's status or to the SimDevice's plugged state. plug()
 * power-cycles the model before plugging, so a base coming back holds its stored parameters, and
 * replug() arms a single-shot timer that any explicit plug or unplug cancels.
 */
#include "controlchannel.h"

#include "sim/model/wheelbasemodel.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ControlChannel::ControlChannel(QObject *parent)
    : QObject(parent)
{
}

ControlChannel::~ControlChannel()
{
    // Closes only a descriptor it opened itself, never standard input, and removes the FIFO only
    // when it made it.
    if (m_ownsFd && m_fd >= 0)
        ::close(m_fd);
    if (!m_madeFifo.isEmpty())
        QFile::remove(m_madeFifo);
}

bool ControlChannel::open(const QString &path, QString &error)
{
    // "-" borrows standard input without owning it.
    if (path == QLatin1String("-")) {
        m_fd = STDIN_FILENO;
    } else {
        const QByteArray native = QFile::encodeName(path);
        struct stat info {
        };
        // A missing path becomes a FIFO readable by the owner only; an existing path must already
        // be a FIFO.
        if (::stat(native.constData(), &info) != 0) {
            if (::mkfifo(native.constData(), 0600) != 0) {
                error = QString::fromLocal8Bit(std::strerror(errno));
                return false;
            }
            m_madeFifo = path;
        } else if (!S_ISFIFO(info.st_mode)) {
            error = QStringLiteral("not a FIFO");
            return false;
        }
        // Open for writing too, so the FIFO never reads as ended when the
        // shell that wrote a command closes its end.
        m_fd = ::open(native.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0) {
            error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        m_ownsFd = true;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ControlChannel::readAvailable);
    return true;
}

void ControlChannel::readAvailable()
{
    char chunk[512];
    const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
    // At end of input or on an error the notifier is disabled for good; a descriptor at its end
    // stays readable and would otherwise fire without pause.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        m_notifier->setEnabled(false); // standard input ended
        return;
    }
    if (n < 0)
        return;
    m_pending.append(chunk, static_cast<int>(n));
    int end;
    // Only complete lines are taken: "fault 3\nplu" emits "fault 3" and keeps "plu" for the next
    // read. Blank lines are dropped after trimming.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
        m_pending.remove(0, end + 1);
        if (!line.isEmpty())
            emit lineReceived(line);
    }
    // A line longer than any command is noise; drop it.
    if (m_pending.size() > 4096)
        m_pending.clear();
}

WheelControl::WheelControl(sim::WheelBaseModel &model, sim::SimDevice &device, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_device(device)
    , m_replugTimer(new QTimer(this))
{
    m_replugTimer->setSingleShot(true);
    connect(m_replugTimer, &QTimer::timeout, this, &WheelControl::plug);
}

void WheelControl::unplug()
{
    m_replugTimer->stop();
    m_device.unplug();
}

// Stopping the timer keeps a pending replug from acting later. An already plugged base is left
// alone, so it is not power-cycled.
void WheelControl::plug()
{
    m_replugTimer->stop();
    if (m_device.isPlugged())
        return;
    // Off the bus is off: what the base holds now is what it had stored.
    m_model.powerCycle();
    m_device.plug();
}

void WheelControl::replug(int pauseMs)
{
    unplug();
    m_replugTimer->start(pauseMs);
}

QString WheelControl::run(const QString &line)
{
    // simplified() collapses runs of whitespace first, so single-space splitting gives one word
    // per token. Base 0 accepts 63, 0x3f and the octal 077 alike.
    const QStringList words = line.simplified().split(QLatin1Char(' '));
    const QString command = words.value(0).toLower();
    bool parsed = false;
    const uint number = words.value(1).toUInt(&parsed, 0);
    // Exactly one argument within 16 bits; a command with any other argument count falls through
    // to "not understood".
    const bool numberOk = words.size() == 2 && parsed && number <= 0xFFFF;
    const auto value = static_cast<std::uint16_t>(number);

    if (command == QLatin1String("fault") && numberOk) {
        m_model.setStatusCode(value);
        return QStringLiteral("status code %1").arg(value);
    }
    if (command == QLatin1String("effects") && numberOk) {
        m_model.setEffectFlags(value);
        return QStringLiteral("effect flags 0x%1").arg(value, 4, 16, QLatin1Char('0'));
    }
    if (command == QLatin1String("firmware") && numberOk) {
        m_model.setFirmwareVersion(value);
        return QStringLiteral("firmware version %1").arg(value);
    }
    if (command == QLatin1String("voltage") && numberOk) {
        m_model.setVoltage(value);
        return QStringLiteral("supply %1 V").arg(value);
    }
    if (command == QLatin1String("unplug") && words.size() == 1) {
        unplug();
        return QStringLiteral("unplugged");
    }
    if (command == QLatin1String("plug") && words.size() == 1) {
        plug();
        return m_device.isPlugged() ? QStringLiteral("plugged in") : QStringLiteral("cannot plug in");
    }
    // Without an argument the pause is 1000 ms; an explicit pause may be at most 60000.
    if (command == QLatin1String("replug") && (words.size() == 1 || (numberOk && number <= 60000))) {
        const int pause = words.size() == 1 ? 1000 : static_cast<int>(number);
        replug(pause);
        return QStringLiteral("unplugged, back in %1 ms").arg(pause);
    }
    if (command == QLatin1String("help"))
        return QStringLiteral("commands: fault <code>, effects <flags>, firmware <n>, voltage <volts>, "
                              "unplug, plug, replug [ms]");
    return QStringLiteral("not understood: %1 (try help)").arg(line);
}
