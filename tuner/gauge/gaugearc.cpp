/*
 * Draws a round gauge whose needle, arcs and value text follow a displayed value that setValue
 * moves toward its target, either at once or in fixed steps on a 10 ms timer. paintEvent maps the
 * widget into a 200 x 200 frame centred on the origin and paints the arcs, the scale, the pointer,
 * the hub and the value text in that order. Ticks and scale numbers go into a cached pixmap that
 * is rebuilt only when its ScaleKey changes, so animation frames repaint only the moving parts.
 * The start and end angles are gaps measured from straight down, on each side.
 */
#include "tuner/gauge/gaugearc.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <QTimer>
#include <QtMath>

#include <cmath>

namespace {

// Everything is drawn in a 200 x 200 square centred on the origin.
constexpr double LogicalSide = 200.0;
constexpr int AnimationIntervalMs = 10;
constexpr int MaxPrecision = 3;

} // namespace

GaugeArc::GaugeArc(QWidget *parent)
    : QWidget(parent)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(AnimationIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &GaugeArc::updateValue);

    // This widget font draws the scale numbers and is part of the scale key, so changing it
    // rebuilds the cached layer; the value text uses its own larger font.
    QFont scaleFont;
    scaleFont.setFamily(QStringLiteral("Arial"));
    scaleFont.setPointSize(7);
    setFont(scaleFont);
}

GaugeArc::~GaugeArc()
{
    if (m_timer->isActive())
        m_timer->stop();
}

QSize GaugeArc::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeArc::minimumSizeHint() const
{
    return QSize(50, 50);
}

// Example: from 0 toward 10 with a step of 3, ticks give 3, 6, 9 and 12, and the next tick sees 12
// >= 10 and stops, leaving the needle at 12. m_reverse, set by setValue, picks the direction.
void GaugeArc::updateValue()
{
    // The walk stops at the first step that reaches or passes the target; it
    // is not snapped back, so the needle may rest up to one step beyond it.
    if (!m_reverse) {
        if (m_currentValue >= m_value)
            m_timer->stop();
        else
            m_currentValue += m_animationStep;
    } else {
        if (m_value >= m_currentValue)
            m_timer->stop();
        else
            m_currentValue -= m_animationStep;
    }
    update();
}

void GaugeArc::setRange(double minValue, double maxValue)
{
    // Rejecting min >= max keeps the divisor max - min in drawArc and drawPointer above zero.
    if (minValue >= maxValue)
        return;

    m_minValue = minValue;
    m_maxValue = maxValue;
    // A value outside the new bounds is kept as it is: the steering range can
    // shrink under the wheel, and the gauge then shows the last angle until a
    // reading inside the new range arrives.
    update();
}

void GaugeArc::setRange(int minValue, int maxValue)
{
    setRange(static_cast<double>(minValue), static_cast<double>(maxValue));
}

void GaugeArc::setMinValue(double minValue)
{
    if (minValue >= m_maxValue)
        return;
    setRange(minValue, m_maxValue);
}

void GaugeArc::setMaxValue(double maxValue)
{
    if (m_minValue >= maxValue)
        return;
    setRange(m_minValue, maxValue);
}

void GaugeArc::setValue(double value)
{
    // Readings outside the scale are dropped, not clamped: a pinned needle
    // would claim an angle the wheel is not at.
    if (value < m_minValue || value > m_maxValue)
        return;

    if (value < m_value)
        m_reverse = true;
    else if (value > m_value)
        m_reverse = false;
    else
        return; // unchanged (also rejects NaN, which compares false both ways)

    m_value = value;
    // The signal carries the value truncated toward zero: 12.7 emits 12 and -3.5 emits -3.
    emit valueChanged(static_cast<int>(value));

    // With animation the timer walks m_currentValue toward the new target; without it the
    // displayed value jumps and one repaint follows.
    if (m_animation) {
        m_timer->start();
    } else {
        m_currentValue = value;
        update();
    }
}

void GaugeArc::setValue(int value)
{
    setValue(static_cast<double>(value));
}

