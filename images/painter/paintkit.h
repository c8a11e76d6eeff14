#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace imagetool {

// The window's own colours: the pages, the left bar, the brand red and the
// greys of captions and separators.
namespace colour {
inline const QColor page{22, 22, 26};
inline const QColor leftBar{0x20, 0x22, 0x26};
inline const QColor brandRed{0xe3, 0x1e, 0x18};
inline const QColor brandRedLight{0xff, 0x4a, 0x3d};
inline const QColor brandRedDeep{0xa8, 0x10, 0x0b};
inline const QColor caption{0x9f, 0x9e, 0x9e};
inline const QColor separator{0x3c, 0x3c, 0x3c};
inline const QColor idleText{57, 65, 68};
} // namespace colour

QColor withAlpha(QColor c, qreal alpha);

QPainterPath circle(const QPointF &centre, qreal radius);

// Outline of a stroked path, so that strokes and fills combine into one shape
// (one gradient over a whole icon, glows that follow its edge).
QPainterPath outline(const QPainterPath &path, qreal width, Qt::PenCapStyle cap = Qt::RoundCap);

QPainterPath line(const QPointF &from, const QPointF &to);

// A soft halo around a shape: widening strokes of falling strength, the cheap
// stand-in for a blur.
void glow(QPainter &p, const QPainterPath &shape, const QColor &tint, qreal reach, int layers = 6);

// Round cut-off of a radial gradient from `inner` (full colour) to `outer`
// (transparent), used for halos and soft shadows.
void softDisc(QPainter &p, const QPointF &centre, qreal inner, qreal outer, const QColor &tint);

} // namespace imagetool
