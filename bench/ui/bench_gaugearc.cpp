// Cost of one repaint of the steering-angle gauge at its size in the tuning
// window. The wheel angle updates every 50 ms and the animation repaints
// every 10 ms, so a paint has to stay well under a millisecond.
#include "tuner/gauge/gaugearc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // As the window sets it up: form geometry, colours by name, a steering
    // range of 900 degrees.
    GaugeArc gauge;
    gauge.resize(221, 201);
    gauge.setProperty("arcColor", QColor(253, 253, 253));
    gauge.setProperty("scaleColor", QColor(253, 253, 253));
    gauge.setProperty("scaleNumColor", QColor(253, 253, 253));
    gauge.setProperty("pointerColor", QColor(255, 0, 0));
    gauge.setProperty("textColor", QColor(255, 255, 255));
    gauge.setRange(-450, 450);

    QImage image(gauge.size(), QImage::Format_ARGB32_Premultiplied);

    constexpr int warmUp = 50;
    constexpr int runs = 1000;
    std::vector<double> ms;
    ms.reserve(runs);
    QElapsedTimer clock;
    for (int i = 0; i < warmUp + runs; ++i) {
        // A different angle each time, as while the wheel turns.
        gauge.setValue(-450 + (i * 37) % 901);
        image.fill(Qt::transparent);
        clock.start();
        gauge.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        const qint64 ns = clock.nsecsElapsed();
        if (i >= warmUp)
            ms.push_back(static_cast<double>(ns) / 1e6);
    }

    std::nth_element(ms.begin(), ms.begin() + runs / 2, ms.end());
    std::printf("gaugearc_paint_median_ms %.3f (target < 1)\n", ms[runs / 2]);
    return 0;
}
