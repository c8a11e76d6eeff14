#pragma once

#include <QStringList>

// The forms name Windows fonts ("微软雅黑", "Aharoni"). Where they are not
// installed, they are mapped to an installed Chinese family, so the captions
// show real glyphs instead of depending on how fontconfig happens to fall
// back. Call before the form is built.
void substituteMissingFormFonts(const QStringList &formFamilies);
