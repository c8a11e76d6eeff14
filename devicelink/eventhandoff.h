// Reports cross from the reader to the GUI thread as posted events. Qt's
// event queue locks with futexes that ThreadSanitizer cannot see (Qt is not
// built with it), so in a ThreadSanitizer build the hand-off is told to it
// explicitly: released where the event is posted, acquired where Qt delivers
// it, before any receiver looks at it. Other builds compile this to nothing.
#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace devicelink {

// Posts `event` to `receiver`, as QCoreApplication::postEvent does.
void postHandedOff(QObject *receiver, QEvent *event);
// Makes the application mark the delivery of every event; call on the GUI
// thread before events are posted with postHandedOff().
void witnessHandOffs();

// The same for a hand-over that goes through another of Qt's hidden locks,
// such as the end of a QThread's run() and the return of its wait():
// released by the thread that is done with `token`, acquired by the one that
// takes over.
void handOver(const void *token);
void takeOver(const void *token);

} // namespace devicelink
