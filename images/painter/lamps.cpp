#include "images/painter/drawings.h"
#include "images/painter/paintkit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace imagetool {
namespace {

struct LampTint {
    QColor core; // hot centre of a lit lens, the catch-light of a dark one
    QColor body;
    QColor edge;
    QColor halo; // light spilling around a lit lamp; unused when dark
    bool lit;
};

const LampTint kGrayThree{{0x84, 0x88, 0x8f}, {0x4a, 0x4e, 0x55}, {0x1f, 0x21, 0x25}, {}, false};
// The flush lamps carry a black button number, so their dark state stays light enough to read it on.
const LampTint kGrayFlush{{0xa9, 0xad, 0xb3}, {0x74, 0x78, 0x7f}, {0x3c, 0x3f, 0x45}, {}, false};
const LampTint kRed{{0xff, 0xd9, 0xcf}, {0xf5, 0x2c, 0x1e}, {0x7a, 0x08, 0x04}, {0xff, 0x2a, 0x18}, true};
const LampTint kGreen{{0xe6, 0xff, 0xd8}, {0x3c, 0xd6, 0x3a}, {0x0a, 0x55, 0x10}, {0x3a, 0xff, 0x4a}, true};

// A domed glass lens: lit lenses glow from inside, dark ones catch the light
// from above; both carry the same specular highlight so that lamps switching
// state stay the same object.
void paintLens(QPainter &p, const QPointF &c, qreal r, const LampTint &t)
{
    p.save();
    const QPainterPath lens = circle(c, r);
    p.setClipPath(lens);

    const QPointF focal = t.lit ? c + QPointF(0, r * 0.15) : c + QPointF(-r * 0.2, -r * 0.35);
    QRadialGradient body(c + QPointF(0, r * 0.1), r * 1.05, focal);
    body.setColorAt(0, t.core);
    body.setColorAt(t.lit ? 0.38 : 0.5, t.body);
    body.setColorAt(1, t.edge);
    p.fillPath(lens, body);

    // Light gathering in the lower part of the dome.
    QRadialGradient refraction(c + QPointF(0, r * 0.8), r * 0.75);
    refraction.setColorAt(0, withAlpha(t.lit ? t.core : QColor(Qt::white), t.lit ? 0.45 : 0.12));
    refraction.setColorAt(1, withAlpha(t.lit ? t.core : QColor(Qt::white), 0));
    p.fillPath(lens, refraction);

    // Darkening at the rim where the glass curves away.
    QRadialGradient rim(c, r);
    rim.setColorAt(0.72, withAlpha(Qt::black, 0));
    rim.setColorAt(1, withAlpha(Qt::black, t.lit ? 0.35 : 0.5));
    p.fillPath(lens, rim);

    // Specular highlight of the window above the desk.
    const QRectF highlight(c.x() - r * 0.66, c.y() - r * 0.9, r * 1.32, r * 0.82);
    QLinearGradient shine(highlight.topLeft(), highlight.bottomLeft());
    shine.setColorAt(0, withAlpha(Qt::white, t.lit ? 0.85 : 0.55));
    shine.setColorAt(1, withAlpha(Qt::white, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(highlight);

    p.setBrush(withAlpha(Qt::white, t.lit ? 0.9 : 0.6));
    p.drawEllipse(c + QPointF(-r * 0.38, -r * 0.5), r * 0.13, r * 0.09);
    p.restore();
}

// Lamp in a machined ring: halo, metal bezel, black gap, lens.
void paintBezelLamp(QPainter &p, const QSizeF &size, const LampTint &t)
{
    const QPointF c(size.width() / 2, size.height() / 2);
    const qreal outer = qMin(size.width(), size.height()) / 2;
    const qreal bezel = outer * 0.87;

    if (t.lit)
        softDisc(p, c, bezel * 0.9, outer, withAlpha(t.halo, 0.75));
    else
        softDisc(p, c + QPointF(0, outer * 0.05), bezel * 0.95, bezel * 1.12, withAlpha(Qt::black, 0.6));

    QLinearGradient metal(c.x(), c.y() - bezel, c.x(), c.y() + bezel);
    metal.setColorAt(0, QColor(0xa3, 0xa7, 0xae));
    metal.setColorAt(0.45, QColor(0x44, 0x47, 0x4d));
    metal.setColorAt(0.55, QColor(0x26, 0x28, 0x2c));
    metal.setColorAt(1, QColor(0x70, 0x74, 0x7b));
    p.setPen(QPen(QColor(0x0c, 0x0d, 0x0f), bezel * 0.04));
    p.setBrush(metal);
    p.drawEllipse(c, bezel, bezel);

    // Bevel: the inner edge of the ring is lit from below.
    QLinearGradient bevel(c.x(), c.y() - bezel, c.x(), c.y() + bezel);
    bevel.setColorAt(0, QColor(0x1a, 0x1b, 0x1e));
    bevel.setColorAt(1, QColor(0x8a, 0x8e, 0x95));
    p.setPen(Qt::NoPen);
    p.setBrush(bevel);
    p.drawEllipse(c, bezel * 0.92, bezel * 0.92);

    p.setBrush(QColor(0x07, 0x08, 0x09));
    p.drawEllipse(c, bezel * 0.88, bezel * 0.88);

    paintLens(p, c, bezel * 0.83, t);
}

// Lamp set flush into the panel: a recessed dark rim around the lens.
void paintFlushLamp(QPainter &p, const QSizeF &size, const LampTint &t)
{
    const QPointF c(size.width() / 2, size.height() / 2);
    const qreal outer = qMin(size.width(), size.height()) / 2;
    const qreal rim = outer * 0.86;

    if (t.lit)
        softDisc(p, c, rim * 0.9, outer, withAlpha(t.halo, 0.7));

    QLinearGradient recess(c.x(), c.y() - rim, c.x(), c.y() + rim);
    recess.setColorAt(0, QColor(0x09, 0x0a, 0x0b));
    recess.setColorAt(1, QColor(0x4a, 0x4d, 0x53));
    p.setPen(Qt::NoPen);
    p.setBrush(recess);
    p.drawEllipse(c, rim, rim);

    paintLens(p, c, rim * 0.86, t);
}

} // namespace

void paintLedGrayThree(QPainter &p, const QSizeF &size)
{
    paintBezelLamp(p, size, kGrayThree);
}
void paintLedRedThree(QPainter &p, const QSizeF &size)
{
    paintBezelLamp(p, size, kRed);
}
void paintLedGreenThree(QPainter &p, const QSizeF &size)
{
    paintBezelLamp(p, size, kGreen);
}
void paintLedGrayG(QPainter &p, const QSizeF &size)
{
    paintFlushLamp(p, size, kGrayFlush);
}
void paintLedGreen(QPainter &p, const QSizeF &size)
{
    paintFlushLamp(p, size, kGreen);
}
void paintLedRed(QPainter &p, const QSizeF &size)
{
    paintFlushLamp(p, size, kRed);
}

} // namespace imagetool
