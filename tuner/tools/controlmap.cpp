// Prints where each named control of the tuner window sits: "name x y" with
// the control's centre in window coordinates, one per line. Scripts that
// drive the window (the screenshot walk-through) click by name through it,
// so they follow the form when it changes.
//
//   QT_QPA_PLATFORM=offscreen tuner_controlmap
#include "tuner/profiles/profilefolder.h"
#include "tuner/window/widget.h"

#include <QApplication>
#include <QSet>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // A bus and a profile folder of its own: nothing is opened or written
    // where a person keeps theirs.
    QTemporaryDir scratch;
    qputenv("HIDSIM_DIR", scratch.path().toLocal8Bit());
    profiles::setApplicationFolder(scratch.path());

    Widget window;
    window.show();
    // Each page in turn, so that its layouts have placed its controls.
    auto *pages = window.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    QSet<QString> printed;
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        for (const QWidget *control : window.findChildren<QWidget *>()) {
            const QString name = control->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !control->isVisible()
                || printed.contains(name))
                continue;
            printed.insert(name);
            const QPoint centre = control->mapTo(&window, control->rect().center());
            std::printf("%s %d %d\n", qPrintable(name), centre.x(), centre.y());
        }
    }
    return 0;
}
