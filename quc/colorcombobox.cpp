#include "quc/colorcombobox.h"

#include <QListView>

ColorComboBox::ColorComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // The native pop-up ignores item padding and colours from style sheets;
    // a plain list view takes them, so the drop-down matches the closed box.
    setView(new QListView(this));
}
