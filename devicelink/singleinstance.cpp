#include "devicelink/singleinstance.h"

#include "platform/processcount.h"

#include <QCoreApplication>

namespace devicelink {

bool anotherInstanceRunning()
{
    return platform::countProcessesNamed(QCoreApplication::applicationName().toStdString()) >= 2;
}

} // namespace devicelink
