// The texts of the tuner's two languages: which control gets which text,
// in the order the language switch applies them, and the items of the two
// mode boxes (whose item index is what the base is sent).
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace language {

// The item index of the language box and the stored value in profiles.
enum Language { Chinese = 0, English = 1 };

struct ControlText {
    const char *control; // object name in the window's form
    QString chinese;
    QString english;
    QString text(Language language) const { return language == Chinese ? chinese : english; }
};

// Every control the switch changes, in the order the texts are applied.
const QVector<ControlText> &controlTexts();

// Motor response speed (index 0 softest) and game mode.
QStringList motorSpeedItems(Language language);
QStringList gameModeItems(Language language);

} // namespace language
