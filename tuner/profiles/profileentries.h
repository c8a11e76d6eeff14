// Which control feeds which profile entry, and in what order the window
// writes and reads them. Data only: the window looks the controls up by
// object name.
#pragma once

#include <QString>
#include <QVector>

namespace profiles {

// Where a saved entry's text comes from.
enum class Source {
    LineEditText, // the line edit's text as it stands
    SliderValue,  // the slider's value in decimal
    AxisSwitch,   // the axis's direction switch state, "0" or "1"
    ComboIndex,   // the combo box's current index in decimal
};

// What a loaded entry does to its control.
enum class Target {
    Slider,     // setValue with the entry's integer value (clamped by the slider)
    Switch,     // checked when the integer value is not 0
    LimitText,  // setText with the text as stored
    ComboIndex, // setCurrentIndex with the integer value
};

struct SavedEntry {
    QString group;
    QString key;
    Source source;
    QString control; // object name
    int axis = -1;   // AxisSwitch: index into the axis switch states
};

struct LoadedEntry {
    QString group;
    QString key;
    Target target;
    QString control;
};

// Everything Save writes, in its order (36 entries).
const QVector<SavedEntry> &saveEntries();
// Save As writes only the first entries: the language and the RS axis keep
// what the file already holds.
constexpr int SaveAsEntryCount = 32;
// Save As takes the steering angle from its line edit rather than the slider.
SavedEntry saveAsEntry(int index);

// What loading a profile reads, in its order.
const QVector<LoadedEntry> &loadEntries();

// The language entry, also read on its own at start-up.
inline const QString LanguageGroup = QStringLiteral("Language");
inline const QString LanguageKey = QStringLiteral("Languages");

} // namespace profiles
