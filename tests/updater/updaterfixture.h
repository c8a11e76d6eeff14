// An updater window against the simulated boot loader and a real FTP server
// on 127.0.0.1, each in folders of its own. Tests of the window build one per
// case.
#pragma once

#include "localftpserver.h"
#include "messageboxwatcher.h"
#include "simbus.h"
#include "transferrecorder.h"

#include "sim/model/updatermodel.h"
#include "updater/firmware/firmwarefile.h"
#include "updater/settings/applicationfolder.h"
#include "updater/window/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace testsupport {

// Missing parent folders are made first; the result is true only when the file opened and every
// byte was written, so an empty array succeeds once the file is open.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A missing or unreadable file reads as empty, the same as an empty file.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The 616-byte file of the examples: a 400-byte DSP and a 200-byte ARM image.
inline firmware::Bytes exampleFirmware(std::size_t dspLength = 400, std::size_t armLength = 200)
{
    return firmware::buildFirmwareFile(patternImage(dspLength, 1), patternImage(armLength, 90));
}

class UpdaterFixture
{
public:
    enum Start { WithBase, WithoutBase };

    // WithoutBase leaves device and model null, so commandsReceived, which uses device, may only
    // be called on a WithBase fixture; the application folder is set here, before openWindow can
    // build a window.
    explicit UpdaterFixture(Start start = WithBase, std::uint16_t firmwareVersion = 3106)
    {
        updater::setApplicationFolder(m_applicationFolder.path());
        if (start == WithBase) {
            device = &bus.add(wheelIdentity(0x0524));
            model = std::make_unique<sim::UpdaterModel>(*device, firmwareVersion);
            sim::SimDevice *d = device;
            // The model asks from the device's thread; the test's thread unplugs.
            model->setUnplugRequest([d] {
                // The request is queued to the application object, so unplug runs on the test
                // thread's event loop rather than on the thread that asked.
                QMetaObject::invokeMethod(
                    qApp, [d] { d->unplug(); }, Qt::QueuedConnection);
            });
            sim::UpdaterModel *m = model.get();
            device->setFeatureHandler([m](const sim::Bytes &report) { return m->onFeatureReport(report); });
        }
    }
    ~UpdaterFixture()
    {
        // The window goes first so it no longer uses the device when it is unplugged; the folder
        // is reset so nothing keeps naming the temporary folder after it is removed.
        window.reset();
        if (device)
            device->unplug();
        updater::setApplicationFolder(QString());
    }

    // Starts the FTP server on its folder and names it in updater.ini.
    bool startServer(const QString &password = QStringLiteral("vkq"))
    {
        server = std::make_unique<LocalFtpServer>(m_serverRoot.path(), QStringLiteral("ftp"), password);
        if (!server->start()) {
            qWarning() << server->error();
            return false;
        }
        // This overwrites updater.ini, so a test that wants other server settings writes them
        // after calling startServer.
        return writeSettings(
            QStringLiteral("[Server]\nHost=127.0.0.1\nPort=%1\n").arg(server->port()).toLatin1());
    }
    bool writeSettings(const QByteArray &ini) const
    {
        return writeFile(applicationFolder() + QStringLiteral("/updater.ini"), ini);
    }
    bool serve(const QString &serverPath, const QByteArray &content) const
    {
        return writeFile(m_serverRoot.path() + QLatin1Char('/') + serverPath, content);
    }

    void openWindow()
    {
        window = std::make_unique<MainWindow>();
        if (device) {
            // One reader means the window has opened the device; reports gathered before that are
            // cleared so tests see only what follows. A failing QVERIFY here returns only from
            // openWindow, not from the test.
            QVERIFY(device->waitForReaders(1, 2000));
            device->clearFeatureReports();
        }
    }

    QString applicationFolder() const { return m_applicationFolder.path(); }
    QString localFile(const QString &serverPath) const
    {
        return applicationFolder() + QStringLiteral("/file/") + serverPath;
    }
    QToolButton *button(const char *name) const
    {
        return window->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    template <typename T>
    T *child(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }

    // What the base received, frame by frame.
    QList<protocol::UpdaterCommand> commandsReceived() const
    {
        QList<protocol::UpdaterCommand> commands;
        for (const sim::Bytes &report : device->featureReports())
            commands << protocol::classifyUpdaterCommand(report.data(), report.size());
        return commands;
    }

private:
    // Declared before the public members, so both folders are removed only after the window,
    // server and model are destroyed.
    QTemporaryDir m_applicationFolder;
    QTemporaryDir m_serverRoot;

public:
    SimBus bus;
    sim::SimDevice *device = nullptr;
    std::unique_ptr<sim::UpdaterModel> model;
    std::unique_ptr<LocalFtpServer> server;
    std::unique_ptr<MainWindow> window;
};

// The texts of the boxes seen so far.
inline QStringList texts(const MessageBoxWatcher &watcher)
{
    QStringList list;
    for (const MessageBoxWatcher::Seen &seen : watcher.seen)
        list << seen.text;
    return list;
}

} // namespace testsupport
