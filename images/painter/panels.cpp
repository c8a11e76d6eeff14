/*
 * Paints the raised plates and instruments behind the gauges, control rows, range panel, status
 * badge and red button. Private helpers draw the shared pieces: the dark card, the red corner
 * marks, and the button in two states. The exported functions layer gradients, soft discs and
 * glows from paintkit on top of these. Several functions save the painter and clip to an inset
 * rounded rect before their extras, so washes and rims stop at the card's inner edge.
 * paintAxisGaugeCard and paintSystemBadge place parts at fixed coordinates rather than scaling
 * them with size.
 */
#include "images/painter/drawings.h"
#include "images/painter/paintkit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

namespace imagetool {
namespace {

// Card used under gauges and control groups: a slightly raised dark plate
// with a hairline edge that catches the light at the top.
void paintCard(QPainter &p, const QRectF &r, qreal radius)
{
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, QColor(0x24, 0x26, 0x2b));
    face.setColorAt(1, QColor(0x1a, 0x1b, 0x1f));
    QLinearGradient edge(r.topLeft(), r.bottomLeft());
    edge.setColorAt(0, QColor(0x3d, 0x40, 0x47));
    edge.setColorAt(1, QColor(0x29, 0x2b, 0x30));
    p.setPen(QPen(QBrush(edge), 1));
    p.setBrush(face);
    // Insetting by half a pixel keeps the 1-pixel pen, which straddles the path, entirely inside
    // the given rect.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// Red corner marks of the instrument cards.
void paintCornerMarks(QPainter &p, const QRectF &r, qreal arm)
{
    p.save();
    // Flat caps end each arm exactly at arm length, and the miter join keeps the corner square.
    p.setPen(QPen(colour::brandRed, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const qreal in = 4;
    // Only the two top corners get marks; each is an L set 4 in from the edges, with arms of
    // length arm.
    const QVector<QPointF> left{QPointF(r.left() + in, r.top() + in + arm),
                                QPointF(r.left() + in, r.top() + in),
                                QPointF(r.left() + in + arm, r.top() + in)};
    const QVector<QPointF> right{QPointF(r.right() - in - arm, r.top() + in),
                                 QPointF(r.right() - in, r.top() + in),
                                 QPointF(r.right() - in, r.top() + in + arm)};
    p.drawPolyline(left.constData(), left.size());
    p.drawPolyline(right.constData(), right.size());
    p.restore();
}

// Red button of the updater, lit (normal) or pushed in.
void paintButton(QPainter &p, const QSizeF &size, bool pressed)
{
    const QRectF r = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = 4;
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    if (pressed) {
        // In the pressed state the light is reversed: the face is darker at the top than at the
        // bottom.
        face.setColorAt(0, QColor(0x9c, 0x0f, 0x0a));
        face.setColorAt(1, QColor(0xc9, 0x17, 0x10));
    } else {
        face.setColorAt(0, QColor(0xf2, 0x3a, 0x30));
        face.setColorAt(1, QColor(0xc6, 0x16, 0x10));
    }
    p.setPen(QPen(pressed ? QColor(0x5e, 0x08, 0x05) : QColor(0x8f, 0x10, 0x0b), 1));
    p.setBrush(face);
    p.drawRoundedRect(r, radius, radius);

    p.save();
    QPainterPath inside;
    inside.addRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    // Clipping to a rect one pixel inside the border keeps the shade or gloss off the edge line.
    p.setClipPath(inside);
    if (pressed) {
        // Pushed in: shadow along the top edge.
        QLinearGradient shade(r.topLeft(), r.topLeft() + QPointF(0, 7));
        shade.setColorAt(0, withAlpha(Qt::black, 0.35));
        shade.setColorAt(1, withAlpha(Qt::black, 0));
        p.fillRect(r, shade);
    } else {
        QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
        gloss.setColorAt(0, withAlpha(Qt::white, 0.28));
        gloss.setColorAt(1, withAlpha(Qt::white, 0.04));
        p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / 2), gloss);
        // The gloss covers the top half; this 1-pixel line, one pixel below the top, reads as a
        // lit rim.
        p.fillRect(QRectF(r.left(), r.top() + 1, r.width(), 1), withAlpha(Qt::white, 0.25));
    }
    p.restore();
}

} // namespace

void paintSteeringDial(QPainter &p, const QSizeF &size)
{
    const QPointF c(size.width() / 2, size.height() / 2);
    // outer is half the shorter side, so the dial stays round when the size is not square.
    const qreal outer = qMin(size.width(), size.height()) / 2;
    // The arc gauge on top paints in a 200-unit square scaled to about one
    // pixel per unit: its arcs lie at radius 90 and 98, ticks from 85 to 97.
    const qreal unit = 201.0 / 200.0;

    // A shadow offset 1 pixel down, solid out to outer - 5 and fading to nothing at outer.
    softDisc(p, c + QPointF(0, 1), outer - 5, outer, withAlpha(Qt::black, 0.7));

    // Bezel: dark machined metal.
    const qreal bezel = outer - 3;
    // The gradient runs corner to corner, so the bezel is light at top-left and bottom-right with
    // a dark band across the middle.
    QLinearGradient metal(c - QPointF(bezel, bezel), c + QPointF(bezel, bezel));
    metal.setColorAt(0, QColor(0x70, 0x74, 0x7c));
    metal.setColorAt(0.42, QColor(0x2d, 0x30, 0x35));
    metal.setColorAt(0.58, QColor(0x1b, 0x1c, 0x20));
    metal.setColorAt(1, QColor(0x55, 0x59, 0x60));
    p.setPen(QPen(QColor(0x08, 0x08, 0x0a), 1));
    p.setBrush(metal);
    p.drawEllipse(c, bezel, bezel);

    // Knurling on the bezel.
    p.save();
    p.translate(c);
    p.setPen(QPen(withAlpha(Qt::black, 0.3), 0.7));
    // 180 strokes turned 2 degrees apart make one full turn. The painter was translated to the
    // centre, so each stroke is drawn straight up and the rotation accumulates.
    for (int i = 0; i < 180; ++i) {
        p.drawLine(QPointF(0, -(bezel - 1)), QPointF(0, -(bezel - 4.5)));
        p.rotate(2.0);
    }
    p.restore();

    const qreal faceRadius = bezel - 7;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x07, 0x07, 0x09));
    // The dark disc and the red ring lie just outside faceRadius. The face drawn next covers their
    // inside, leaving a black rim with a red line in it.
    p.drawEllipse(c, faceRadius + 1.6, faceRadius + 1.6);
    p.setPen(QPen(withAlpha(colour::brandRed, 0.9), 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, faceRadius + 0.6, faceRadius + 0.6);

    // Centring the radial gradient 12% of the radius above the middle puts the brightest part of
    // the face high.
    QRadialGradient face(c - QPointF(0, faceRadius * 0.12), faceRadius * 1.05);
    face.setColorAt(0, QColor(0x33, 0x36, 0x3d));
    face.setColorAt(0.6, QColor(0x22, 0x24, 0x29));
    face.setColorAt(1, QColor(0x12, 0x13, 0x16));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(c, faceRadius, faceRadius);

    // Channel under the scale, over the gauge's 270 degree sweep (open at the
    // bottom); the red zones mark the ends of travel near full lock.
    const qreal bandRadius = 91.5 * unit;
    const QRectF band(c - QPointF(bandRadius, bandRadius), QSizeF(2 * bandRadius, 2 * bandRadius));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(Qt::black, 0.32), 15 * unit, Qt::SolidLine, Qt::FlatCap));
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. Starting
    // at 225 with span -270 runs clockwise to -45, leaving the bottom quarter open. The 15-unit
    // pen around radius 91.5 covers about 84 to 99 units.
    p.drawArc(band, 225 * 16, -270 * 16);
    const qreal zoneRadius = 102.5 * unit;
    const QRectF zone(c - QPointF(zoneRadius, zoneRadius), QSizeF(2 * zoneRadius, 2 * zoneRadius));
    p.setPen(QPen(withAlpha(colour::brandRed, 0.85), 2.2, Qt::SolidLine, Qt::FlatCap));
    // Each red zone covers 27 degrees at one end of the sweep: from 225 down to 198, and from -45
    // up to -18.
    p.drawArc(zone, 225 * 16, -27 * 16);
    p.drawArc(zone, -45 * 16, 27 * 16);

    // Recessed window for the angle readout under the hub.
    const QRectF readout(c.x() - 38, c.y() + 52 * unit, 76, 28 * unit);
    // The window is 76 wide, centred under the hub, with its top 52 units below the centre.
    QLinearGradient well(readout.topLeft(), readout.bottomLeft());
    well.setColorAt(0, QColor(0x08, 0x09, 0x0b));
    well.setColorAt(1, QColor(0x15, 0x16, 0x19));
    p.setPen(QPen(withAlpha(Qt::white, 0.08), 1));
    p.setBrush(well);
    p.drawRoundedRect(readout, 5, 5);

    // Glass reflection over the upper half of the dial.
    p.save();
    p.setClipPath(circle(c, faceRadius));
    // The ellipse runs from 1.05 radii above the centre down to just above it; the clip to the
    // face trims it to the dial.
    const QRectF sheen(c.x() - faceRadius * 0.85, c.y() - faceRadius * 1.05, faceRadius * 1.7,
                       faceRadius * 1.0);
    QLinearGradient shine(sheen.topLeft(), sheen.bottomLeft());
    shine.setColorAt(0, withAlpha(Qt::white, 0.09));
    shine.setColorAt(1, withAlpha(Qt::white, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(sheen);
    p.restore();
}

void paintAxisGaugeCard(QPainter &p, const QSizeF &size)
{
    const QRectF r(QPointF(0, 0), size);
    paintCard(p, r, 6);
    // The axis gauge's round face (radius about 93) sits centred on
    // (101.5, 100.5) and runs off the bottom of the card; give it a bezel
    // that runs off with it.
    const QPointF dial(101.5, 100.5);
    const qreal dialRadius = 93;
    p.save();
    QPainterPath plate;
    plate.addRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
    // Clipping to the plate cuts off the dial and its shadow where they run past the card.
    p.setClipPath(plate);
    QRadialGradient lift(dial, 100);
    lift.setColorAt(0, withAlpha(Qt::white, 0.05));
    lift.setColorAt(1, withAlpha(Qt::white, 0));
    p.fillRect(r, lift);
    p.fillRect(QRectF(6, 1.5, size.width() - 12, 1), withAlpha(Qt::white, 0.05));

    // The shadow is solid to radius 95 and fades out by 100, just around the ring.
    softDisc(p, dial, dialRadius + 2, dialRadius + 7, withAlpha(Qt::black, 0.45));
    QLinearGradient metal(dial.x(), dial.y() - dialRadius, dial.x(), dial.y() + dialRadius);
    metal.setColorAt(0, QColor(0x6b, 0x6f, 0x77));
    metal.setColorAt(0.5, QColor(0x2b, 0x2d, 0x32));
    metal.setColorAt(1, QColor(0x4a, 0x4d, 0x54));
    // A 2.4-wide pen at radius 94.2 draws the bezel ring, and the brush fills the dial inside it.
    p.setPen(QPen(QBrush(metal), 2.4));
    p.setBrush(QColor(0x16, 0x17, 0x1a));
    p.drawEllipse(dial, dialRadius + 1.2, dialRadius + 1.2);
    p.restore();
    // Drawn after the restore, so the marks are not clipped and sit above the dial.
    paintCornerMarks(p, r, 9);
}

void paintRowLine(QPainter &p, const QSizeF &size)
{
    // Stretched over control rows of very different heights (about 20 to 55),
    // so the rule is drawn heavy enough to survive being squeezed.
    const qreal w = size.width();
    const qreal h = size.height();
    QLinearGradient tint(0, 0, 0, h);
    tint.setColorAt(0, withAlpha(Qt::white, 0));
    tint.setColorAt(1, withAlpha(Qt::white, 0.03));
    p.fillRect(QRectF(0, 0, w, h), tint);

    QLinearGradient rule(0, 0, w, 0);
    rule.setColorAt(0, withAlpha(colour::separator, 0));
    // The rule fades in over the first 12% of the width and out over the last 12%.
    rule.setColorAt(0.12, QColor(0x44, 0x47, 0x4d));
    rule.setColorAt(0.5, QColor(0x55, 0x58, 0x5e));
    rule.setColorAt(0.88, QColor(0x44, 0x47, 0x4d));
    rule.setColorAt(1, withAlpha(colour::separator, 0));
    p.fillRect(QRectF(0, h - 2, w, 2), rule);

    QLinearGradient accent(0, 0, w * 0.1, 0);
    accent.setColorAt(0, colour::brandRed);
    accent.setColorAt(1, withAlpha(colour::brandRed, 0));
    // The red accent covers the first tenth of the rule, fading to transparent, and is painted
    // over the rule.
    p.fillRect(QRectF(0, h - 2, w * 0.1, 2), accent);
}

void paintSteeringRangePanel(QPainter &p, const QSizeF &size)
{
    const QRectF r(QPointF(0, 0), size);
    paintCard(p, r, 5);
    p.save();
    QPainterPath plate;
    plate.addRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
    // The same clip as on the gauge card, at radius 4 inside the card's 5.
    p.setClipPath(plate);
    QLinearGradient wash(0, 0, size.width() * 0.6, 0);
    wash.setColorAt(0, withAlpha(colour::brandRed, 0.12));
    wash.setColorAt(1, withAlpha(colour::brandRed, 0));
    p.fillRect(r, wash);
    QLinearGradient accent(0, 0, 0, size.height());
    accent.setColorAt(0, colour::brandRedLight);
    accent.setColorAt(1, colour::brandRedDeep);
    p.fillRect(QRectF(0, 0, 3, size.height()), accent);
    p.fillRect(QRectF(4, 1.5, size.width() - 8, 1), withAlpha(Qt::white, 0.05));
    p.restore();
}

void paintSystemBadge(QPainter &p, const QSizeF &size)
{
    const QRectF r = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius of half the height turns the rounded rect into a pill.
    const qreal radius = r.height() / 2;
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, QColor(0x2a, 0x2c, 0x32));
    face.setColorAt(1, QColor(0x17, 0x18, 0x1b));
    p.setPen(QPen(QColor(0x3d, 0x40, 0x46), 1));
    p.setBrush(face);
    p.drawRoundedRect(r, radius, radius);

    // Heartbeat of a healthy drive: a flat trace with one beat, and a lamp.
    const qreal mid = r.center().y();
    QPainterPath trace(QPointF(r.left() + 28, mid));
    // The beat's x values are fixed, so the trace runs left to right only when r.right() - 10
    // exceeds 74, that is, when the badge is wider than about 84.
    const QPointF beat[] = {{44, mid},     {48, mid - 3},        {52, mid}, {55, mid + 2},
                            {59, mid - 9}, {63, mid + 7},        {66, mid}, {71, mid - 2},
                            {74, mid},     {r.right() - 10, mid}};
    for (const QPointF &pt : beat)
        trace.lineTo(pt);
    // The glow is drawn first, so the sharp line lies on top of its own halo.
    glow(p, trace, withAlpha(colour::brandRed, 0.5), 3.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xff, 0x52, 0x45), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(trace);

    const QPointF lamp(r.left() + 15, mid);
    softDisc(p, lamp, 3, 8, withAlpha(colour::brandRed, 0.45));
    // Moving the gradient centre up and left by 1 places the bright highlight off-centre on the
    // lamp.
    QRadialGradient dot(lamp - QPointF(1, 1), 4.5);
    dot.setColorAt(0, QColor(0xff, 0xc8, 0xbe));
    dot.setColorAt(0.5, QColor(0xf5, 0x2c, 0x1e));
    dot.setColorAt(1, QColor(0x8a, 0x0b, 0x06));
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    p.drawEllipse(lamp, 4, 4);
}

void paintRedButton(QPainter &p, const QSizeF &size)
{
    paintButton(p, size, false);
}
void paintRedButtonPressed(QPainter &p, const QSizeF &size)
{
    paintButton(p, size, true);
}

} // namespace imagetool
