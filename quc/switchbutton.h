// Two-state slide switch. The knob slides to the right when the switch is
// on. checkedChanged(bool) reports every change of state, whether it came
// from a click or from setChecked().
#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

class SwitchButton : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(int space READ space WRITE setSpace)
    Q_PROPERTY(int rectRadius READ rectRadius WRITE setRectRadius)
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY checkedChanged USER true)
    Q_PROPERTY(bool animation READ animation WRITE setAnimation)

    Q_PROPERTY(QColor bgColorOff READ bgColorOff WRITE setBgColorOff)
    Q_PROPERTY(QColor bgColorOn READ bgColorOn WRITE setBgColorOn)
    Q_PROPERTY(QColor sliderColorOff READ sliderColorOff WRITE setSliderColorOff)
    Q_PROPERTY(QColor sliderColorOn READ sliderColorOn WRITE setSliderColorOn)

public:
    explicit SwitchButton(QWidget *parent = nullptr);

    int space() const { return m_space; }
    int rectRadius() const { return m_rectRadius; }
    bool checked() const { return m_checked; }
    // Returns the same value as checked().
    bool isChecked() const { return m_checked; }
    bool animation() const { return m_animation; }
    QColor bgColorOff() const { return m_bgColorOff; }
    QColor bgColorOn() const { return m_bgColorOn; }
    QColor sliderColorOff() const { return m_sliderColorOff; }
    QColor sliderColorOn() const { return m_sliderColorOn; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void checkedChanged(bool checked);

public slots:
    // Gap in pixels between the track edge and the knob on every side; a negative value is stored
    // as 0.
    void setSpace(int space);
    // Corner radius of the track. Painting caps it at half the track height, and the knob uses it
    // minus the gap.
    void setRectRadius(int rectRadius);
    void setChecked(bool checked);
    // Goes through setChecked, so a toggle animates and emits exactly like any other change.
    void toggle();
    // Only decides whether later state changes slide or jump; a slide in progress is not affected.
    void setAnimation(bool animation);

    void setBgColorOff(const QColor &color);
    void setBgColorOn(const QColor &color);
    void setSliderColorOff(const QColor &color);
    void setSliderColorOn(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_space = 2;
    int m_rectRadius = 5;
    bool m_checked = false;
    bool m_animation = true;
    // True from a left-button press until the next release.
    bool m_pressed = false;

    QColor m_bgColorOff{57, 65, 68};
    QColor m_bgColorOn{227, 30, 24};
    QColor m_sliderColorOff{200, 202, 206};
    QColor m_sliderColorOn{255, 255, 255};

    double m_position = 0.0; // knob travel, 0 = off end, 1 = on end
    // Created in the constructor with the widget as its parent, and reused for every slide.
    QVariantAnimation *m_slide = nullptr;
};
