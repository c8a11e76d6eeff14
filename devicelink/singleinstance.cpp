#include "devicelink/singleinstance.h"

#include "platform/processcount.h"

#include <QCoreApplication>

#include <unistd.h>

namespace devicelink {

bool anotherInstanceRunning()
{
    // Only this user's copies count: another user on the same machine may
    // run the program in a session of their own.
    return platform::countProcessesNamed(QCoreApplication::applicationName().toStdString(), ::geteuid()) >= 2;
}

} // namespace devicelink
