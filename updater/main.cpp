#include "devicelink/singleinstance.h"
#include "updater/window/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    // One updater at a time: a second copy leaves quietly.
    if (devicelink::anotherInstanceRunning())
        return 0;

    MainWindow window;
    window.show();
    return app.exec();
}
