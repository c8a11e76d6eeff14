/*
 * Builds, once each, the tables that pair profile entries with window controls, in the order Save
 * writes them and in the order loading reads them. Both tables share the six axis names and their
 * limit and switch control names, indexed by axis from Y to RS. Save lists the axes Y to RZ as
 * switch, low, high, then the speed, type and language combo boxes, and then RS as low, high,
 * switch. Loading lists all six axes alike and skips the speed. saveAsEntry copies one Save entry
 * and moves the steering angle from its slider to its line edit.
 */
#include "tuner/profiles/profileentries.h"

namespace profiles {
namespace {

// An axis index from 0 to 5 picks the name here and the matching row of LimitFields and
// AxisSwitches, so all three must stay in the same order.
const char *const AxisNames[] = {"Y", "Z", "RX", "RY", "RZ", "RS"};
// Lower and upper limit fields of each axis, in axis order.
const char *const LimitFields[][2] = {
    {"lineFriction_2", "lineFriction_3"},   {"lineFriction_4", "lineFriction_5"},
    {"lineFriction_6", "lineFriction_7"},   {"lineFriction_8", "lineFriction_9"},
    {"lineFriction_10", "lineFriction_11"}, {"lineFriction_12", "lineFriction_13"},
};
const char *const AxisSwitches[] = {"switchButton",   "switchButton_2", "switchButton_3",
                                    "switchButton_4", "switchButton_5", "switchButton_6"};

// Group of an axis, e.g. axis 2 gives "RXaxis".
QString axisGroup(int axis)
{
    return QString::fromLatin1(AxisNames[axis]) + QStringLiteral("axis");
}

// Key of an axis entry, e.g. axis 5 with "Low" gives "RSLow".
QString axisKey(int axis, const char *suffix)
{
    return QString::fromLatin1(AxisNames[axis]) + QString::fromLatin1(suffix);
}

QVector<SavedEntry> buildSaveEntries()
{
    using S = Source;
    QVector<SavedEntry> e = {
        {"MachineSetUp", "ForceFeedback", S::LineEditText, "lineGramFreeBack"},
        {"MachineSetUp", "ExternalElastic", S::LineEditText, "lineJump"},
        {"MachineSetUp", "OuterDamping", S::LineEditText, "lineDamping"},
        {"MachineSetUp", "ExternalMoment", S::LineEditText, "lineInertia"},
        {"MachineSetUp", "ExternalFriction", S::LineEditText, "lineFriction"},
        {"GameEffect", "GameElastic", S::LineEditText, "lineGamesJump"},
        {"GameEffect", "GameDamping", S::LineEditText, "lineGamesDamping"},
        {"GameEffect", "GameMoment", S::LineEditText, "lineGamesInertia"},
        {"GameEffect", "GameFriction", S::LineEditText, "lineGamesFriction"},
        {"GameIsForce", "GameConstant", S::LineEditText, "lineGamesconstant"},
        {"GameIsForce", "GameSinOne", S::LineEditText, "lineGamesSinOne"},
        {"GameIsForce", "GameSinTwo", S::LineEditText, "lineGamesSinTwo"},
        {"GameIsForce", "GameSinThree", S::LineEditText, "lineGamesSinThree"},
        {"GameIsForce", "GameSinFour", S::LineEditText, "lineGamesSinFour"},
        {"StreeingAngle", "SliderStreeingAngle", S::SliderValue, "SliderStreeingAngle"},
    };
    // Three entries per axis, so entries 15 to 29 are Y to RZ, the combo boxes follow at 30 to 32,
    // and RS is at 33 to 35. With SaveAsEntryCount at 32, Save As stops just before the language
    // entry.
    for (int axis = 0; axis < 5; ++axis) { // Y to RZ; RS comes last, in its own order
        // Only the switch entries carry the axis index, which picks the axis switch state to
        // write.
        e.append({axisGroup(axis), axisKey(axis, "Switch"), S::AxisSwitch, AxisSwitches[axis], axis});
        e.append({axisGroup(axis), axisKey(axis, "Low"), S::LineEditText, LimitFields[axis][0]});
        e.append({axisGroup(axis), axisKey(axis, "Hight"), S::LineEditText, LimitFields[axis][1]});
    }
    e.append({"Softward", "speed", S::ComboIndex, "colorComboBox"});
    e.append({"Softward", "type", S::ComboIndex, "colorComboBox_2"});
    e.append({LanguageGroup, LanguageKey, S::ComboIndex, "comboBox"});
    e.append({axisGroup(5), axisKey(5, "Low"), S::LineEditText, LimitFields[5][0]});
    e.append({axisGroup(5), axisKey(5, "Hight"), S::LineEditText, LimitFields[5][1]});
    e.append({axisGroup(5), axisKey(5, "Switch"), S::AxisSwitch, AxisSwitches[5], 5});
    return e;
}

QVector<LoadedEntry> buildLoadEntries()
{
    using T = Target;
    QVector<LoadedEntry> e = {
        {"MachineSetUp", "ForceFeedback", T::Slider, "SliderGramFreeBack"},
        {"MachineSetUp", "ExternalElastic", T::Slider, "SliderJump"},
        {"MachineSetUp", "OuterDamping", T::Slider, "SliderDamping"},
        {"MachineSetUp", "ExternalMoment", T::Slider, "SliderInertia"},
        {"MachineSetUp", "ExternalFriction", T::Slider, "SliderFriction"},
        {"GameEffect", "GameElastic", T::Slider, "SliderGamesJump"},
        {"GameEffect", "GameDamping", T::Slider, "SliderGamesDamping"},
        {"GameEffect", "GameMoment", T::Slider, "SliderGamesInertia"},
        {"GameEffect", "GameFriction", T::Slider, "SliderGamesFriction"},
        {"GameIsForce", "GameConstant", T::Slider, "SliderGamesconstant"},
        {"GameIsForce", "GameSinOne", T::Slider, "SliderGamesSinOne"},
        {"GameIsForce", "GameSinTwo", T::Slider, "SliderGamesSinTwo"},
        {"GameIsForce", "GameSinThree", T::Slider, "SliderGamesSinThree"},
        {"GameIsForce", "GameSinFour", T::Slider, "SliderGamesSinFour"},
        {"StreeingAngle", "SliderStreeingAngle", T::Slider, "SliderStreeingAngle"},
    };
    // Loading reads RS together with the other axes, switch first, whereas Save writes RS last in
    // low, high, switch order.
    for (int axis = 0; axis < 6; ++axis) {
        e.append({axisGroup(axis), axisKey(axis, "Switch"), T::Switch, AxisSwitches[axis]});
        e.append({axisGroup(axis), axisKey(axis, "Low"), T::LimitText, LimitFields[axis][0]});
        e.append({axisGroup(axis), axisKey(axis, "Hight"), T::LimitText, LimitFields[axis][1]});
    }
    // The motor speed is saved but never loaded back.
    e.append({"Softward", "type", T::ComboIndex, "colorComboBox_2"});
    e.append({LanguageGroup, LanguageKey, T::ComboIndex, "comboBox"});
    return e;
}

} // namespace

const QVector<SavedEntry> &saveEntries()
{
    // Built on first use and kept for the rest of the run, so callers may hold references into it.
    static const QVector<SavedEntry> entries = buildSaveEntries();
    return entries;
}

SavedEntry saveAsEntry(int index)
{
    SavedEntry entry = saveEntries().at(index);
    // The steering angle is the only SliderValue entry, so only that one is redirected to
    // lineStreeingAngle; its group and key stay the same.
    if (entry.source == Source::SliderValue) {
        entry.source = Source::LineEditText;
        entry.control = QStringLiteral("lineStreeingAngle");
    }
    return entry;
}

const QVector<LoadedEntry> &loadEntries()
{
    // Built once on first use, like the Save table.
    static const QVector<LoadedEntry> entries = buildLoadEntries();
    return entries;
}

} // namespace profiles
