/*
 * Runs one FTP fetch on a worker thread. The setters store server, paths and timing under the
 * mutex, and run copies them under the same lock before it fetches, so the owning thread can
 * change settings while a fetch uses its own copy.
 */
#include "updater/ftp/ftpthread.h"

#include <QMutexLocker>

FtpThread::FtpThread(QObject *parent)
    : QThread(parent)
{
}

FtpThread::~FtpThread()
{
    // A fetch in progress ends within the client's time-outs.
    m_running = false;
    wait();
}

void FtpThread::setServer(const QString &host, quint16 port)
{
    const QMutexLocker lock(&m_mutex);
    m_host = host;
    m_port = port;
}

void FtpThread::setPaths(const QString &remotePath, const QString &localPath)
{
    const QMutexLocker lock(&m_mutex);
    m_remotePath = remotePath;
    m_localPath = localPath;
}

void FtpThread::setTiming(const FtpTiming &timing)
{
    const QMutexLocker lock(&m_mutex);
    m_timing = timing;
}

void FtpThread::run()
{
    if (!m_running)
        return;
    QString host, remotePath, localPath;
    quint16 port = 0;
    FtpTiming timing;
    {
        const QMutexLocker lock(&m_mutex);
        host = m_host;
        port = m_port;
        remotePath = m_remotePath;
        localPath = m_localPath;
        timing = m_timing;
    }
    // Without both paths nothing is fetched, and lastResult keeps its earlier value.
    if (remotePath.isEmpty() || localPath.isEmpty())
        return;
    m_lastResult = updater::fetchWithFtpClient(host, port, remotePath, localPath, timing);
}
