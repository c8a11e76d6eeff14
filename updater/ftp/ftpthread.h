// Fetches one file from the update server on a thread of its own, with the
// same steps as the window's LoadFile but without messages. Nothing in the
// updater starts one yet.
#pragma once

#include "updater/ftp/ftpfetch.h"

#include <QMutex>
#include <QThread>

#include <atomic>

class FtpThread : public QThread
{
public:
    explicit FtpThread(QObject *parent = nullptr);
    ~FtpThread() override;

    void setServer(const QString &host, quint16 port);
    void setPaths(const QString &remotePath, const QString &localPath);
    void setTiming(const FtpTiming &timing);

    // A start fetches only while this is set; set at construction.
    void setRunning(bool running) { m_running = running; }
    bool isRunningFlagSet() const { return m_running; }
    // Kept for whoever drives the thread; the fetch does not look at it.
    void setWaiting(bool waiting) { m_waiting = waiting; }
    bool isWaiting() const { return m_waiting; }

    // The outcome of the last fetch; LoginFailed before the first.
    updater::FtpFetchResult lastResult() const { return m_lastResult; }

protected:
    // One fetch per start, when both paths are set: a loop around it would
    // fetch the same file again and again for as long as the flag stays set.
    void run() override;

private:
    mutable QMutex m_mutex;
    QString m_host = QStringLiteral("127.0.0.1");
    quint16 m_port = 21;
    QString m_remotePath;
    QString m_localPath;
    FtpTiming m_timing;
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_waiting{false};
    std::atomic<updater::FtpFetchResult> m_lastResult{updater::FtpFetchResult::LoginFailed};
};
