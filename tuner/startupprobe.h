// Start-up measurement hook. Only when WHEELBASE_STARTUP_PROBE is set, the
// program prints "first-paint" once its window has painted for the first time
// and then leaves. The start-up benchmark uses it; in normal runs nothing is
// installed.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>

class StartupProbe : public QObject
{
public:
    static void installIfAsked(QObject *window)
    {
        if (qEnvironmentVariableIsSet("WHEELBASE_STARTUP_PROBE"))
            window->installEventFilter(new StartupProbe(window));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Reported from the event loop, once this paint has finished.
            QTimer::singleShot(0, this, [] {
                std::puts("first-paint");
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit StartupProbe(QObject *parent)
        : QObject(parent)
    {
    }
    bool m_seen = false;
};