void GaugeArc::setPrecision(int precision)
{
    // More than three decimals does not fit under the hub; a negative count
    // has no meaning for a fixed-point label.
    if (precision > MaxPrecision || precision < 0 || precision == m_precision)
        return;
    m_precision = precision;
    update();
}

void GaugeArc::setScaleMajor(int scaleMajor)
{
    // The tick and number loops divide the sweep by the division counts.
    if (scaleMajor < 1 || scaleMajor == m_scaleMajor)
        return;
    m_scaleMajor = scaleMajor;
    update();
}

void GaugeArc::setScaleMinor(int scaleMinor)
{
    if (scaleMinor < 1 || scaleMinor == m_scaleMinor)
        return;
    m_scaleMinor = scaleMinor;
    update();
}

void GaugeArc::setStartAngle(int startAngle)
{
    if (startAngle == m_startAngle)
        return;
    m_startAngle = startAngle;
    update();
}

void GaugeArc::setEndAngle(int endAngle)
{
    if (endAngle == m_endAngle)
        return;
    m_endAngle = endAngle;
    update();
}

void GaugeArc::setAnimation(bool animation)
{
    if (animation == m_animation)
        return;
    m_animation = animation;
    update();
}

void GaugeArc::setAnimationStep(double animationStep)
{
    // A step of zero, or one that points the wrong way or nowhere, would
    // never reach the target and keep the timer running for good.
    if (!(animationStep > 0) || !std::isfinite(animationStep) || animationStep == m_animationStep)
        return;
    m_animationStep = animationStep;
    update();
}

void GaugeArc::setArcColor(QColor arcColor)
{
    if (arcColor == m_arcColor)
        return;
    m_arcColor = arcColor;
    update();
}

void GaugeArc::setScaleColor(QColor scaleColor)
{
    if (scaleColor == m_scaleColor)
        return;
    m_scaleColor = scaleColor;
    update();
}

void GaugeArc::setScaleNumColor(QColor scaleNumColor)
{
    if (scaleNumColor == m_scaleNumColor)
        return;
    m_scaleNumColor = scaleNumColor;
    update();
}

void GaugeArc::setPointerColor(QColor pointerColor)
{
    if (pointerColor == m_pointerColor)
        return;
    m_pointerColor = pointerColor;
    update();
}

void GaugeArc::setTextColor(QColor textColor)
{
    if (textColor == m_textColor)
        return;
    m_textColor = textColor;
    update();
}

void GaugeArc::setPointerStyle(PointerStyle pointerStyle)
{
    if (pointerStyle == m_pointerStyle)
        return;
    m_pointerStyle = pointerStyle;
    update();
}

// Example: start and end angles of 45 leave a 270-degree sweep whose 90-degree gap is centred on
// straight down.
double GaugeArc::sweepDegrees() const
{
    return 360.0 - m_startAngle - m_endAngle;
}

// Scaling by the shorter side keeps the frame square: a 400 x 300 widget is translated to (200,
// 150) and scaled by 1.5. Later draws cover earlier ones, so the hub lies over the pointer's root.
void GaugeArc::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    const int side = qMin(w, h);

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.translate(w / 2, h / 2);
    painter.scale(side / LogicalSide, side / LogicalSide);

    drawArc(&painter);
    drawScaleLayer(&painter);
    drawPointer(&painter);
    drawRoundCircle(&painter);
    drawCenterCircle(&painter);
    drawValue(&painter);
}

void GaugeArc::drawArc(QPainter *painter)
{
    painter->save();

    QPen pen = painter->pen();
    pen.setColor(m_arcColor);
    pen.setWidthF(2.0);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);

    // Laid down as the part up to the value and the part after it; both use
    // the arc pen, so the gauge reads as one double ring over the sweep.
    const double sweep = sweepDegrees();
    const double fraction = (m_currentValue - m_minValue) / (m_maxValue - m_minValue);
    const double current = sweep * fraction;
    const double other = sweep - current;

    // QPainter arcs take sixteenths of a degree counter-clockwise from three o'clock, and 270 is
    // straight down. Example: gaps of 45 and fraction 0.5 give current 135, so the first arc
    // starts at 1440 (twelve o'clock) and spans 2160 back to the start at 225 degrees; the second
    // starts at -720 and spans the remaining 135 degrees. The casts truncate to whole sixteenths.
    const int currentStart = static_cast<int>((270.0 - m_startAngle - current) * 16);
    const int currentSpan = static_cast<int>(current * 16);
    const int otherStart = static_cast<int>((270.0 - m_startAngle - current - other) * 16);
    const int otherSpan = static_cast<int>(other * 16);

    for (const double radius : {98.0, 90.0}) {
        const QRectF rect(-radius, -radius, radius * 2, radius * 2);
        painter->drawArc(rect, currentStart, currentSpan);
        painter->drawArc(rect, otherStart, otherSpan);
    }

    painter->restore();
}

