/*
 * Small painting helpers shared by the drawings: a colour with alpha, circle and line paths,
 * stroke-to-area conversion, and two soft-edge effects that save and restore the painter's state.
 */
#include "images/painter/paintkit.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

namespace imagetool {

QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(alpha);
    return c;
}

QPainterPath circle(const QPointF &centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath outline(const QPainterPath &path, qreal width, Qt::PenCapStyle cap)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path).simplified();
}

QPainterPath line(const QPointF &from, const QPointF &to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

void glow(QPainter &p, const QPainterPath &shape, const QColor &tint, qreal reach, int layers)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int i = layers; i >= 1; --i) {
        // Layers run widest first, and a pen of width w reaches w/2 beyond the path. With reach 5
        // and 6 layers, the widths 10, 8.33 … 1.67 each carry tint alpha / layers, so their alpha
        // stacks up nearest the edge.
        const qreal width = reach * 2.0 * i / layers;
        QPen pen(withAlpha(tint, tint.alphaF() / layers), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.drawPath(shape);
    }
    p.restore();
}

void softDisc(QPainter &p, const QPointF &centre, qreal inner, qreal outer, const QColor &tint)
{
    QRadialGradient g(centre, outer);
    g.setColorAt(0, tint);
    // inner / outer must lie in 0..1; inner 3 and outer 8 give a solid stop at 0.375.
    g.setColorAt(inner / outer, tint);
    g.setColorAt(1, withAlpha(tint, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, outer, outer);
    p.restore();
}

} // namespace imagetool
