#include "quc/progressbarcolor.h"
#include "quc/quc_p.h"

#include <QPainter>
#include <QPainterPath>

ProgressBarColor::ProgressBarColor(QWidget *parent)
    : QWidget(parent)
{
}

QSize ProgressBarColor::sizeHint() const
{
    return QSize(300, 30);
}

QSize ProgressBarColor::minimumSizeHint() const
{
    return QSize(40, 10);
}

void ProgressBarColor::setRange(int minValue, int maxValue)
{
    // Like Qt's own bars: a maximum below the minimum is raised to it.
    if (maxValue < minValue)
        maxValue = minValue;
    if (minValue == m_minValue && maxValue == m_maxValue)
        return;
    m_minValue = minValue;
    m_maxValue = maxValue;
    const int bounded = qBound(m_minValue, m_value, m_maxValue);
    if (quc::assign(m_value, bounded))
        emit valueChanged(m_value);
    update();
}

void ProgressBarColor::setMinValue(int minValue)
{
    setRange(minValue, qMax(minValue, m_maxValue));
}

void ProgressBarColor::setMaxValue(int maxValue)
{
    setRange(qMin(m_minValue, maxValue), maxValue);
}

void ProgressBarColor::setValue(int value)
{
    const int filledBefore = filledDevicePixels();
    const QString textBefore = text();
    if (!quc::assign(m_value, qBound(m_minValue, value, m_maxValue)))
        return;
    emit valueChanged(m_value);
    // A bar over a whole file moves one pixel every hundred or so values: it
    // is painted again only when its fill or its figure changes.
    if (filledDevicePixels() != filledBefore || text() != textBefore)
        update();
}

int ProgressBarColor::filledDevicePixels() const
{
    return qRound(fraction() * width() * devicePixelRatioF());
}

void ProgressBarColor::setShowText(bool showText)
{
    if (quc::assign(m_showText, showText))
        update();
}

void ProgressBarColor::setTextColor(const QColor &color)
{
    if (quc::assign(m_textColor, color))
        update();
}

void ProgressBarColor::setBarBgColor(const QColor &color)
{
    if (quc::assign(m_barBgColor, color))
        update();
}

void ProgressBarColor::setBarColor(const QColor &color)
{
    if (quc::assign(m_barColor, color))
        update();
}

double ProgressBarColor::fraction() const
{
    const double span = static_cast<double>(m_maxValue) - m_minValue;
    if (span <= 0)
        return 0.0;
    return (static_cast<double>(m_value) - m_minValue) / span;
}

QString ProgressBarColor::text() const
{
    // Rounded down, so 100% appears only when the last byte is through.
    // 64-bit: a firmware file's byte count times 100 does not fit an int.
    const qint64 span = static_cast<qint64>(m_maxValue) - m_minValue;
    const qint64 percent = span > 0 ? (static_cast<qint64>(m_value) - m_minValue) * 100 / span : 0;
    return QString::number(percent) + QLatin1Char('%');
}

void ProgressBarColor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = qMin(6.0, track.height() / 2);

    // The outline keeps the empty track visible when its fill matches the page.
    painter.setPen(QPen(m_barBgColor.lighter(260), 1.0));
    painter.setBrush(m_barBgColor);
    painter.drawRoundedRect(track, radius, radius);

    const QRectF inner = track.adjusted(2, 2, -2, -2);
    const double filled = inner.width() * fraction();
    if (filled > 0.0) {
        QPainterPath innerPath;
        const double innerRadius = qMax(0.0, radius - 2);
        innerPath.addRoundedRect(inner, innerRadius, innerRadius);
        QPainterPath done;
        done.addRect(QRectF(inner.left(), inner.top(), filled, inner.height()));

        QLinearGradient fill(inner.topLeft(), inner.bottomLeft());
        fill.setColorAt(0.0, m_barColor.lighter(125));
        fill.setColorAt(0.5, m_barColor);
        fill.setColorAt(1.0, m_barColor.darker(125));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPath(innerPath.intersected(done));
    }

    if (m_showText) {
        QFont textFont = font();
        textFont.setPixelSize(qBound(9, qRound(track.height() * 0.42), 28));
        textFont.setBold(true);
        painter.setFont(textFont);
        const QString label = text();

        // Over the filled part the text takes a colour that stands out from
        // the bar, so the figure stays legible as the bar runs under it.
        const QRectF doneRect(track.left(), track.top(), 2 + filled, track.height());
        painter.save();
        painter.setClipRect(doneRect);
        painter.setPen(qGray(m_barColor.rgb()) > 140 ? QColor(16, 18, 20) : QColor(250, 250, 250));
        painter.drawText(track, Qt::AlignCenter, label);
        painter.restore();

        painter.setClipRect(
            QRectF(doneRect.right(), track.top(), track.right() - doneRect.right(), track.height()));
        painter.setPen(m_textColor);
        painter.drawText(track, Qt::AlignCenter, label);
    }
}
