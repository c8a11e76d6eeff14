/*
 * Paints the three left-bar tab pictures, each in a selected and an idle form, through one shared
 * routine. Each icon function builds its glyph as a single filled QPainterPath around a given
 * centre. It turns strokes into areas with outline() and merges the parts with united(), so one
 * gradient, glow or engraving covers the whole glyph. paintTab asks the icon for its path at half
 * the tab width and kIconCentreY, paints the matching background, then fills the path. The six
 * exported functions only pick the icon and the state.
 */
#include "images/painter/drawings.h"
#include "images/painter/paintkit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTransform>

namespace imagetool {
namespace {

// The tab's caption is pushed under the picture by three leading line breaks,
// so it sits around y = 62..78; the icon lives in the band above it.
constexpr qreal kIconCentreY = 33;

// Tuning: three faders of a mixing desk.
QPainterPath slidersIcon(const QPointF &c)
{
    QPainterPath shape;
    const qreal knobOffsets[] = {5.5, -6.5, 1.5};
    for (int i = 0; i < 3; ++i) {
        // (i - 1) * 10 puts the three faders at x offsets of -10, 0 and +10 from the centre.
        const qreal x = c.x() + (i - 1) * 10;
        const QRectF knob(x - 4.5, c.y() + knobOffsets[i] - 3, 9, 6);
        QPainterPath knobShape;
        knobShape.addRoundedRect(knob, 1.6, 1.6);
        QPainterPath clearance;
        // The clearance is 1 wider on each side and 1.6 taller than the knob, so cutting it from
        // the track leaves a gap above and below the knob.
        clearance.addRect(knob.adjusted(-1, -1.6, 1, 1.6));
        const QPainterPath track = outline(line({x, c.y() - 13}, {x, c.y() + 13}), 2.0).subtracted(clearance);
        shape = shape.united(track).united(knobShape);
    }
    return shape;
}

// Calibration: a sighting mark with open cross hairs.
QPainterPath targetIcon(const QPointF &c)
{
    QPainterPath shape = outline(circle(c, 10.5), 2.0);
    shape = shape.united(circle(c, 2.0));
    for (int quarter = 0; quarter < 4; ++quarter) {
        QTransform turn;
        turn.translate(c.x(), c.y());
        turn.rotate(90.0 * quarter);
        // Each quarter adds an outer tick from 16 to 12.5 above the centre, outside the ring
        // (radius 9.5 to 11.5), and an inner tick from 8.5 to 5, inside it; the transform turns
        // these offsets about the origin and then moves them to c.
        shape = shape.united(turn.map(outline(line({0, -16}, {0, -12.5}), 2.0)));
        shape = shape.united(turn.map(outline(line({0, -8.5}, {0, -5}), 2.0)));
    }
    return shape;
}

// Motor and system: a gear.
QPainterPath gearIcon(const QPointF &c)
{
    QPainterPath shape = circle(c, 10.5);
    for (int tooth = 0; tooth < 8; ++tooth) {
        QPainterPath toothShape;
        // Teeth reach from radius 15 in to 8, overlapping the disc of radius 10.5 so the union has
        // no seam; the extra 22.5 degrees keeps every tooth off the vertical.
        toothShape.addRoundedRect(QRectF(-2.9, -15, 5.8, 7), 1.2, 1.2);
        QTransform turn;
        turn.translate(c.x(), c.y());
        turn.rotate(45.0 * tooth + 22.5);
        shape = shape.united(turn.map(toothShape));
    }
    // Cuts a groove 1.4 wide around radius 7.2 and then a hole of radius 3.6, leaving a hub ring
    // between them.
    shape = shape.subtracted(outline(circle(c, 7.2), 1.4));
    return shape.subtracted(circle(c, 3.6)).simplified();
}

void paintSelectedBackground(QPainter &p, const QSizeF &size)
{
    const QRectF r(QPointF(0, 0), size);
    QLinearGradient face(0, 0, 0, size.height());
    face.setColorAt(0, QColor(0x2e, 0x31, 0x37));
    face.setColorAt(1, QColor(0x24, 0x26, 0x2b));
    p.fillRect(r, face);

    // Red wash from the accent bar into the tab.
    QLinearGradient wash(0, 0, size.width() * 0.75, 0);
    wash.setColorAt(0, withAlpha(colour::brandRed, 0.22));
    wash.setColorAt(1, withAlpha(colour::brandRed, 0));
    p.fillRect(r, wash);

    p.fillRect(QRectF(0, 0, size.width(), 1), withAlpha(Qt::white, 0.07));
    p.fillRect(QRectF(0, size.height() - 1, size.width(), 1), QColor(0x15, 0x16, 0x19));

    QLinearGradient accent(0, 0, 0, size.height());
    accent.setColorAt(0, colour::brandRedLight);
    accent.setColorAt(1, colour::brandRedDeep);
    // The accent bar is painted after the wash, so it stays solid on top of it.
    p.fillRect(QRectF(0, 0, 3, size.height()), accent);

    // Notch pointing at the page the tab opens.
    QPainterPath notch;
    const qreal mid = size.height() / 2;
    notch.moveTo(size.width(), mid - 7);
    notch.lineTo(size.width() - 7, mid);
    notch.lineTo(size.width(), mid + 7);
    notch.closeSubpath();
    p.fillPath(notch, colour::page);
}

void paintIdleBackground(QPainter &p, const QSizeF &size)
{
    p.fillRect(QRectF(QPointF(0, 0), size), colour::leftBar);
    p.fillRect(QRectF(0, 0, size.width(), 1), QColor(0x27, 0x29, 0x2e));
    p.fillRect(QRectF(0, size.height() - 1, size.width(), 1), QColor(0x1a, 0x1b, 0x1e));
}

void paintTab(QPainter &p, const QSizeF &size, QPainterPath (*icon)(const QPointF &), bool selected)
{
    // The path is built first because the glow and the gradient both need it.
    const QPainterPath shape = icon({size.width() / 2, kIconCentreY});
    if (selected) {
        paintSelectedBackground(p, size);
        // The glow goes under the fill, so only the part outside the glyph stays visible.
        glow(p, shape, withAlpha(colour::brandRed, 0.45), 5);
        const QRectF box = shape.boundingRect();
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, QColor(0xff, 0x6a, 0x5c));
        fill.setColorAt(1, QColor(0xe0, 0x1c, 0x14));
        p.fillPath(shape, fill);
    } else {
        paintIdleBackground(p, size);
        // Engraved: a dark cut above, the glyph in the caption's dim grey.
        p.fillPath(shape.translated(0, -0.5), QColor(0x12, 0x13, 0x15));
        p.fillPath(shape, QColor(0x4b, 0x53, 0x57));
    }
}

} // namespace

void paintTabSettingSelected(QPainter &p, const QSizeF &size)
{
    paintTab(p, size, slidersIcon, true);
}
void paintTabSettingIdle(QPainter &p, const QSizeF &size)
{
    paintTab(p, size, slidersIcon, false);
}
void paintTabShowSelected(QPainter &p, const QSizeF &size)
{
    paintTab(p, size, targetIcon, true);
}
void paintTabShowIdle(QPainter &p, const QSizeF &size)
{
    paintTab(p, size, targetIcon, false);
}
void paintTabMessageSelected(QPainter &p, const QSizeF &size)
{
    paintTab(p, size, gearIcon, true);
}
void paintTabMessageIdle(QPainter &p, const QSizeF &size)
{
    paintTab(p, size, gearIcon, false);
}

} // namespace imagetool
