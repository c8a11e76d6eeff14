// Round axis gauge: a 270-degree ring that fills with the value, a tick
// scale around it, a pointer mark at the value, the number in the middle and
// a title underneath. Values outside the range are shown at the nearest end.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRegion>
#include <QString>
#include <QWidget>

class QPainter;

class GaugeSimple : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int scaleMajor READ scaleMajor WRITE setScaleMajor)
    Q_PROPERTY(int scaleMinor READ scaleMinor WRITE setScaleMinor)

    Q_PROPERTY(QColor usedColor READ usedColor WRITE setUsedColor)
    Q_PROPERTY(QColor freeColor READ freeColor WRITE setFreeColor)
    Q_PROPERTY(QColor scaleColor READ scaleColor WRITE setScaleColor)
    Q_PROPERTY(QColor pointerColor READ pointerColor WRITE setPointerColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor titleColor READ titleColor WRITE setTitleColor)
    Q_PROPERTY(QColor overlayColor READ overlayColor WRITE setOverlayColor)
    Q_PROPERTY(bool showOverlay READ showOverlay WRITE setShowOverlay)

    Q_PROPERTY(QString title READ title WRITE setTitle)

public:
    explicit GaugeSimple(QWidget *parent = nullptr);

    int minValue() const { return m_minValue; }
    int maxValue() const { return m_maxValue; }
    int value() const { return m_value; }
    int scaleMajor() const { return m_scaleMajor; }
    int scaleMinor() const { return m_scaleMinor; }
    QColor usedColor() const { return m_usedColor; }
    QColor freeColor() const { return m_freeColor; }
    QColor scaleColor() const { return m_scaleColor; }
    QColor pointerColor() const { return m_pointerColor; }
    QColor textColor() const { return m_textColor; }
    QColor titleColor() const { return m_titleColor; }
    QColor overlayColor() const { return m_overlayColor; }
    bool showOverlay() const { return m_showOverlay; }
    QString title() const { return m_title; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setRange(int minValue, int maxValue);
    void setMinValue(int minValue);
    void setMaxValue(int maxValue);
    void setValue(int value);
    void setScaleMajor(int scaleMajor);
    void setScaleMinor(int scaleMinor);

    void setUsedColor(const QColor &color);
    void setFreeColor(const QColor &color);
    void setScaleColor(const QColor &color);
    void setPointerColor(const QColor &color);
    void setTextColor(const QColor &color);
    void setTitleColor(const QColor &color);
    void setOverlayColor(const QColor &color);
    void setShowOverlay(bool show);

    void setTitle(const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double fraction() const;
    QRegion changedRegion(double fromFraction, double toFraction) const;
    // The face with its scale, empty ring and title, and the glass sheen
    // over everything, change only with the size, range, colours and title;
    // they are drawn once into pixmaps and reused while the value moves.
    void drawLayer(QPixmap &layer, void (GaugeSimple::*draw)(QPainter *), const QPainter &like);
    void prepareLayers(const QPainter &like);
    void drawLayerPart(QPainter *painter, const QPixmap &layer, const QRectF &part);
    void drawDial(QPainter *painter);
    void drawFace(QPainter *painter);
    void drawScale(QPainter *painter);
    void drawFreeRing(QPainter *painter);
    void drawTitle(QPainter *painter);
    // Draws only the stretch of the filled ring inside `area`.
    void drawRing(QPainter *painter, const QRegion &area);
    void drawPointer(QPainter *painter);
    void drawValue(QPainter *painter);
    void drawOverlay(QPainter *painter);

    int m_minValue = 0;
    int m_maxValue = 100;
    int m_value = 0;
    int m_scaleMajor = 10;
    int m_scaleMinor = 5;

    QColor m_usedColor{227, 30, 24};
    QColor m_freeColor{57, 65, 68};
    QColor m_scaleColor{150, 152, 158};
    QColor m_pointerColor{255, 255, 255};
    QColor m_textColor{240, 240, 240};
    QColor m_titleColor{159, 158, 158};
    QColor m_overlayColor{255, 255, 255};
    bool m_showOverlay = true;

    QString m_title;

    struct LayerKey {
        QSize size;
        qreal pixelRatio = 0;
        int minValue = 0, maxValue = 0, scaleMajor = 0, scaleMinor = 0;
        QRgb scaleColor = 0, freeColor = 0, titleColor = 0, overlayColor = 0;
        bool showOverlay = false;
        QFont font;
        QString title;
        bool operator==(const LayerKey &o) const;
    };
    LayerKey layerKey() const;
    LayerKey m_layerKey;
    QPixmap m_dialLayer;
    QPixmap m_sheenLayer;
};
