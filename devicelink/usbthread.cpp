#include "devicelink/usbthread.h"

#include "devicelink/eventhandoff.h"
#include "devicelink/usbevent.h"

#include <QCoreApplication>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Written by the GUI thread, read by the reader on every pass. The condition
// lets an idle reader sleep until something changes instead of polling.
struct ReaderGate {
    std::atomic<bool> enabled{false};
    std::atomic<hid::Handle> handle{hid::InvalidHandle};
    std::mutex mutex;
    std::condition_variable changed;

    void notify()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
        }
        changed.notify_all();
    }

    template <typename Predicate>
    void waitUntil(Predicate done)
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, done);
    }
};

ReaderGate &gate()
{
    static ReaderGate g;
    return g;
}

} // namespace

namespace devicelink {
bool readerEnabled()
{
    return gate().enabled;
}
hid::Handle readerHandle()
{
    return gate().handle;
}
} // namespace devicelink

USBThread::USBThread(QObject *receiver, hid::Handle handle, bool enable, QObject *parent)
    : QThread(parent)
    , m_receiver(receiver)
{
    devicelink::witnessHandOffs();
    // An invalid handle replaces the earlier reader's too: that one was
    // closed with its reader, and polling it would be work for nothing.
    gate().handle = handle;
    if (handle != hid::InvalidHandle)
        gate().enabled = enable;
    gate().notify();
}

USBThread::~USBThread()
{
    m_running = false;
    gate().notify();
    wait();
    devicelink::takeOver(this);
}

void USBThread::StopOrStart(bool blstius)
{
    m_running = blstius;
    gate().enabled = blstius;
    gate().notify();
}

void USBThread::USBReadHandlessss(hid::Handle USBReadHandles)
{
    gate().handle = USBReadHandles;
    gate().notify();
}

void USBThread::SetFlushFile(bool flush)
{
    m_flushFile = flush;
}

void USBThread::run()
{
    ReaderGate &g = gate();
    while (m_running) {
        const hid::Handle handle = g.handle;
        if (!g.enabled || handle == hid::InvalidHandle) {
            // Every change of the gate notifies, so an idle reader sleeps.
            g.waitUntil([&] { return !m_running || (g.enabled && g.handle != hid::InvalidHandle); });
            continue;
        }

        std::uint8_t buffer[USBEvent::ReportLength] = {};
        const hid::ReadResult result = hid::read(handle, buffer, sizeof buffer);
        if (!m_running)
            break; // stopping: nobody waits for this report any more
        // A failed read leaves the buffer zero: an ID-0 report every receiver
        // ignores, posted once per failed handle.
        devicelink::postHandedOff(m_receiver, new USBEvent(QByteArray(reinterpret_cast<const char *>(buffer),
                                                                      USBEvent::ReportLength)));
        if (result.status == hid::ReadStatus::Report)
            continue;
        emit readFailed(static_cast<int>(hid::lastError()));
        // A handle that failed never reads again (the device left, or the
        // handle was closed): wait for another one instead of asking again.
        g.waitUntil([&] { return !m_running || g.handle != handle; });
    }
    devicelink::handOver(this); // to whoever waits for the thread's end
}
