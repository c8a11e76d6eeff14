#include "quc/gaugesimple.h"
#include "quc/quc_p.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace {

constexpr double LogicalSide = 200.0;
// The scale opens at the bottom: it starts at 7:30 and runs clockwise over
// the top to 4:30 (angles counter-clockwise from 3 o'clock, as Qt counts).
constexpr double StartDegrees = 225.0;
constexpr double SweepDegrees = 270.0;

QPointF polar(double radius, double degrees)
{
    const double rad = qDegreesToRadians(degrees);
    return QPointF(radius * std::cos(rad), -radius * std::sin(rad));
}

// The filled part of the ring, from `fromDegrees` of the sweep to
// `toDegrees`, as an outline: the same shape as an arc stroked with flat
// caps, but filled far faster than a wide pen is stroked, which counts when
// six gauges follow the pedals twenty times a second. One point every two
// degrees keeps it within a hundredth of a pixel.
QPolygonF ringSector(double inner, double outer, double fromDegrees, double toDegrees)
{
    const int steps = qMax(1, qCeil((toDegrees - fromDegrees) / 2.0));
    QPolygonF outline;
    outline.reserve(2 * (steps + 1));
    for (int i = 0; i <= steps; ++i)
        outline << polar(outer, StartDegrees - fromDegrees - (toDegrees - fromDegrees) * i / steps);
    for (int i = steps; i >= 0; --i)
        outline << polar(inner, StartDegrees - fromDegrees - (toDegrees - fromDegrees) * i / steps);
    return outline;
}

// The stretch of the scale, in degrees from its start, where `area` (in the
// gauge's frame) can show the ring: the angles under which its corners are
// seen from the centre, widened by a step so that the cut ends of a partial
// outline stay outside it. An area inside the ring shows none of it; one
// around the centre, or below it across the gap at the bottom, any of it.
bool visibleStretch(const QRectF &area, double &fromDegrees, double &toDegrees)
{
    const QRectF padded = area.adjusted(-3, -3, 3, 3);
    const auto insideRing = [](const QPointF &p) { return QPointF::dotProduct(p, p) < 64.0 * 64.0; };
    if (insideRing(padded.topLeft()) && insideRing(padded.topRight()) && insideRing(padded.bottomLeft())
        && insideRing(padded.bottomRight()))
        return false;
    if (padded.contains(QPointF(0, 0))) {
        fromDegrees = 0;
        toDegrees = SweepDegrees;
        return true;
    }
    double low = 360, high = -360;
    for (const QPointF &corner :
         {padded.topLeft(), padded.topRight(), padded.bottomLeft(), padded.bottomRight()}) {
        // Qt's angle of the corner, then its place on the scale, with the cut
        // straight down in the middle of the gap.
        double along = StartDegrees - qRadiansToDegrees(std::atan2(-corner.y(), corner.x()));
        while (along >= 315)
            along -= 360;
        while (along < -45)
            along += 360;
        low = qMin(low, along);
        high = qMax(high, along);
    }
    if (high - low > 180) {
        low = 0;
        high = SweepDegrees;
    }
    fromDegrees = low - 2;
    toDegrees = high + 2;
    return true;
}

} // namespace

GaugeSimple::GaugeSimple(QWidget *parent)
    : QWidget(parent)
{
}

QSize GaugeSimple::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeSimple::minimumSizeHint() const
{
    return QSize(60, 60);
}

void GaugeSimple::setRange(int minValue, int maxValue)
{
    // Like Qt's sliders: a maximum below the minimum is raised to it.
    if (maxValue < minValue)
        maxValue = minValue;
    if (minValue == m_minValue && maxValue == m_maxValue)
        return;
    m_minValue = minValue;
    m_maxValue = maxValue;
    m_value = qBound(m_minValue, m_value, m_maxValue);
    update();
}

void GaugeSimple::setMinValue(int minValue)
{
    setRange(minValue, qMax(minValue, m_maxValue));
}

void GaugeSimple::setMaxValue(int maxValue)
{
    setRange(qMin(m_minValue, maxValue), maxValue);
}

