// Drop-down list for the settings pages. It is a QComboBox in every respect
// (items, current index, currentIndexChanged); the look comes from the
// window's style sheet, so it adds only a list view that follows that sheet.
#pragma once

#include <QComboBox>

class ColorComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ColorComboBox(QWidget *parent = nullptr);
};
