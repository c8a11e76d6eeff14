// The device session: the one owner of the opened wheel base in a program.
// It finds and opens the base, owns the handles (nobody else closes them), runs
// the reader thread, matches hot-plug notifications against its identity,
// sends commands, and remembers why the last open or send failed so a window
// can tell the user something better than nothing.
//
// The windows keep their long-standing names (OpenUSBHandle,
// SendDataToUsb, deviceFound, ...) as thin faces over one session.
#pragma once

#include "devicelink/openusb.h"
#include "devicelink/sendreport.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

class QTimer;

class DeviceNotifier;
class USBThread;

namespace devicelink {

// Why the last open or send did not do what was asked.
enum class LinkError {
    None,
    NotFound,     // no interface with our identity on the bus
    NotPermitted, // found, but the user may not open its device node
    Gone,         // the device went away (unplugged, or closed under us)
    Refused,      // the device answered, and said no
    TimedOut,     // the device did not answer in time
    Busy,         // another send was in flight
    Unusable,     // found and opened, but it cannot take our commands
};

class DeviceSession : public QObject
{
    Q_OBJECT

public:
    // `receiver` gets the reader's USBEvents (the window).
    DeviceSession(DeviceIdentity identity, QObject *receiver, QObject *parent = nullptr);
    // Stops the reader and closes the handles.
    ~DeviceSession() override;

    DeviceIdentity identity() const { return m_identity; }

    // Finds the first interface with our identity and opens it for reading
    // and for writing; a running reader is stopped and earlier handles closed
    // first. True when the device was found (a handle may still have failed
    // to open: see isOpen() and lastError()). A base this user may not open
    // is not found: lastError() is NotPermitted and deviceNode() names it.
    bool open();
    bool deviceFound() const { return m_deviceFound; }
    bool isOpen() const;
    // The path of the opened interface, empty when none.
    QString devicePath() const { return m_devicePath; }
    // The file behind the interface the last open found or was denied (a
    // /dev/hidraw node, a simulated bus socket): what the user has to fix.
    QString deviceNode() const { return m_deviceNode; }
    // Opens like open(), but searches on a thread of its own, so the window
    // goes on painting while silent interfaces keep it waiting. Emits
    // openFinished() on this thread when done. When the base is not ready
    // (not there yet, silent, gone again, half opened), it tries again after
    // a short, growing pause a few times, emitting openFinished() after each
    // attempt; a base closed to the user is not retried. Any open(),
    // openInBackground(), close() or forget() supersedes a pending one.
    void openInBackground();
    // A background open is searching or waiting to try again.
    bool isOpening() const;
    // Stops the reader, closes both handles and drops a pending open.
    void close();
    // Forgets the device after a removal: deviceFound() becomes false. The
    // handles stay until the next open() or close().
    void forget();
    // Whether the removal of this path ends the link: when nothing is open,
    // or when it is the opened interface that left. Another interface of
    // the same product going away leaves a working link alone.
    bool removalEndsLink(const QString &devicePath) const;

    // Creates and starts a reader on the read handle (stopping an earlier one
    // in order first). `enable` becomes the reader's enable flag.
    USBThread *startReader(bool enable);
    // Orderly stop: clears the run flag, ends a pending read by closing the
    // read handle, waits for the thread, deletes it.
    void stopReader();
    USBThread *reader() const;

    // Sends one command zero-filled to the feature report length.
    //   -1 not sent (see lastError()), 0 the device did not take it, 1 sent
    int send(const std::uint8_t *command, std::size_t length, InFlightGuard guard);

    // Of the last open or send on the GUI thread, or of the current reader
    // when its device went away since.
    LinkError lastError() const { return m_lastError; }
    // One sentence for the user, naming the device node and the fix where
    // there is one; empty when the last operation succeeded.
    QString errorString() const;

    // Whether a hot-plug notification's path names our identity.
    bool concerns(const QString &devicePath) const;

signals:
    // Hot-plug notifications for our identity only, each as the system
    // delivered it (a device with several interfaces announces each).
    void arrived(const QString &devicePath);
    void removed(const QString &devicePath);
    // A background open attempt is over: `connected` when the base is found
    // and both handles are open. Otherwise lastError() says why, and
    // isOpening() whether another attempt will follow.
    void openFinished(bool connected);

private:
    void setError(LinkError error, const QString &detail = QString());
    void takeFound(const FoundBase &found);
    void startSearch();
    void searchDone();
    void dropPendingOpen();

    const DeviceIdentity m_identity;
    QObject *const m_receiver;
    DeviceNotifier *m_notifier = nullptr;
    QPointer<USBThread> m_reader;
    bool m_deviceFound = false;
    QString m_devicePath;
    QString m_deviceNode;
    LinkError m_lastError = LinkError::None;
    QString m_errorDetail;

    // Background opens. Only the searching thread and searchDone() touch
    // m_found, under m_foundMutex; the rest lives on this object's thread.
    // A result whose generation is not the current one is closed unused.
    std::thread m_searcher;
    std::mutex m_foundMutex;
    std::optional<FoundBase> m_found;
    quint64 m_foundGeneration = 0;
    quint64 m_generation = 0;
    bool m_searching = false;
    bool m_searchWanted = false;
    int m_attempt = 0;
    QTimer *m_retryTimer = nullptr;
};

// A sentence for the user about `error` on `devicePath` (may be empty; a
// device node is the most useful thing to name).
QString describeLinkError(LinkError error, const QString &devicePath);

// What a failure of the HID port means to the link.
LinkError linkErrorFor(hid::Error error);

} // namespace devicelink