void GaugeSimple::setValue(int value)
{
    // An axis past its calibrated end is shown pinned to that end.
    value = qBound(m_minValue, value, m_maxValue);
    if (value == m_value)
        return;
    const double before = fraction();
    m_value = value;
    // Only the stretch of ring and pointer between the old and the new value
    // and the number change. A pedal moves all the time, and repainting just
    // that spares the gauge and the panel under it most of the work.
    update(changedRegion(before, fraction()));
}

QRegion GaugeSimple::changedRegion(double fromFraction, double toFraction) const
{
    const int side = qMin(width(), height());
    QTransform toWidget;
    toWidget.translate(width() / 2.0, height() / 2.0);
    toWidget.scale(side / LogicalSide, side / LogicalSide);

    // Ring and pointer lie between these radii (with the pointer's round
    // cap and a pixel of antialiasing to spare).
    constexpr double Inner = 60.0;
    constexpr double Outer = 97.0;
    const double from = StartDegrees - SweepDegrees * qMin(fromFraction, toFraction);
    const double to = StartDegrees - SweepDegrees * qMax(fromFraction, toFraction);
    QPolygonF sector;
    for (double degrees = from;; degrees -= 2.0) {
        const double at = qMax(degrees, to);
        sector << polar(Inner, at) << polar(Outer, at);
        if (at == to)
            break;
    }
    QRect ring = toWidget.mapRect(sector.boundingRect()).toAlignedRect().adjusted(-2, -2, 2, 2);
    const QRect number = toWidget.mapRect(QRectF(-45, -18, 90, 36)).toAlignedRect().adjusted(-1, -1, 1, 1);
    return QRegion(ring) + QRegion(number);
}

void GaugeSimple::setScaleMajor(int scaleMajor)
{
    if (scaleMajor < 1 || scaleMajor == m_scaleMajor)
        return;
    m_scaleMajor = scaleMajor;
    update();
}

void GaugeSimple::setScaleMinor(int scaleMinor)
{
    if (scaleMinor < 1 || scaleMinor == m_scaleMinor)
        return;
    m_scaleMinor = scaleMinor;
    update();
}

void GaugeSimple::setUsedColor(const QColor &color)
{
    if (quc::assign(m_usedColor, color))
        update();
}

void GaugeSimple::setFreeColor(const QColor &color)
{
    if (quc::assign(m_freeColor, color))
        update();
}

void GaugeSimple::setScaleColor(const QColor &color)
{
    if (quc::assign(m_scaleColor, color))
        update();
}

void GaugeSimple::setPointerColor(const QColor &color)
{
    if (quc::assign(m_pointerColor, color))
        update();
}

void GaugeSimple::setTextColor(const QColor &color)
{
    if (quc::assign(m_textColor, color))
        update();
}

void GaugeSimple::setTitleColor(const QColor &color)
{
    if (quc::assign(m_titleColor, color))
        update();
}

void GaugeSimple::setOverlayColor(const QColor &color)
{
    if (quc::assign(m_overlayColor, color))
        update();
}

void GaugeSimple::setShowOverlay(bool show)
{
    if (quc::assign(m_showOverlay, show))
        update();
}

void GaugeSimple::setTitle(const QString &title)
{
    if (quc::assign(m_title, title))
        update();
}

double GaugeSimple::fraction() const
{
    const double span = static_cast<double>(m_maxValue) - m_minValue;
    if (span <= 0)
        return 0.0;
    return (static_cast<double>(m_value) - m_minValue) / span;
}

bool GaugeSimple::LayerKey::operator==(const LayerKey &o) const
{
    return size == o.size && pixelRatio == o.pixelRatio && minValue == o.minValue && maxValue == o.maxValue
           && scaleMajor == o.scaleMajor && scaleMinor == o.scaleMinor && scaleColor == o.scaleColor
           && freeColor == o.freeColor && titleColor == o.titleColor && overlayColor == o.overlayColor
           && showOverlay == o.showOverlay && font == o.font && title == o.title;
}

