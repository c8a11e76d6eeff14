// Horizontal progress bar with the percentage written across it. Values
// outside the range are shown at the nearest end.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class ProgressBarColor : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool showText READ showText WRITE setShowText)

    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor barBgColor READ barBgColor WRITE setBarBgColor)
    Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor)

public:
    explicit ProgressBarColor(QWidget *parent = nullptr);

    int minValue() const { return m_minValue; }
    int maxValue() const { return m_maxValue; }
    int value() const { return m_value; }
    bool showText() const { return m_showText; }
    QColor textColor() const { return m_textColor; }
    QColor barBgColor() const { return m_barBgColor; }
    QColor barColor() const { return m_barColor; }

    // Share of the range covered, 0.0 to 1.0 (0.0 for an empty range).
    double fraction() const;
    // The text written across the bar, such as "42%".
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueChanged(int value);

public slots:
    void setRange(int minValue, int maxValue);
    void setMinValue(int minValue);
    void setMaxValue(int maxValue);
    void setValue(int value);
    void setShowText(bool showText);

    void setTextColor(const QColor &color);
    void setBarBgColor(const QColor &color);
    void setBarColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int filledDevicePixels() const;

    int m_minValue = 0;
    int m_maxValue = 100;
    int m_value = 0;
    bool m_showText = true;

    QColor m_textColor{240, 240, 240};
    QColor m_barBgColor{32, 34, 38};
    QColor m_barColor{76, 230, 0};
};
