// Chinese and English: the language box puts every text of the table in
// place, swaps the mode boxes' items while keeping what they selected, and
// remembers the choice in the current profile.
#include "tuner/language/languagetexts.h"
#include "tuner/profiles/inifile.h"
#include "tuner/profiles/profileentries.h"
#include "tuner/window/widget.h"
#include "ui_widget.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

// The switch writes the entry under this spelling; reading uses "Languages".
// Keys match without regard to case, so both address the one entry.
const QString LanguageWriteKey = QStringLiteral("LanguageS");

void setControlText(QObject *control, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
}

void replaceItems(QComboBox *box, const QStringList &items)
{
    box->clear();
    box->addItems(items);
}

} // namespace

void Widget::SetWidgetLanguage(int index)
{
    // The item swap moves the mode boxes' selection about; none of that is
    // the user's choice, so none of it goes to the base.
    languageGuard = false;
    const int motorSpeed = ui->colorComboBox->currentIndex();
    const int gameMode = ui->colorComboBox_2->currentIndex();

    if (index == language::Chinese || index == language::English) {
        const auto chosen = static_cast<language::Language>(index);
        for (const language::ControlText &row : language::controlTexts())
            setControlText(findChild<QObject *>(QLatin1String(row.control)), row.text(chosen));
        replaceItems(ui->colorComboBox, language::motorSpeedItems(chosen));
        replaceItems(ui->colorComboBox_2, language::gameModeItems(chosen));
    }
    // Only into a profile that exists: a missing one is not created.
    iniFile->WriteIniFile(currentProfilePath, profiles::LanguageGroup, LanguageWriteKey,
                          QString::number(index));

    ui->colorComboBox->setCurrentIndex(motorSpeed);
    ui->colorComboBox_2->setCurrentIndex(gameMode);
    languageGuard = true;
}

void Widget::on_comboBox_activated(int index)
{
    SetWidgetLanguage(index);
}
