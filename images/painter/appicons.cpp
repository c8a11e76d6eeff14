#include "images/painter/appicons.h"

#include "images/painter/paintkit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

namespace imagetool {
namespace {

// Every icon stands on the same rounded dark tile with the brand's red rim,
// so the three programs read as one family in a launcher.
void paintTile(QPainter &p, qreal s)
{
    const QRectF tile(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    const qreal radius = s * 0.2;
    QLinearGradient face(tile.topLeft(), tile.bottomLeft());
    face.setColorAt(0, QColor(0x3a, 0x3d, 0x44));
    face.setColorAt(1, colour::page);
    p.setPen(QPen(colour::brandRedDeep, qMax(1.0, s * 0.025)));
    p.setBrush(face);
    p.drawRoundedRect(tile, radius, radius);
}

// A three-spoke racing wheel with a red top marker, centred at c.
void paintWheel(QPainter &p, const QPointF &c, qreal r)
{
    const qreal rim = r * 0.2;
    QPainterPath ring = circle(c, r);
    ring = ring.subtracted(circle(c, r - rim));
    QLinearGradient metal(c.x(), c.y() - r, c.x(), c.y() + r);
    metal.setColorAt(0, QColor(0xd8, 0xdb, 0xe0));
    metal.setColorAt(1, QColor(0x7d, 0x82, 0x8a));
    p.setPen(Qt::NoPen);
    p.fillPath(ring, metal);

    // Spokes at 9, 3 and 6 o'clock meet the hub.
    QPainterPath spokes;
    spokes.setFillRule(Qt::WindingFill);
    const qreal inner = r - rim * 0.6;
    for (const QPointF &to :
         {QPointF(c.x() - inner, c.y()), QPointF(c.x() + inner, c.y()), QPointF(c.x(), c.y() + inner)})
        spokes.addPath(outline(line(c, to), rim * 0.9, Qt::FlatCap));
    spokes.addPath(circle(c, r * 0.3));
    p.fillPath(spokes.simplified(), metal);

    // The centre marker a driver steers by.
    const qreal marker = rim * 0.9;
    p.setBrush(colour::brandRed);
    p.drawRect(QRectF(c.x() - marker / 2, c.y() - r, marker, rim));
}

void paintTuner(QPainter &p, qreal s)
{
    paintTile(p, s);
    paintWheel(p, QPointF(s / 2, s / 2), s * 0.34);
}

void paintUpdater(QPainter &p, qreal s)
{
    paintTile(p, s);
    paintWheel(p, QPointF(s * 0.44, s * 0.44), s * 0.28);
    // A download arrow in the lower right corner: new firmware coming in.
    const QPointF tip(s * 0.74, s * 0.86);
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(-s * 0.14, -s * 0.14));
    arrow.lineTo(tip + QPointF(-s * 0.06, -s * 0.14));
    arrow.lineTo(tip + QPointF(-s * 0.06, -s * 0.3));
    arrow.lineTo(tip + QPointF(s * 0.06, -s * 0.3));
    arrow.lineTo(tip + QPointF(s * 0.06, -s * 0.14));
    arrow.lineTo(tip + QPointF(s * 0.14, -s * 0.14));
    arrow.closeSubpath();
    p.setPen(QPen(colour::page, qMax(1.0, s * 0.02)));
    p.setBrush(colour::brandRedLight);
    p.drawPath(arrow);
}

void paintChannelSetter(QPainter &p, qreal s)
{
    paintTile(p, s);
    paintWheel(p, QPointF(s * 0.42, s * 0.58), s * 0.26);
    // Radio waves from the upper right: the wireless channel.
    const QPointF source(s * 0.78, s * 0.26);
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 3; ++i) {
        const qreal r = s * 0.08 * i;
        p.setPen(QPen(colour::brandRedLight, qMax(1.0, s * 0.035), Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(source.x() - r, source.y() - r, 2 * r, 2 * r), 180 * 16, 90 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour::brandRedLight);
    p.drawEllipse(source, s * 0.035, s * 0.035);
}

} // namespace

const std::vector<AppIcon> &appIcons()
{
    static const std::vector<AppIcon> icons{
        {"org.wheelbase.Tuner", paintTuner},
        {"org.wheelbase.Updater", paintUpdater},
        {"org.wheelbase.ChannelSetter", paintChannelSetter},
    };
    return icons;
}

const std::vector<int> &appIconSizes()
{
    static const std::vector<int> sizes{16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

QImage renderIcon(const AppIcon &icon, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    icon.paint(p, side);
    p.end();
    return image;
}

} // namespace imagetool
