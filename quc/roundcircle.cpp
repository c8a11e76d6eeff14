#include "quc/roundcircle.h"
#include "quc/quc_p.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QtMath>

#include <cmath>

namespace {

constexpr double LogicalSide = 100.0;
constexpr int FrameIntervalMs = 33;
constexpr double TailDegrees = 200.0; // length of the fading arc

} // namespace

RoundCircle::RoundCircle(QWidget *parent)
    : QWidget(parent)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(FrameIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &RoundCircle::advance);
}

QSize RoundCircle::sizeHint() const
{
    return QSize(60, 60);
}

QSize RoundCircle::minimumSizeHint() const
{
    return QSize(16, 16);
}

void RoundCircle::setBgColorStart(const QColor &color)
{
    if (quc::assign(m_bgColorStart, color))
        update();
}

void RoundCircle::setBgColorEnd(const QColor &color)
{
    if (quc::assign(m_bgColorEnd, color))
        update();
}

void RoundCircle::setPieColor1Start(const QColor &color)
{
    if (quc::assign(m_pieColor1Start, color))
        update();
}

void RoundCircle::setPieColor1End(const QColor &color)
{
    if (quc::assign(m_pieColor1End, color))
        update();
}

void RoundCircle::setClockWise(bool clockWise)
{
    if (quc::assign(m_clockWise, clockWise))
        update();
}

void RoundCircle::setRotateStep(int degrees)
{
    m_rotateStep = qBound(0, degrees, 90);
}

void RoundCircle::advance()
{
    const int step = m_clockWise ? m_rotateStep : -m_rotateStep;
    m_headAngle = ((m_headAngle + step) % 360 + 360) % 360;
    update();
}

void RoundCircle::showEvent(QShowEvent *event)
{
    m_timer->start();
    QWidget::showEvent(event);
}

void RoundCircle::hideEvent(QHideEvent *event)
{
    // A hidden indicator costs nothing.
    m_timer->stop();
    QWidget::hideEvent(event);
}

void RoundCircle::paintEvent(QPaintEvent *)
{
    const int side = qMin(width(), height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(side / LogicalSide, side / LogicalSide);

    // Body: dark bezel ring and a core lit from its centre.
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_bgColorEnd.darker(170));
    painter.drawEllipse(QPointF(0, 0), 48, 48);

    QRadialGradient core(QPointF(0, 0), 30, QPointF(-6, -8));
    core.setColorAt(0.0, m_bgColorStart.lighter(115));
    core.setColorAt(0.55, m_bgColorStart);
    core.setColorAt(1.0, m_bgColorEnd);
    painter.setBrush(core);
    painter.setPen(QPen(m_bgColorEnd.darker(140), 1.5));
    painter.drawEllipse(QPointF(0, 0), 28, 28);

    // The running arc: brightest at its head, fading out along its tail, so
    // the direction of travel is visible even in a still picture.
    const double headQt = 90.0 - m_headAngle; // Qt counts counter-clockwise from 3 o'clock
    // Conical stops run counter-clockwise from the head, so a clockwise arc
    // trails at the low stops and a counter-clockwise one at the high stops.
    QConicalGradient trail(QPointF(0, 0), headQt);
    QColor middle = m_pieColor1Start;
    middle.setAlphaF(middle.alphaF() * 0.55);
    QColor clear = m_pieColor1Start;
    clear.setAlpha(0);
    const double tail = TailDegrees / 360.0;
    if (m_clockWise)
        trail.setStops({{0.0, m_pieColor1End}, {tail * 0.5, middle}, {tail, clear}, {1.0, clear}});
    else
        trail.setStops(
            {{0.0, clear}, {1.0 - tail, clear}, {1.0 - tail * 0.5, middle}, {1.0, m_pieColor1End}});

    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), 44, 44);
    ring.addEllipse(QPointF(0, 0), 33, 33);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_bgColorEnd.darker(115));
    painter.drawPath(ring);
    painter.setBrush(trail);
    painter.drawPath(ring);

    // A bright bead at the head of the arc.
    const double rad = qDegreesToRadians(headQt);
    const QPointF bead(38.5 * std::cos(rad), -38.5 * std::sin(rad));
    QRadialGradient glow(bead, 9);
    glow.setColorAt(0.0, m_pieColor1End.lighter(160));
    glow.setColorAt(0.5, m_pieColor1End);
    QColor fade = m_pieColor1End;
    fade.setAlpha(0);
    glow.setColorAt(1.0, fade);
    painter.setBrush(glow);
    painter.drawEllipse(bead, 9, 9);
}