// Equality covers every input drawScale and drawScaleNum read, plus size and pixel ratio; an input
// added to either drawing must be added here and in scaleKey, or the cached layer keeps showing
// old ticks or numbers.
bool GaugeArc::ScaleKey::operator==(const ScaleKey &o) const
{
    return size == o.size && pixelRatio == o.pixelRatio && minValue == o.minValue && maxValue == o.maxValue
           && precision == o.precision && scaleMajor == o.scaleMajor && scaleMinor == o.scaleMinor
           && startAngle == o.startAngle && endAngle == o.endAngle && scaleColor == o.scaleColor
           && scaleNumColor == o.scaleNumColor && font == o.font;
}

GaugeArc::ScaleKey GaugeArc::scaleKey() const
{
    ScaleKey key;
    key.size = size();
    key.pixelRatio = devicePixelRatioF();
    key.minValue = m_minValue;
    key.maxValue = m_maxValue;
    key.precision = m_precision;
    key.scaleMajor = m_scaleMajor;
    key.scaleMinor = m_scaleMinor;
    key.startAngle = m_startAngle;
    key.endAngle = m_endAngle;
    key.scaleColor = m_scaleColor.rgba();
    key.scaleNumColor = m_scaleNumColor.rgba();
    key.font = font();
    return key;
}

void GaugeArc::drawScaleLayer(QPainter *painter)
{
    const ScaleKey key = scaleKey();
    // A null pixmap means nothing has been built yet; otherwise an unchanged key reuses the layer,
    // so animation frames skip the ticks and numbers.
    if (m_scaleLayer.isNull() || !(key == m_scaleLayerKey)) {
        // Same frame as the widget: origin in the centre, 200 x 200 logical.
        m_scaleLayer = QPixmap(key.size * key.pixelRatio);
        m_scaleLayer.setDevicePixelRatio(key.pixelRatio);
        m_scaleLayer.fill(Qt::transparent);
        QPainter layer(&m_scaleLayer);
        layer.setRenderHints(painter->renderHints());
        layer.setFont(font());
        const int side = qMin(key.size.width(), key.size.height());
        layer.translate(key.size.width() / 2, key.size.height() / 2);
        layer.scale(side / LogicalSide, side / LogicalSide);
        drawScale(&layer);
        drawScaleNum(&layer);
        m_scaleLayerKey = key;
    }
    painter->save();
    // The pixmap already holds the centring and scaling, so it is drawn at the widget's origin
    // with no transform.
    painter->resetTransform();
    painter->drawPixmap(0, 0, m_scaleLayer);
    painter->restore();
}

void GaugeArc::drawScale(QPainter *painter)
{
    painter->save();

    painter->rotate(m_startAngle);
    // Example: 10 major and 5 minor divisions give 50 steps and 51 ticks; every fifth, from the
    // first, is long (85 to 97) and the others short (92 to 97).
    const int steps = m_scaleMajor * m_scaleMinor;
    const double angleStep = sweepDegrees() / steps;

    QPen pen = painter->pen();
    pen.setColor(m_scaleColor);
    pen.setCapStyle(Qt::RoundCap);

    for (int i = 0; i <= steps; ++i) {
        if (i % m_scaleMinor == 0) {
            pen.setWidthF(1.5);
            painter->setPen(pen);
            painter->drawLine(QPointF(0, 85), QPointF(0, 97));
        } else {
            pen.setWidthF(1.0);
            painter->setPen(pen);
            painter->drawLine(QPointF(0, 92), QPointF(0, 97));
        }
        painter->rotate(angleStep);
    }

    painter->restore();
}

