#pragma once

#include <QSizeF>

class QPainter;

// One painter per skin image; each draws into a canvas of the given widget
// size with antialiasing already on.
namespace imagetool {

// Status lamps of the left bar and the status list (bezel lamps).
void paintLedGrayThree(QPainter &p, const QSizeF &size);
void paintLedRedThree(QPainter &p, const QSizeF &size);
void paintLedGreenThree(QPainter &p, const QSizeF &size);
// Button and fault-code lamps (flush lamps that carry a number).
void paintLedGrayG(QPainter &p, const QSizeF &size);
void paintLedGreen(QPainter &p, const QSizeF &size);
void paintLedRed(QPainter &p, const QSizeF &size);

// Navigation tabs of the left bar, selected and not.
void paintTabSettingSelected(QPainter &p, const QSizeF &size);
void paintTabSettingIdle(QPainter &p, const QSizeF &size);
void paintTabShowSelected(QPainter &p, const QSizeF &size);
void paintTabShowIdle(QPainter &p, const QSizeF &size);
void paintTabMessageSelected(QPainter &p, const QSizeF &size);
void paintTabMessageIdle(QPainter &p, const QSizeF &size);

// Panels behind gauges and control rows.
void paintSteeringDial(QPainter &p, const QSizeF &size);
void paintAxisGaugeCard(QPainter &p, const QSizeF &size);
void paintRowLine(QPainter &p, const QSizeF &size);
void paintSteeringRangePanel(QPainter &p, const QSizeF &size);
void paintSystemBadge(QPainter &p, const QSizeF &size);
void paintRedButton(QPainter &p, const QSizeF &size);
void paintRedButtonPressed(QPainter &p, const QSizeF &size);

// Window glyphs.
void paintMinimiseGlyph(QPainter &p, const QSizeF &size);
void paintCloseGlyph(QPainter &p, const QSizeF &size);
void paintMinimiseRound(QPainter &p, const QSizeF &size);
void paintCloseRound(QPainter &p, const QSizeF &size);

} // namespace imagetool
