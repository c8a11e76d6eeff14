// The yardstick for the tuner's start-up: a Qt Widgets program that shows one
// empty window, with the same first-paint hook.
#include "tuner/startupprobe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1200, 675);
    StartupProbe::installIfAsked(&window);
    window.show();
    return app.exec();
}
