#include "quc/gaugesimple.h"
#include "quc/quc_p.h"

#include <QConicalGradient>
#include <QPainter>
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
    m_value = value;
    update();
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

void GaugeSimple::paintEvent(QPaintEvent *)
{
    const int side = qMin(width(), height());

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(side / LogicalSide, side / LogicalSide);

    drawFace(&painter);
    drawScale(&painter);
    drawRing(&painter);
    drawPointer(&painter);
    drawTexts(&painter);
    if (m_showOverlay)
        drawOverlay(&painter);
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

void GaugeSimple::drawRing(QPainter *painter)
{
    painter->save();

    const QRectF ring(-73, -73, 146, 146);
    const int start = qRound(StartDegrees * 16);
    const int usedSpan = -qRound(SweepDegrees * fraction() * 16);

    QPen pen(m_freeColor, 9, Qt::SolidLine, Qt::FlatCap);
    painter->setPen(pen);
    painter->drawArc(ring, start, -qRound(SweepDegrees * 16));

    if (usedSpan != 0) {
        // A soft halo under the filled part lifts it off the dark face.
        QColor halo = m_usedColor;
        halo.setAlphaF(halo.alphaF() * 0.25);
        pen.setColor(halo);
        pen.setWidthF(15);
        painter->setPen(pen);
        painter->drawArc(ring, start, usedSpan);

        pen.setColor(m_usedColor);
        pen.setWidthF(9);
        painter->setPen(pen);
        painter->drawArc(ring, start, usedSpan);
    }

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

void GaugeSimple::drawTexts(QPainter *painter)
{
    painter->save();

    QFont valueFont = font();
    valueFont.setPixelSize(26);
    valueFont.setBold(true);
    painter->setFont(valueFont);
    painter->setPen(m_textColor);
    painter->drawText(QRectF(-45, -18, 90, 36), Qt::AlignCenter, QString::number(m_value));

    if (!m_title.isEmpty()) {
        QFont titleFont = font();
        titleFont.setPixelSize(15);
        titleFont.setBold(true);
        painter->setFont(titleFont);
        painter->setPen(m_titleColor);
        painter->drawText(QRectF(-45, 36, 90, 22), Qt::AlignCenter, m_title);
    }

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