GaugeSimple::LayerKey GaugeSimple::layerKey() const
{
    LayerKey key;
    key.size = size();
    key.pixelRatio = devicePixelRatioF();
    key.minValue = m_minValue;
    key.maxValue = m_maxValue;
    key.scaleMajor = m_scaleMajor;
    key.scaleMinor = m_scaleMinor;
    key.scaleColor = m_scaleColor.rgba();
    key.freeColor = m_freeColor.rgba();
    key.titleColor = m_titleColor.rgba();
    key.overlayColor = m_overlayColor.rgba();
    key.title = m_title;
    key.showOverlay = m_showOverlay;
    key.font = font();
    return key;
}

void GaugeSimple::drawLayer(QPixmap &layer, void (GaugeSimple::*draw)(QPainter *), const QPainter &like)
{
    const qreal ratio = m_layerKey.pixelRatio;
    layer = QPixmap(m_layerKey.size * ratio);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.setRenderHints(like.renderHints());
    painter.setFont(font());
    painter.setTransform(like.transform());
    (this->*draw)(&painter);
}

void GaugeSimple::prepareLayers(const QPainter &like)
{
    const LayerKey key = layerKey();
    if (!m_dialLayer.isNull() && key == m_layerKey)
        return;
    m_layerKey = key;
    drawLayer(m_dialLayer, &GaugeSimple::drawDial, like);
    if (m_showOverlay)
        drawLayer(m_sheenLayer, &GaugeSimple::drawOverlay, like);
    else
        m_sheenLayer = QPixmap();
}

void GaugeSimple::paintEvent(QPaintEvent *event)
{
    const int side = qMin(width(), height());

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(side / LogicalSide, side / LogicalSide);
    prepareLayers(painter);

    // Only the parts of the layers that hold anything are blended: the
    // transparent rest would cost as much to blend.
    const QTransform toWidget = painter.transform();
    painter.save();
    painter.resetTransform();
    drawLayerPart(&painter, m_dialLayer, toWidget.mapRect(QRectF(-98, -98, 196, 196)));
    painter.restore();
    drawRing(&painter, event->region());
    drawPointer(&painter);
    drawValue(&painter);
    if (!m_sheenLayer.isNull()) {
        painter.resetTransform();
        drawLayerPart(&painter, m_sheenLayer, toWidget.mapRect(QRectF(-89, -95, 178, 122)));
    }
}

void GaugeSimple::drawLayerPart(QPainter *painter, const QPixmap &layer, const QRectF &part)
{
    const QRect target = part.toAlignedRect() & rect();
    const qreal ratio = layer.devicePixelRatio();
    const QRectF source(target.x() * ratio, target.y() * ratio, target.width() * ratio,
                        target.height() * ratio);
    painter->drawPixmap(QRectF(target), layer, source);
}

void GaugeSimple::drawDial(QPainter *painter)
{
    drawFace(painter);
    drawScale(painter);
    drawFreeRing(painter);
    drawTitle(painter);
}

void GaugeSimple::drawFace(QPainter *painter)
{
    painter->save();
    QRadialGradient face(0, 0, 97);
    face.setColorAt(0.0, QColor(42, 44, 50));
    face.setColorAt(0.85, QColor(28, 29, 33));
    face.setColorAt(1.0, QColor(20, 21, 24));
    painter->setBrush(face);
    painter->setPen(QPen(QColor(70, 73, 80), 1.2));
    painter->drawEllipse(QPointF(0, 0), 97, 97);
    painter->restore();
}

void GaugeSimple::drawScale(QPainter *painter)
{
    painter->save();

    const int steps = m_scaleMajor * m_scaleMinor;
    QPen pen(m_scaleColor);
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i <= steps; ++i) {
        const double degrees = StartDegrees - SweepDegrees * i / steps;
        const bool major = i % m_scaleMinor == 0;
        pen.setWidthF(major ? 1.8 : 1.0);
        painter->setPen(pen);
        painter->drawLine(polar(major ? 83 : 87, degrees), polar(92, degrees));
    }

    QFont numberFont = font();
    numberFont.setPixelSize(10);
    painter->setFont(numberFont);
    QColor numberColor = m_scaleColor;
    numberColor.setAlphaF(numberColor.alphaF() * 0.85);
    painter->setPen(numberColor);
    for (int i = 0; i <= m_scaleMajor; ++i) {
        const double degrees = StartDegrees - SweepDegrees * i / m_scaleMajor;
        const double number = m_minValue + (static_cast<double>(m_maxValue) - m_minValue) * i / m_scaleMajor;
        const QPointF centre = polar(57, degrees);
        painter->drawText(QRectF(centre.x() - 22, centre.y() - 7, 44, 14), Qt::AlignCenter,
                          QString::number(qRound64(number)));
    }

    painter->restore();
}

