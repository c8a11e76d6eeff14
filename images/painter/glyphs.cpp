/*
 * Paints the title-bar glyphs. The flat minimise and close marks get a dark copy one pixel below
 * them, and the channel tool's round buttons are a gradient disc with a soft highlight plus a
 * light mark. Both close glyphs use the same diagonal cross shape.
 */
#include "images/painter/drawings.h"
#include "images/painter/paintkit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace imagetool {
namespace {

// Title-bar glyphs sit on the dark page; edges are kept on whole widget
// pixels so the bars stay crisp when the image is shown at 1x.
const QColor kGlyph{0xa4, 0xa7, 0xad};

void paintGlyphShadowed(QPainter &p, const QPainterPath &shape)
{
    // The shadow is painted first, so the glyph covers all of it except a dark one-pixel line
    // along its lower edge.
    p.fillPath(shape.translated(0, 1), withAlpha(Qt::black, 0.55));
    p.fillPath(shape, kGlyph);
}

// Round title-bar button of the channel tool, matching its round connection lamp.
void paintRoundButton(QPainter &p, const QSizeF &size, const QColor &top, const QColor &bottom)
{
    const QPointF c(size.width() / 2, size.height() / 2);
    // The radius is half a pixel short, so the 0.8-wide pen stays on the canvas. On 16 x 16 the
    // radius is 7.5 and the pen reaches 7.9.
    const qreal r = qMin(size.width(), size.height()) / 2 - 0.5;
    QLinearGradient face(c.x(), c.y() - r, c.x(), c.y() + r);
    face.setColorAt(0, top);
    face.setColorAt(1, bottom);
    p.setPen(QPen(bottom.darker(170), 0.8));
    p.setBrush(face);
    p.drawEllipse(c, r, r);

    // The band runs from 0.88r to 0.18r above the centre, inside the upper half of the disc.
    const QRectF highlight(c.x() - r * 0.6, c.y() - r * 0.88, r * 1.2, r * 0.7);
    QLinearGradient shine(highlight.topLeft(), highlight.bottomLeft());
    shine.setColorAt(0, withAlpha(Qt::white, 0.35));
    shine.setColorAt(1, withAlpha(Qt::white, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(highlight);
}

QPainterPath cross(const QPointF &c, qreal half, qreal width)
{
    // The two strokes are united into one path so their overlap is filled once. Two fills would
    // make the half-transparent shadow darker in the middle.
    QPainterPath x = outline(line(c + QPointF(-half, -half), c + QPointF(half, half)), width);
    return x.united(outline(line(c + QPointF(half, -half), c + QPointF(-half, half)), width));
}

} // namespace

void paintMinimiseGlyph(QPainter &p, const QSizeF &size)
{
    QPainterPath bar;
    // On the 21-wide canvas the bar runs from x 6 to 15 and y 10 to 12, on whole pixels.
    bar.addRoundedRect(QRectF(6, 10, size.width() - 12, 2), 0.5, 0.5);
    paintGlyphShadowed(p, bar);
}

void paintCloseGlyph(QPainter &p, const QSizeF &size)
{
    // A half-size of 4.6 around y 7.5 spans about 2.9 to 12.1 of the 16-pixel height.
    paintGlyphShadowed(p, cross(QPointF(size.width() / 2, 7.5), 4.6, 1.7));
}

void paintMinimiseRound(QPainter &p, const QSizeF &size)
{
    paintRoundButton(p, size, QColor(0x5a, 0x5e, 0x65), QColor(0x30, 0x33, 0x38));
    QPainterPath bar;
    // On 16 wide the bar spans x 4.5 to 11.5, centred on the disc.
    bar.addRoundedRect(QRectF(4.5, 7, size.width() - 9, 2), 0.8, 0.8);
    p.fillPath(bar, QColor(0xee, 0xef, 0xf1));
}

void paintCloseRound(QPainter &p, const QSizeF &size)
{
    paintRoundButton(p, size, QColor(0xf5, 0x4a, 0x3f), QColor(0xb8, 0x12, 0x0c));
    p.fillPath(cross(QPointF(size.width() / 2, size.height() / 2), 3.0, 1.6), Qt::white);
}

} // namespace imagetool
