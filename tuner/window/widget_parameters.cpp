// The tuning parameters: slider / line-edit pairs kept in step, changes
// marked for sending, the entry flash, and loading a profile into the
// controls.
#include "devicelink/logging.h"
#include "tuner/profiles/inifile.h"
#include "tuner/profiles/profileentries.h"
#include "tuner/profiles/profilefolder.h"
#include "tuner/profiles/linevalue.h"
#include "tuner/window/widget.h"
#include "ui_widget.h"

#include <QDir>
#include <QIntValidator>
#include <QMessageBox>
#include <QTimer>

#include "quc/switchbutton.h"

namespace {

// Shown for FlashMs after Return in a line edit: the border turns 3 px red; RestStyle then puts
// back the 1 px grey border. Both are whole style sheets, so each replaces everything the edit
// had.
const QString FlashStyle = QStringLiteral(
    "QLineEdit{border:3px rgb(255,0,0); background-color: rgba(124,124,124, 0%);padding:1px 2px;"
    "border-style: solid;}QLineEdit:enabled {color: rgb(124,124,124);}QLineEdit:enabled:hover,"
    "QLineEdit:enabled:focus{border-color: rgb(255,0,0);color: rgb(124,124,124);}QLineEdit:!enabled "
    "{color: rgb(124,124,124);}");
const QString RestStyle = QStringLiteral(
    "QLineEdit{border:1px rgb(124,124,124); background-color: rgba(124,124,124, 0%);padding:1px 2px;"
    "border-style: solid;}QLineEdit:enabled {color: rgb(124,124,124);}QLineEdit:enabled:hover,"
    "QLineEdit:enabled:focus{border-color: rgb(124,124,124);color: rgb(124,124,124);}QLineEdit:!enabled "
    "{color: rgb(124,124,124);}");
// How long the red border lasts, counted from the latest Return in that edit.
constexpr int FlashMs = 200;

} // namespace

void Widget::setValidators()
{
    // Kept as a member because Slot_FilterVersionColtrol sets the model's angle range on this same
    // validator later.
    m_angleValidator = new QIntValidator(0, 1600, this);
    ui->lineStreeingAngle->setValidator(m_angleValidator);

    // One validator is shared by all twelve axis-limit edits, lower and upper of each of the six
    // axes.
    auto *limits = new QIntValidator(0, 4095, this);
    for (QLineEdit *edit :
         {ui->lineFriction_2, ui->lineFriction_3, ui->lineFriction_4, ui->lineFriction_5, ui->lineFriction_6,
          ui->lineFriction_7, ui->lineFriction_8, ui->lineFriction_9, ui->lineFriction_10,
          ui->lineFriction_11, ui->lineFriction_12, ui->lineFriction_13})
        edit->setValidator(limits);

    // The only signed range: -100 to 100.
    ui->lineGramFreeBack->setValidator(new QIntValidator(-100, 100, this));

    auto *percent = new QIntValidator(0, 100, this);
    for (QLineEdit *edit : {ui->lineJump, ui->lineDamping, ui->lineInertia, ui->lineFriction,
                            ui->lineGramFreeBack_Flider, ui->lineFlterDamping, ui->LineFlterFrequency})
        edit->setValidator(percent);

    auto *gains = new QIntValidator(0, 200, this);
    for (QLineEdit *edit :
         {ui->lineGamesJump, ui->lineGamesDamping, ui->lineGamesconstant, ui->lineGamesFriction,
          ui->lineGamesInertia, ui->lineGamesSinOne, ui->lineGamesSinTwo, ui->lineGamesSinThree})
        edit->setValidator(gains);
}

