#include "devicelink/eventhandoff.h"

#if defined(__SANITIZE_THREAD__)

#include <QPointer>

extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);

void devicelink::handOver(const void *token)
{
    __tsan_release(const_cast<void *>(token));
}

void devicelink::takeOver(const void *token)
{
    __tsan_acquire(const_cast<void *>(token));
}

namespace {

class DeliveryWitness : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Before anything reads the event, not even its type: acquiring
        // what was never released costs nothing.
        __tsan_acquire(event);
        return false;
    }
};

} // namespace

namespace devicelink {

void postHandedOff(QObject *receiver, QEvent *event)
{
    __tsan_release(event);
    QCoreApplication::postEvent(receiver, event, Qt::NormalEventPriority);
}

void witnessHandOffs()
{
    QCoreApplication *application = QCoreApplication::instance();
    // One per application; it goes with the application.
    static QPointer<DeliveryWitness> witness;
    if (application && !witness) {
        witness = new DeliveryWitness(application);
        application->installEventFilter(witness);
    }
}

} // namespace devicelink

#else

namespace devicelink {

void postHandedOff(QObject *receiver, QEvent *event)
{
    QCoreApplication::postEvent(receiver, event, Qt::NormalEventPriority);
}

void witnessHandOffs() { }
void handOver(const void *) { }
void takeOver(const void *) { }

} // namespace devicelink

#endif
