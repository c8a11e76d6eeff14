// A tuner window on a simulated bus, with its profiles in a folder of its
// own. Tests of the window's features build one per case.
#pragma once

#include "simbus.h"
#include "tuner/profiles/profilefolder.h"
#include "tuner/window/widget.h"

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
    explicit WindowFixture(bool withDevice)
    {
        profiles::setApplicationFolder(m_applicationFolder.path());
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

    QString profileFolder() const { return m_applicationFolder.path() + QStringLiteral("/ini"); }
    QString profilePath(const QString &name) const { return profileFolder() + QStringLiteral("/") + name; }

    void writeProfile(const QString &name, const QByteArray &content) const
    {
        QFile file(profilePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private:
    QTemporaryDir m_applicationFolder;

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