// Must run before ProgressToLinedata, which binds exactly the pairs held in these two vectors.
void Widget::ListOfSliderAndLine()
{
    machinePairs = {
        {ui->SliderStreeingAngle, ui->lineStreeingAngle},
        {ui->SliderGramFreeBack, ui->lineGramFreeBack},
        {ui->SliderJump, ui->lineJump},
        {ui->SliderDamping, ui->lineDamping},
        {ui->SliderInertia, ui->lineInertia},
        {ui->SliderFriction, ui->lineFriction},
        {ui->SliderGramFreeBack_Flider, ui->lineGramFreeBack_Flider},
    };
    // The game report carries these in exactly this order.
    gamePairs = {
        {ui->SliderGamesJump, ui->lineGamesJump},         {ui->SliderGamesDamping, ui->lineGamesDamping},
        {ui->SliderGamesInertia, ui->lineGamesInertia},   {ui->SliderGamesFriction, ui->lineGamesFriction},
        {ui->SliderGamesconstant, ui->lineGamesconstant}, {ui->SliderGamesSinOne, ui->lineGamesSinOne},
    };

    ledList.clear();
    // 64 lamps in all: led_1 to led_8, then led_57 to led_112 (56 lamps). Button n uses
    // ledList[n-1], so button 9 lights led_57.
    for (int n = 1; n <= 8; ++n)
        ledList << findChild<QLabel *>(QStringLiteral("led_%1").arg(n));
    for (int n = 57; n <= 112; ++n)
        ledList << findChild<QLabel *>(QStringLiteral("led_%1").arg(n));
    // The starting grey look. setLampLook compares the whole sheet, so the first joystick report
    // replaces this text even for a released button.
    for (QLabel *led : qAsConst(ledList))
        led->setStyleSheet(QStringLiteral("font-size : 12px ;border-image: url(:/LEDGrayG.png);"));

    indicatorImages.clear();
    for (int n = 1; n <= 9; ++n)
        indicatorImages << findChild<QLabel *>(QStringLiteral("imagePilot%1").arg(n));

    qCDebug(lcProfiles) << "GamesSliser......." << gamePairs.size();
    // One byte per axis, 0 = Y through 5 = RS. setAxisSwitchState writes by index and never grows
    // the array, so the size must be set here.
    axisSwitchStates = QByteArray(6, '\0');
}

// Member pointers let one routine serve both groups, each with its own timer and pending flag. The
// timer is looked up when a slider moves, not when it is bound.
void Widget::bindPairs(const QVector<QPair<QSlider *, QLineEdit *>> &pairs, QTimer *Widget::*sendTimer,
                       quint8 Widget::*sendPending)
{
    for (const auto &pair : pairs) {
        QSlider *slider = pair.first;
        QLineEdit *edit = pair.second;
        // A slider move shows its value and marks the group for sending; the
        // text change this causes comes back through the second connection
        // first, so the flag ends up set.
        connect(slider, &QSlider::valueChanged, slider, [this, edit, sendTimer, sendPending](int value) {
            edit->setText(QString::number(value));
            (this->*sendTimer)->start();
            // Example: dragging to 40 sets the text "40". Its textChanged sets the slider to 40,
            // which does not change it, so nothing is re-emitted, and clears the flag. This line
            // then sets the flag again.
            this->*sendPending = 1;
        });
        // Typing moves the slider but sends nothing until Return or Enter.
        connect(edit, &QLineEdit::textChanged, edit, [this, slider, sendPending](const QString &text) {
            // Typing "40" moves the slider, which runs the first lambda: the timer starts and the
            // flag is set. This line runs after it and clears the flag again.
            slider->setValue(profiles::lineValue(text));
            this->*sendPending = 0;
        });
        connect(edit, &QLineEdit::returnPressed, this, &Widget::Slot_SetLabelStyle);
    }
}

void Widget::ProgressToLinedata()
{
    // ProgressToLinedata runs from the constructor before the send timers exist. That is only safe
    // because bindPairs reads the timer when a slider moves.
    bindPairs(machinePairs, &Widget::machineSendTimer, &Widget::machineSendPending);
    bindPairs(gamePairs, &Widget::gameSendTimer, &Widget::gameSendPending);

    connect(ui->switchButton, SIGNAL(checkedChanged(bool)), this, SLOT(SetYSwitchButtonValue(bool)));
    connect(ui->switchButton_2, SIGNAL(checkedChanged(bool)), this, SLOT(SetZSwitchButtonValue(bool)));
    connect(ui->switchButton_3, SIGNAL(checkedChanged(bool)), this, SLOT(SetRXSwitchButtonValue(bool)));
    connect(ui->switchButton_4, SIGNAL(checkedChanged(bool)), this, SLOT(SetRYSwitchButtonValue(bool)));
    connect(ui->switchButton_5, SIGNAL(checkedChanged(bool)), this, SLOT(SetRZSwitchButtonValue(bool)));
    connect(ui->switchButton_6, SIGNAL(checkedChanged(bool)), this, SLOT(SetRSSwitchButtonValue(bool)));
    // Qt calls these two slots in the order they were connected. SetGaugeArcRange first puts the
    // needle on the new value, then SetGaugeArcRanges at 1039 changes the gauge's range while
    // keeping that value.
    connect(ui->SliderStreeingAngle, SIGNAL(valueChanged(int)), this, SLOT(SetGaugeArcRange(int)));
    connect(ui->colorComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(EightZeroZeroFour()));
    connect(ui->colorComboBox_2, SIGNAL(currentIndexChanged(int)), this, SLOT(EightZeroZeroFour()));
    // A programmatic setCurrentIndex also fires this. That is how the constructor's selection of
    // the saved language applies the texts at start.
    connect(ui->comboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(SetWidgetLanguage(int)));
    connect(ui->SliderStreeingAngle, SIGNAL(valueChanged(int)), this, SLOT(SetGaugeArcRanges(int)));
}