void GaugeArc::drawScaleNum(QPainter *painter)
{
    painter->save();
    painter->setPen(m_scaleNumColor);

    // Angles here run counter-clockwise from three o'clock as on a unit circle, so the y term is
    // negated for the downward screen axis and each label steps clockwise by deltaRad. A range of
    // 0 to 100 with 10 major divisions labels 0, 10, ..., 100.
    const double startRad = (270 - m_startAngle) * (M_PI / 180);
    const double deltaRad = sweepDegrees() * (M_PI / 180) / m_scaleMajor;
    const QFontMetrics metrics(font());
    const double radius = 75.0;

    for (int i = 0; i <= m_scaleMajor; ++i) {
        const double angle = startRad - i * deltaRad;
        const double number = m_minValue + (m_maxValue - m_minValue) / m_scaleMajor * i;
        const QString text = QString::number(number, 'f', m_precision);
        const double textWidth = metrics.horizontalAdvance(text);
        const double textHeight = metrics.height();
        // Subtracting half the width centres each label on its point, and a quarter of the font
        // height lowers the baseline so the text sits roughly centred on it.
        const int x = static_cast<int>(radius * std::cos(angle) - textWidth * 0.5);
        const int y = static_cast<int>(textHeight * 0.25 - radius * std::sin(angle));
        painter->drawText(x, y, text);
    }

    painter->restore();
}

void GaugeArc::drawPointer(QPainter *painter)
{
    painter->save();

    painter->rotate(m_startAngle);
    // Example: a range of 0 to 100 over a 270-degree sweep turns the pointer 2.7 degrees per unit,
    // so 50 points it 135 degrees clockwise past the start.
    painter->rotate(sweepDegrees() / (m_maxValue - m_minValue) * (m_currentValue - m_minValue));

    // Every shape points down (positive y) before the rotation.
    static const QPointF needle[] = {{-5, 0}, {5, 0}, {0, 75}};
    static const QPointF triangle[] = {{-5, 55}, {5, 55}, {0, 65}};

    switch (m_pointerStyle) {
    case PointerStyle_Circle:
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_pointerColor);
        painter->drawEllipse(QRectF(-8, 38, 16, 16));
        break;
    case PointerStyle_Indicator:
        painter->setOpacity(0.8);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_pointerColor);
        painter->drawConvexPolygon(needle, 3);
        break;
    case PointerStyle_IndicatorR: {
        QPen pen = painter->pen();
        pen.setColor(m_pointerColor);
        painter->setPen(pen);
        painter->setBrush(m_pointerColor);
        painter->drawConvexPolygon(needle, 3);

        QPen spine = pen;
        spine.setCapStyle(Qt::RoundCap);
        spine.setWidthF(4.0);
        painter->setPen(spine);
        painter->drawLine(QPointF(0, 0), QPointF(0, 75));
        break;
    }
    case PointerStyle_Triangle:
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_pointerColor);
        painter->drawConvexPolygon(triangle, 3);
        break;
    }

    painter->restore();
}

// This half-opaque disc of radius 12 shows as a ring around the solid radius-8 disc that
// drawCenterCircle paints over it next.
void GaugeArc::drawRoundCircle(QPainter *painter)
{
    painter->save();
    painter->setOpacity(0.5);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_pointerColor);
    painter->drawEllipse(QRectF(-12, -12, 24, 24));
    painter->restore();
}

void GaugeArc::drawCenterCircle(QPainter *painter)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_pointerColor);
    painter->drawEllipse(QRectF(-8, -8, 16, 16));
    painter->restore();
}

void GaugeArc::drawValue(QPainter *painter)
{
    painter->save();
    painter->setPen(m_textColor);

    QFont valueFont;
    valueFont.setFamily(QStringLiteral("Arial"));
    valueFont.setPointSize(18);
    painter->setFont(valueFont);

    // The text shows the displayed value, so it counts along with the needle during animation, in
    // a band 50 to 83 units below the centre.
    const QString text = QString::number(m_currentValue, 'f', m_precision);
    painter->drawText(QRectF(-100, 50, 200, 33), Qt::AlignCenter, text);

    painter->restore();
}
