// A tuner window on a simulated bus, with its profiles in a folder of its
// own. Tests of the window's features build one per case.
#pragma once

#include "simbus.h"
#include "tuner/profiles/profilefolder.h"
#include "tuner/window/widget.h"

#include <QDir>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace testsupport {

class WindowFixture
{
public:
    // With a device, the start-up read request is taken off its record.
    // The program's folder is a fresh one, or a folder of that name in it.
    explicit WindowFixture(bool withDevice, const QString &programFolderName = QString())
        : m_programFolder(programFolderName.isEmpty() ? m_temporaryFolder.path()
                                                      : m_temporaryFolder.filePath(programFolderName))
    {
        QDir().mkpath(m_programFolder);
        profiles::setApplicationFolder(m_programFolder);
        if (withDevice)
            device = &bus.add(wheelIdentity());
        window = std::make_unique<Widget>();
        if (device) {
            device->waitForReaders(1, 2000);
            device->clearFeatureReports();
        }
    }
    ~WindowFixture() { window.reset(); }

    template <typename T>
    T *child(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    QSlider *slider(const char *name) const { return child<QSlider>(name); }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }

    QString profileFolder() const { return m_programFolder + QStringLiteral("/ini"); }
    QString profilePath(const QString &name) const { return profileFolder() + QStringLiteral("/") + name; }

    void writeProfile(const QString &name, const QByteArray &content) const
    {
        QFile file(profilePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private:
    QTemporaryDir m_temporaryFolder;
    QString m_programFolder;

public:
    SimBus bus;
    sim::SimDevice *device = nullptr;
    std::unique_ptr<Widget> window;
};

inline QByteArray frameBytes(const sim::Bytes &report, int length = 11)
{
    return toQByteArray(report).left(length);
}

} // namespace testsupport
