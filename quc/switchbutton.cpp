/*
 * Draws and drives the slide switch. The on/off state lives in m_checked, while paintEvent draws
 * only from m_position, a value from 0 to 1. setChecked either animates m_position through m_slide
 * or sets it at once, and each paint blends the track and knob colours by that same position, so
 * colour and place change together. A left press followed by a release inside the widget calls
 * toggle(), which goes through setChecked, so clicks and code both emit checkedChanged.
 */
#include "quc/switchbutton.h"
#include "quc/quc_p.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int SlideDurationMs = 140;

// Interpolates each channel, alpha included, in floating point: t = 0 gives `from` and t = 1 gives
// `to`. For example, red 0.2 to 0.8 at t = 0.25 gives 0.35.
QColor blend(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

} // namespace

SwitchButton::SwitchButton(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Without hover events the widget would not repaint when the pointer enters or leaves, so the
    // underMouse() lightening in paintEvent would lag.
    setAttribute(Qt::WA_Hover);

    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(SlideDurationMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step writes the interpolated value into m_position and repaints, so the drawn
    // knob follows the animation frame by frame.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_position = v.toDouble();
        update();
    });
}

QSize SwitchButton::sizeHint() const
{
    return QSize(50, 20);
}

QSize SwitchButton::minimumSizeHint() const
{
    return QSize(24, 12);
}

void SwitchButton::setSpace(int space)
{
    // qMax turns a negative gap into 0 (for example, -3 becomes 0). The widget repaints only when
    // quc::assign returns true.
    if (quc::assign(m_space, qMax(0, space)))
        update();
}

void SwitchButton::setRectRadius(int rectRadius)
{
    if (quc::assign(m_rectRadius, qMax(0, rectRadius)))
        update();
}

void SwitchButton::setChecked(bool checked)
{
    if (!quc::assign(m_checked, checked))
        return;

    const double target = checked ? 1.0 : 0.0;
    // A slide already running is stopped first, and the new one starts from the current
    // m_position. If the knob is at 0.6 on its way to 1 and the user clicks again, it slides from
    // 0.6 back to 0 instead of jumping.
    m_slide->stop();
    if (m_animation && isVisible()) {
        m_slide->setStartValue(m_position);
        m_slide->setEndValue(target);
        m_slide->start();
    } else {
        m_position = target;
        update();
    }
    // This is reached only when the state really changed. Because of the early return, setting the
    // current value emits nothing.
    emit checkedChanged(checked);
}

void SwitchButton::toggle()
{
    setChecked(!m_checked);
}

void SwitchButton::setAnimation(bool animation)
{
    // This takes effect from the next setChecked; a slide that is already running finishes.
    m_animation = animation;
}

void SwitchButton::setBgColorOff(const QColor &color)
{
    if (quc::assign(m_bgColorOff, color))
        update();
}

void SwitchButton::setBgColorOn(const QColor &color)
{
    if (quc::assign(m_bgColorOn, color))
        update();
}

void SwitchButton::setSliderColorOff(const QColor &color)
{
    if (quc::assign(m_sliderColorOff, color))
        update();
}

void SwitchButton::setSliderColorOn(const QColor &color)
{
    if (quc::assign(m_sliderColorOn, color))
        update();
}

void SwitchButton::mousePressEvent(QMouseEvent *event)
{
    // Only a left-button press arms a click; the release checks this flag.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SwitchButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the switch and released elsewhere is a
    // change of mind, as with any button.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
    // The flag is cleared on every release, so a later release with no press of its own cannot
    // toggle.
    m_pressed = false;
    event->accept();
    if (click)
        toggle();
}

void SwitchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);

    // The half-pixel inset puts the 1 px outline exactly on the widget's edge instead of half
    // outside it.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The radius is capped at half the track height. For the default 50x20 widget the track is
    // 49x19, the cap is 9.5, and a radius of 5 stays 5.
    const double trackRadius = qMin<double>(m_rectRadius, track.height() / 2);

    QColor bg = blend(m_bgColorOff, m_bgColorOn, m_position);
    if (underMouse() && isEnabled())
        bg = bg.lighter(112);
    painter.setPen(QPen(bg.darker(135), 1.0));
    painter.setBrush(bg);
    painter.drawRoundedRect(track, trackRadius, trackRadius);

    // Worked example for 50x20 with space 2: knobSide is 19 - 4 = 15 and travel is 49 - 4 - 15 =
    // 30, so the knob's left edge runs from 2.5 when off to 32.5 when on.
    const double knobSide = qMax(0.0, track.height() - 2.0 * m_space);
    const double travel = qMax(0.0, track.width() - 2.0 * m_space - knobSide);
    const QRectF knob(track.left() + m_space + travel * m_position, track.top() + m_space, knobSide,
                      knobSide);
    // The knob follows the track's curve inset by the gap (5 - 2 = 3 by default), kept between 0
    // and half the knob's side.
    const double knobRadius = qBound(0.0, trackRadius - m_space, knobSide / 2);

    // Slight top-to-bottom shading gives the knob some body at 20 px high.
    const QColor knobColor = blend(m_sliderColorOff, m_sliderColorOn, m_position);
    QLinearGradient shade(knob.topLeft(), knob.bottomLeft());
    shade.setColorAt(0.0, knobColor.lighter(118));
    shade.setColorAt(1.0, knobColor);
    painter.setPen(QPen(knobColor.darker(150), 0.8));
    painter.setBrush(shade);
    painter.drawRoundedRect(knob, knobRadius, knobRadius);
}