void Widget::Slot_SetLabelStyle()
{
    // Only returnPressed of a bound edit calls this; with no line edit as sender, it does nothing.
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    edit->setStyleSheet(FlashStyle);
    // The grey border comes back on a timer rather than in a nested event
    // loop, so a second Return during the flash cannot run this twice over
    // itself; it only makes the flash last from the latest press.
    auto *restore = edit->findChild<QTimer *>(QStringLiteral("entryFlashTimer"), Qt::FindDirectChildrenOnly);
    if (!restore) {
        restore = new QTimer(edit);
        restore->setObjectName(QStringLiteral("entryFlashTimer"));
        restore->setSingleShot(true);
        connect(restore, &QTimer::timeout, edit, [edit] { edit->setStyleSheet(RestStyle); });
    }
    restore->start(FlashMs);
}

void Widget::SetSomeWidgetPower(bool blPower, int nnumber)
{
    // Out-of-range indexes are ignored. gamePairs holds six pairs, so 0 to 5 are valid.
    if (nnumber < 0 || nnumber >= gamePairs.size())
        return;
    gamePairs[nnumber].first->setEnabled(blPower);
    gamePairs[nnumber].second->setEnabled(blPower);
}

int Widget::InitSliderValue()
{
    return loadSelectedProfile() == ProfileLoad::Loaded ? 0 : -1;
}

Widget::ProfileLoad Widget::loadSelectedProfile()
{
    const QString name = ui->CB_ReadFile->currentText();
    if (name.isEmpty()) {
        QMessageBox::information(this, tr("Warning"), tr("File is NUll"), QMessageBox::Ok);
        return ProfileLoad::NoSelection;
    }
    const QString folder = profiles::profileFolder();
    // Creates the profile folder if it is absent. The result is not checked; a failure shows up as
    // a missing file below.
    QDir().mkpath(folder);
    // The name exactly as listed (it may begin with a space), joined without
    // placeholders (the folder's path may hold "%1").
    currentProfilePath = folder + QLatin1Char('/') + name;

    // Read whole before any control changes: a profile that cannot be read
    // must not load as zeros.
    profiles::IniDocument profile;
    switch (profiles::readProfile(currentProfilePath, &profile)) {
    case profiles::ProfileRead::Read:
        break;
    case profiles::ProfileRead::Missing:
        QMessageBox::information(this, tr("information"), tr("File Not Exists"), QMessageBox::Ok);
        return ProfileLoad::Missing;
    case profiles::ProfileRead::Unreadable:
        QMessageBox::information(this, tr("information"), tr("File Cannot Be Read"), QMessageBox::Ok);
        return ProfileLoad::Unreadable;
    }

    // Setting a slider here runs its bindPairs lambda when the value changes. So loading a profile
    // also marks that group for sending and starts its send timer.
    for (const profiles::LoadedEntry &entry : profiles::loadEntries()) {
        // An entry the file lacks reads as empty text.
        const QString text = profile.value(entry.group, entry.key);
        QObject *control = findChild<QObject *>(entry.control);
        switch (entry.target) {
        case profiles::Target::Slider:
            qobject_cast<QSlider *>(control)->setValue(profiles::lineValue(text));
            break;
        case profiles::Target::Switch:
            qobject_cast<SwitchButton *>(control)->setChecked(profiles::lineValue(text) != 0);
            break;
        case profiles::Target::LimitText:
            qobject_cast<QLineEdit *>(control)->setText(text);
            break;
        case profiles::Target::ComboIndex:
            qobject_cast<QComboBox *>(control)->setCurrentIndex(profiles::lineValue(text));
            break;
        }
    }
    return ProfileLoad::Loaded;
}

int Widget::Slot_FilterVersionColtrol(QString Language)
{
    // The language argument plays no part; the same controls are hidden and the same range is set
    // for any language.
    Q_UNUSED(Language)
    // This model has no separate filter settings.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->LB_filterDamping, ui->LB_filterFrequency,
                                                       ui->SliderFlterDamping, ui->SliderFlterFrequency,
                                                       ui->LineFlterFrequency, ui->lineFlterDamping,
                                                       ui->labelGamesJump_8, ui->labelGamesJump_7})
        w->setVisible(false);
    // A slider value above 1600 is clamped here, which emits valueChanged and so moves the gauge
    // and its range as well.
    ui->SliderStreeingAngle->setRange(0, 1600);
    ui->lineStreeingAngle->setPlaceholderText(QStringLiteral("0~1600"));
    // The range is changed on the existing validator; it is then set on the edit once more.
    m_angleValidator->setRange(0, 1600);
    ui->lineStreeingAngle->setValidator(m_angleValidator);
    return 0;
}
