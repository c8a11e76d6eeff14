#pragma once

#include "platform/hidport.h"

#include <QByteArray>
#include <QThread>

#include <atomic>

// Reads input reports one at a time and posts each to the receiver as a
// USBEvent. There is one reader per process: the handle it reads and whether
// it may read are process-wide, set through any reader object.
class USBThread : public QThread
{
    Q_OBJECT

public:
    // With an invalid handle the reader idles until a valid handle is set.
    USBThread(QObject *receiver, hid::Handle handle, bool enable, QObject *parent);
    // Stops the reader and waits for it. The pending read must be able to end:
    // close the read handle first or have the device gone.
    ~USBThread() override;

    bool flushFile() const { return m_flushFile; }

signals:
    // Declared for the window's connections; reports travel as posted events.
    void ReportDataBuffer(QByteArray ReportByteArray);
    // A read failed (hid::Error as int): the device went away or its handle
    // was closed under the reader, which then waits for another handle. Not
    // emitted for the read that a stop request ends.
    void readFailed(int error);

public slots:
    // Sets both the run flag and the process-wide enable flag.
    void StopOrStart(bool blstius);
    void USBReadHandlessss(hid::Handle USBReadHandles);
    // The updater's and the channel setter's flag; the reading loop ignores it.
    void SetFlushFile(bool flush);

protected:
    void run() override;

private:
    QObject *const m_receiver;
    std::atomic<bool> m_running{true};
    bool m_flushFile = false;
};

namespace devicelink {
// The process-wide reader state, for tests and diagnostics.
bool readerEnabled();
hid::Handle readerHandle();
} // namespace devicelink
