// Round steering-angle gauge: an open arc with ticks and numbers, a pointer,
// a hub and the value printed under the hub. The gauge only stores numbers
// and colours and paints them; it knows nothing of the wheel base.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

class QPainter;
class QTimer;

class GaugeArc : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(double minValue READ minValue WRITE setMinValue DESIGNABLE true STORED true)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue DESIGNABLE true STORED true)
    Q_PROPERTY(double value READ value WRITE setValue DESIGNABLE true STORED true)
    Q_PROPERTY(int precision READ precision WRITE setPrecision DESIGNABLE true STORED true)

    Q_PROPERTY(int scaleMajor READ scaleMajor WRITE setScaleMajor DESIGNABLE true STORED true)
    Q_PROPERTY(int scaleMinor READ scaleMinor WRITE setScaleMinor DESIGNABLE true STORED true)
    Q_PROPERTY(int startAngle READ startAngle WRITE setStartAngle DESIGNABLE true STORED true)
    Q_PROPERTY(int endAngle READ endAngle WRITE setEndAngle DESIGNABLE true STORED true)

    Q_PROPERTY(bool animation READ animation WRITE setAnimation DESIGNABLE true STORED true)
    Q_PROPERTY(double animationStep READ animationStep WRITE setAnimationStep DESIGNABLE true STORED true)

    Q_PROPERTY(QColor arcColor READ arcColor WRITE setArcColor DESIGNABLE true STORED true)
    Q_PROPERTY(QColor scaleColor READ scaleColor WRITE setScaleColor DESIGNABLE true STORED true)
    Q_PROPERTY(QColor scaleNumColor READ scaleNumColor WRITE setScaleNumColor DESIGNABLE true STORED true)
    Q_PROPERTY(QColor pointerColor READ pointerColor WRITE setPointerColor DESIGNABLE true STORED true)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor DESIGNABLE true STORED true)

    Q_PROPERTY(PointerStyle pointerStyle READ pointerStyle WRITE setPointerStyle DESIGNABLE true STORED true)

public:
    enum PointerStyle {
        PointerStyle_Circle = 0,     // small disc running along the scale
        PointerStyle_Indicator = 1,  // translucent needle
        PointerStyle_IndicatorR = 2, // needle with a round-capped spine
        PointerStyle_Triangle = 3    // small triangle just inside the numbers
    };
    Q_ENUM(PointerStyle)

    explicit GaugeArc(QWidget *parent = nullptr);
    ~GaugeArc() override;

    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    double value() const { return m_value; }
    int precision() const { return m_precision; }
    int scaleMajor() const { return m_scaleMajor; }
    int scaleMinor() const { return m_scaleMinor; }
    int startAngle() const { return m_startAngle; }
    int endAngle() const { return m_endAngle; }
    bool animation() const { return m_animation; }
    double animationStep() const { return m_animationStep; }
    QColor arcColor() const { return m_arcColor; }
    QColor scaleColor() const { return m_scaleColor; }
    QColor scaleNumColor() const { return m_scaleNumColor; }
    QColor pointerColor() const { return m_pointerColor; }
    QColor textColor() const { return m_textColor; }
    PointerStyle pointerStyle() const { return m_pointerStyle; }

    // The value being painted; trails value() while an animation runs.
    double displayedValue() const { return m_currentValue; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueChanged(int value);

public slots:
    void updateValue();

    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);

    void setValue(double value);
    void setValue(int value);

    void setPrecision(int precision);
    void setScaleMajor(int scaleMajor);
    void setScaleMinor(int scaleMinor);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);

    void setAnimation(bool animation);
    // Ignores a step that is not a positive number.
    void setAnimationStep(double animationStep);

    void setArcColor(QColor arcColor);
    void setScaleColor(QColor scaleColor);
    void setScaleNumColor(QColor scaleNumColor);
    void setPointerColor(QColor pointerColor);
    void setTextColor(QColor textColor);

    void setPointerStyle(PointerStyle pointerStyle);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double sweepDegrees() const;
    void drawArc(QPainter *painter);
    // The ticks and their numbers change only with the size, range and
    // colours, so they are drawn once into a pixmap and reused while the
    // pointer moves.
    void drawScaleLayer(QPainter *painter);
    void drawScale(QPainter *painter);
    void drawScaleNum(QPainter *painter);
    void drawPointer(QPainter *painter);
    void drawRoundCircle(QPainter *painter);
    void drawCenterCircle(QPainter *painter);
    void drawValue(QPainter *painter);

    double m_maxValue = 100.0;
    double m_minValue = 0.0;
    double m_value = 0.0;
    int m_precision = 0;

    int m_scaleMajor = 10;
    int m_scaleMinor = 10;
    int m_startAngle = 45;
    int m_endAngle = 45;

    bool m_animation = false;
    double m_animationStep = 0.5;

    QColor m_arcColor{50, 50, 50};
    QColor m_scaleColor{60, 60, 60};
    QColor m_scaleNumColor{20, 20, 20};
    QColor m_pointerColor{255, 107, 107};
    QColor m_textColor{100, 184, 255};

    PointerStyle m_pointerStyle = PointerStyle_Indicator;

    bool m_reverse = false;      // the animation walks downwards
    double m_currentValue = 0.0; // what is painted
    QTimer *m_timer = nullptr;

    // Everything the scale layer depends on; the layer is redrawn when any
    // of it differs from what the cached layer was drawn with.
    struct ScaleKey {
        QSize size;
        qreal pixelRatio = 0;
        double minValue = 0, maxValue = 0;
        int precision = 0, scaleMajor = 0, scaleMinor = 0, startAngle = 0, endAngle = 0;
        QRgb scaleColor = 0, scaleNumColor = 0;
        QFont font;
        bool operator==(const ScaleKey &o) const;
    };
    ScaleKey scaleKey() const;
    ScaleKey m_scaleLayerKey;
    QPixmap m_scaleLayer;
};
