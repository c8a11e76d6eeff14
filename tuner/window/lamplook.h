// A lamp's look is its whole style sheet. Setting a style sheet re-polishes
// the widget even when the text is the same, which for 64 button lamps every
// 50 ms costs a noticeable share of a core; so a lamp is only given a look it
// does not already have.
#pragma once

#include <QString>
#include <QWidget>

inline void setLampLook(QWidget *lamp, const QString &look)
{
    if (lamp->styleSheet() != look)
        lamp->setStyleSheet(look);
}
