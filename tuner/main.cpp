#include "devicelink/singleinstance.h"
#include "tuner/startupprobe.h"
#include "tuner/window/widget.h"

#include <QApplication>
#include <QTextCodec>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // The window draws with the raster engine only; without this the first
    // window would load the OpenGL libraries and drivers it never uses,
    // which is a good part of the time to its first paint.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    // One tuner at a time: a second copy leaves quietly.
    if (devicelink::anotherInstanceRunning())
        return 0;

    Widget window;
    StartupProbe::installIfAsked(&window);
    window.show();
    return app.exec();
}
