// Profile commands: the profile folder and default profile, the list of
// profiles, loading the selected one, Save and Save As.
#include "tuner/profiles/filereplace.h"
#include "tuner/profiles/inifile.h"
#include "tuner/profiles/profileentries.h"
#include "tuner/profiles/profilefolder.h"
#include "tuner/profiles/profilelist.h"
#include "tuner/profiles/txtfile.h"
#include "protocol/commandframes.h"
#include "tuner/window/widget.h"
#include "ui_widget.h"

#include "quc/switchbutton.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

namespace {
constexpr int ProfileListIntervalMs = 3000;
const QString DefaultProfileName = QStringLiteral("data.ini");
} // namespace

int Widget::TxtAndIniFile(QString stDirPath, QString stFileName)
{
    const QString path = stDirPath + QStringLiteral("/") + stFileName;
    if (!QFile::exists(path))
        profilefiles::copyAsWritable(QStringLiteral("://") + stFileName, path);
    return 0;
}

void Widget::setUpProfiles()
{
    txtFile = new TxtFile(this);
    iniFile = new IniFile(this);
    const QString folder = profiles::profileFolder();
    txtFile->JudgmentFile(folder, QStringLiteral("Null"));
    TxtAndIniFile(folder, DefaultProfileName);
}

QString Widget::defaultProfilePath() const
{
    return profiles::profileFolder() + QStringLiteral("/") + DefaultProfileName;
}

void Widget::Slot_ReadFileCombined()
{
    // Filled before it is connected: start-up loads no profile into the
    // controls, the device's own values come instead.
    Slit_InitcbReadFile();
    connect(ui->CB_ReadFile, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Widget::Slot_CB_ReadFile, Qt::UniqueConnection);
}

void Widget::startProfileListTimer()
{
    // The refresh runs for the whole session: it lists the folder only when
    // the folder changed since the last tick.
    auto *watch = new profiles::ProfileFolderWatch(profiles::profileFolder(), this);
    profileListTimer = new QTimer(this);
    profileListTimer->setInterval(ProfileListIntervalMs);
    connect(profileListTimer, &QTimer::timeout, this, [this, watch] {
        if (watch->takeChange())
            Slit_InitcbReadFile();
    });
    profileListTimer->start();
}

void Widget::Slit_InitcbReadFile()
{
    QComboBox *list = ui->CB_ReadFile;
    QStringList listed;
    listed.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        listed << list->itemText(i);
    // Only appended: the user's choice never moves under the pointer.
    for (const QString &name : profiles::profilesToAppend(profiles::profileFolder(), listed))
        list->insertItem(list->count(), QIcon(), name, QVariant());
}

void Widget::Slot_CB_ReadFile()
{
    // A profile that could not be read changed nothing, so nothing is sent.
    if (loadSelectedProfile() != ProfileLoad::Unreadable)
        EightZeroZeroFour();
}

QString Widget::savedEntryText(const profiles::SavedEntry &entry) const
{
    QObject *control = findChild<QObject *>(entry.control);
    switch (entry.source) {
    case profiles::Source::LineEditText:
        return qobject_cast<QLineEdit *>(control)->text();
    case profiles::Source::SliderValue:
        return QString::number(qobject_cast<QSlider *>(control)->value());
    case profiles::Source::AxisSwitch:
        return QString::number(static_cast<int>(axisSwitchStates.at(entry.axis)));
    case profiles::Source::ComboIndex:
        return QString::number(qobject_cast<QComboBox *>(control)->currentIndex());
    }
    return QString();
}

bool Widget::writeProfileEntries(const QString &path, int count, bool saveAs)
{
    QVector<profiles::IniEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const profiles::SavedEntry entry = saveAs ? profiles::saveAsEntry(i) : profiles::saveEntries().at(i);
        entries.append({entry.group, entry.key, savedEntryText(entry)});
    }
    // All entries in one replace of the file: a reader never sees a profile
    // that is half old and half new.
    const bool allWritten = iniFile->WriteIniEntries(path, entries) == 0;
    if (!allWritten) {
        // The settings would otherwise be lost without a word.
        QMessageBox::warning(this, tr("Warning"), tr("The profile could not be written:\n%1").arg(path),
                             QMessageBox::Ok);
    }
    return allWritten;
}

void Widget::on_tbt_savedata_clicked()
{
    writeProfileEntries(currentProfilePath, profiles::saveEntries().size(), false);
    // The device stores the parameters it runs with; they reached it through
    // the bindings already.
    saveRequest = protocol::SaveParametersRequest;
    ReadOrSaveValue();
}

void Widget::on_toolButton_5_clicked()
{
    SaveAsPower();
}

int Widget::SaveAsPower()
{
    const QString folder = profiles::profileFolder();
    const QString name = askSaveFileName(this, tr("Save File"), folder, tr("*.ini"));
    // A cancelled dialog keeps the profile Save writes to.
    if (name.isEmpty())
        return 0;
    currentProfilePath = name;
    if (name == QStringLiteral(".ini"))
        return -1;
    if (!QFile::exists(name))
        QFile::copy(folder + QStringLiteral("/") + DefaultProfileName, name);
    writeProfileEntries(name, profiles::SaveAsEntryCount, true);
    return 0;
}
