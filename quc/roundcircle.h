// Round status indicator: a disc with a lit core and a ring on which a
// bright arc circles. The arc's colour and its direction of travel carry the
// state (the updater shows a connected device clockwise, a missing one
// counter-clockwise). The arc turns only while the widget is shown.
#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

class RoundCircle : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(QColor bgColorStart READ bgColorStart WRITE setBgColorStart)
    Q_PROPERTY(QColor bgColorEnd READ bgColorEnd WRITE setBgColorEnd)
    Q_PROPERTY(QColor pieColor1Start READ pieColor1Start WRITE setPieColor1Start)
    Q_PROPERTY(QColor pieColor1End READ pieColor1End WRITE setPieColor1End)
    Q_PROPERTY(bool clockWise READ clockWise WRITE setClockWise)
    Q_PROPERTY(int rotateStep READ rotateStep WRITE setRotateStep)

public:
    explicit RoundCircle(QWidget *parent = nullptr);

    QColor bgColorStart() const { return m_bgColorStart; }
    QColor bgColorEnd() const { return m_bgColorEnd; }
    QColor pieColor1Start() const { return m_pieColor1Start; }
    QColor pieColor1End() const { return m_pieColor1End; }
    bool clockWise() const { return m_clockWise; }
    int rotateStep() const { return m_rotateStep; }

    // Where the head of the arc is, in degrees clockwise from 12 o'clock.
    int headAngle() const { return m_headAngle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setBgColorStart(const QColor &color);
    void setBgColorEnd(const QColor &color);
    void setPieColor1Start(const QColor &color);
    void setPieColor1End(const QColor &color);
    void setClockWise(bool clockWise);
    void setRotateStep(int degrees);

    // One step of the arc's travel; driven by the widget's own timer.
    void advance();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_bgColorStart{52, 229, 20};
    QColor m_bgColorEnd{23, 48, 89};
    QColor m_pieColor1Start{0, 120, 255};
    QColor m_pieColor1End{0, 120, 255};
    bool m_clockWise = true;
    int m_rotateStep = 6;
    int m_headAngle = 0;
    QTimer *m_timer = nullptr;
};