void GaugeSimple::drawFreeRing(QPainter *painter)
{
    painter->save();
    painter->setPen(QPen(m_freeColor, 9, Qt::SolidLine, Qt::FlatCap));
    painter->drawArc(QRectF(-73, -73, 146, 146), qRound(StartDegrees * 16), -qRound(SweepDegrees * 16));
    painter->restore();
}

void GaugeSimple::drawRing(QPainter *painter, const QRegion &area)
{
    const double sweep = SweepDegrees * fraction();
    if (qRound(sweep * 16) == 0)
        return;
    // Only the stretch that the repainted area shows is outlined: a pedal's
    // repaint covers a few degrees, and the whole outline costs several
    // times as much to fill even where nothing of it is drawn.
    const QTransform toFrame = painter->transform().inverted();
    double from = SweepDegrees, to = 0;
    for (const QRect &rect : area) {
        double rectFrom = 0, rectTo = 0;
        if (visibleStretch(toFrame.mapRect(QRectF(rect)), rectFrom, rectTo)) {
            from = qMin(from, rectFrom);
            to = qMax(to, rectTo);
        }
    }
    from = qMax(0.0, from);
    to = qMin(sweep, to);
    if (from >= to)
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    // A soft halo under the filled part lifts it off the dark face.
    QColor halo = m_usedColor;
    halo.setAlphaF(halo.alphaF() * 0.25);
    painter->setBrush(halo);
    painter->drawPolygon(ringSector(73 - 7.5, 73 + 7.5, from, to));
    painter->setBrush(m_usedColor);
    painter->drawPolygon(ringSector(73 - 4.5, 73 + 4.5, from, to));
    painter->restore();
}

void GaugeSimple::drawPointer(QPainter *painter)
{
    painter->save();
    const double degrees = StartDegrees - SweepDegrees * fraction();
    QPen pen(m_pointerColor, 3.5, Qt::SolidLine, Qt::RoundCap);
    painter->setPen(pen);
    painter->drawLine(polar(63, degrees), polar(94, degrees));
    painter->restore();
}

void GaugeSimple::drawValue(QPainter *painter)
{
    painter->save();
    QFont valueFont = font();
    valueFont.setPixelSize(26);
    valueFont.setBold(true);
    painter->setFont(valueFont);
    painter->setPen(m_textColor);
    painter->drawText(QRectF(-45, -18, 90, 36), Qt::AlignCenter, QString::number(m_value));
    painter->restore();
}

void GaugeSimple::drawTitle(QPainter *painter)
{
    if (m_title.isEmpty())
        return;
    painter->save();
    QFont titleFont = font();
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    painter->setFont(titleFont);
    painter->setPen(m_titleColor);
    painter->drawText(QRectF(-45, 36, 90, 22), Qt::AlignCenter, m_title);
    painter->restore();
}

void GaugeSimple::drawOverlay(QPainter *painter)
{
    painter->save();

    // A faint glass sheen over the upper half of the dial.
    QPainterPath dial;
    dial.addEllipse(QPointF(0, 0), 96, 96);
    QPainterPath sheen;
    sheen.addEllipse(QRectF(-88, -94, 176, 120));
    sheen = sheen.intersected(dial);

    QLinearGradient gradient(0, -94, 0, 26);
    QColor top = m_overlayColor;
    top.setAlphaF(top.alphaF() * 0.16);
    QColor bottom = m_overlayColor;
    bottom.setAlpha(0);
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);

    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawPath(sheen);

    painter->restore();
}
