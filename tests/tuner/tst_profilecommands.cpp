// Profiles: the folder on first start, the growing list, loading, Save and
// Save As, and files that are damaged or cannot be written.
#include "filesizelimit.h"
#include "messageboxwatcher.h"
#include "unprivileged.h"
#include "windowfixture.h"

#include "quc/switchbutton.h"
#include "tuner/profiles/profileentries.h"

#include <QComboBox>
#include <QSet>
#include <QSettings>

#include <atomic>
#include <mutex>
#include <thread>

using namespace testsupport;

namespace {

// Collects every entry text in order, so the tests compare the whole list, order included.
QStringList items(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Selects a profile by name, as the user does in the list.
void select(WindowFixture &f, const QString &name)
{
    auto *list = f.child<QComboBox>("CB_ReadFile");
    // Refreshing first makes a file written just before findable. Setting the index is what makes
    // the window load it; a name that is absent gives index -1.
    f.window->Slit_InitcbReadFile();
    list->setCurrentIndex(list->findText(name));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of a profile that are not entries Save writes, line ends kept.
QList<QByteArray> linesSaveLeaves(const QByteArray &profile)
{
    // Keys are gathered in lower case and without their groups. A line is therefore dropped if its
    // key matches any saved entry, in any group and any case.
    QSet<QByteArray> savedKeys;
    for (const profiles::SavedEntry &entry : profiles::saveEntries())
        savedKeys.insert(entry.key.toLower().toUtf8());
    QList<QByteArray> kept;
    for (int start = 0; start < profile.size();) {
        const int newline = profile.indexOf('\n', start);
        // When no newline follows, the line runs to the end of the data. Each line keeps its
        // "\r\n", so a CR LF profile compares byte for byte.
        const int end = newline < 0 ? profile.size() : newline + 1;
        const QByteArray line = profile.mid(start, end - start);
        start = end;
        const int equals = line.indexOf('=');
        // The key is the text before the first '='. For "Car = \"911, GT3\"\r\n" that is "Car ",
        // which trimmed and lowered gives "car". Lines with no '=' at all, such as notes and group
        // headers, are always kept.
        if (equals < 0 || !savedKeys.contains(line.left(equals).trimmed().toLower()))
            kept << line;
    }
    return kept;
}

// A profile as a person keeps it: notes, entries of their own, text in
// several scripts, CR LF line ends.
const QByteArray KeptProfile("; Mein Lenkrad \xe2\x80\x93 GT3\r\n"
                             "[MachineSetUp]\r\n"
                             "# stiffer for the rally stages\r\n"
                             "ForceFeedback=-40\r\n"
                             "ExternalElastic=26 ; stock\r\n"
                             "\r\n"
                             "[Notes]\r\n"
                             "Track=N\xc3\xbcrburgring \xe5\x8c\x97\xe4\xba\xac\r\n"
                             "Car = \"911, GT3\"\r\n"
                             "this line has no equals sign\r\n"
                             "\r\n"
                             "[StreeingAngle]\r\n"
                             "SliderStreeingAngle=540\r\n");

} // namespace

class TestProfileCommands : public QObject
{
    Q_OBJECT

private slots:
    void firstStartCreatesFolderAndDefault();
    void loading_data();
    void loading();
    void loadingEqualValueChangesNothing();
    void loadReachesTheBase();
    void emptySelectionAndMissingFile();
    void damagedProfilesLoadWithDefaults_data();
    void damagedProfilesLoadWithDefaults();
    void listOnlyAppends();
    void saveWritesEveryEntryThenAsksBaseToStore();
    void saveAsNewFileKeepsFolderDefaults();
    void saveAsCancelledOrRejected_data();
    void saveAsCancelledOrRejected();
    void unwritableProfileWarns();
    void saveChangesOnlyItsEntries();
    void profileNeverSeenHalfWritten();
    void failedSaveKeepsOldFile();
    void unreadableProfileChangesAndSendsNothing_data();
    void unreadableProfileChangesAndSendsNothing();
    void nameAndFolderTakenExactly();
};

void TestProfileCommands::firstStartCreatesFolderAndDefault()
{
    WindowFixture f(false);
    const QString defaultProfile = f.profilePath(QStringLiteral("data.ini"));
    // Start-up copies the default profile from the resource ":/data.ini" byte for byte and leaves
    // the copy writable, so Save can use it.
    QVERIFY(QFileInfo(defaultProfile).isFile());
    QVERIFY(QFileInfo(defaultProfile).isWritable());
    QCOMPARE(readAll(defaultProfile), readAll(QStringLiteral(":/data.ini")));
    QCOMPARE(items(f.child<QComboBox>("CB_ReadFile")), QStringList{"data.ini"});
    QCOMPARE(f.window->currentProfilePath, defaultProfile);
    // A 3000 ms timer keeps refreshing the profile list, which listOnlyAppends depends on.
    QVERIFY(f.window->profileListTimer->isActive());
    QCOMPARE(f.window->profileListTimer->interval(), 3000);
    // Start-up loads no profile into the controls.
    QCOMPARE(f.slider("SliderJump")->value(), 50);
}

void TestProfileCommands::loading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("expected");
    // Each row writes one profile and names one control with the value it must hold after loading.
    // The control's type decides how loading() reads it.
    const QByteArray angle("[StreeingAngle]\nSliderStreeingAngle=");
    // An empty value and "4x" both load as 0, so a value is not read up to its first non-digit.
    QTest::newRow("empty strength") << QByteArray("[MachineSetUp]\nForceFeedback=\n") << "SliderGramFreeBack"
                                    << QVariant(0);
    QTest::newRow("negative strength")
        << QByteArray("[MachineSetUp]\nForceFeedback=-40\n") << "SliderGramFreeBack" << QVariant(-40);
    QTest::newRow("letters") << QByteArray("[MachineSetUp]\nForceFeedback=4x\n") << "SliderGramFreeBack"
                             << QVariant(0);
    // 2000 lies beyond what the angle slider takes, and it ends at 1600.
    QTest::newRow("angle beyond range") << angle + "2000\n"
                                        << "SliderStreeingAngle" << QVariant(1600);
    QTest::newRow("angle") << angle + "540\n"
                           << "lineStreeingAngle" << QVariant("540");
    // Both group and key are matched without regard to case.
    QTest::newRow("key in other case")
        << QByteArray("[gameeffect]\ngamedamping=33\n") << "SliderGamesDamping" << QVariant(33);
    // The limit edits show the stored text, so the leading zero survives.
    QTest::newRow("limit kept as stored")
        << QByteArray("[Yaxis]\nYLow=0100\n") << "lineFriction_2" << QVariant("0100");
    QTest::newRow("switch on") << QByteArray("[RZaxis]\nRZSwitch=1\n") << "switchButton_5" << QVariant(true);
    // A file without an RSaxis group still turns switchButton_6 off and empties lineFriction_13,
    // although loading() set both beforehand.
    QTest::newRow("no RS axis: switch off")
        << QByteArray("[Yaxis]\nYSwitch=0\n") << "switchButton_6" << QVariant(false);
    QTest::newRow("no RS axis: limits empty")
        << QByteArray("[Yaxis]\nYSwitch=0\n") << "lineFriction_13" << QVariant("");
    QTest::newRow("game mode") << QByteArray("[Softward]\ntype=1\nspeed=3\n") << "colorComboBox_2"
                               << QVariant(1);
    // Only type is taken from Softward. colorComboBox stays at index 0 although the file holds
    // speed=3.
    QTest::newRow("motor speed is not loaded")
        << QByteArray("[Softward]\ntype=1\nspeed=3\n") << "colorComboBox" << QVariant(0);
}

void TestProfileCommands::loading()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, control);
    QFETCH(QVariant, expected);
    WindowFixture f(false);
    // Start from values a load has to change.
    f.slider("SliderGramFreeBack")->setValue(17);
    f.edit("lineFriction_13")->setText(QStringLiteral("123"));
    f.child<SwitchButton>("switchButton_6")->setChecked(true);
    // These starting values differ from every expected result, so each row proves the load
    // overwrote its control.
    f.writeProfile(QStringLiteral("test.ini"), content);

    select(f, QStringLiteral("test.ini"));
    QCOMPARE(f.window->currentProfilePath, f.profilePath(QStringLiteral("test.ini")));
    // The control is looked up by name and read according to its type; anything that is not a
    // slider, edit or switch is read as a combo box's current index.
    QObject *object = f.window->findChild<QObject *>(control);
    QVERIFY(object);
    if (auto *slider = qobject_cast<QSlider *>(object))
        QCOMPARE(QVariant(slider->value()), expected);
    else if (auto *edit = qobject_cast<QLineEdit *>(object))
        QCOMPARE(QVariant(edit->text()), expected);
    else if (auto *sw = qobject_cast<SwitchButton *>(object))
        QCOMPARE(QVariant(sw->property("checked").toBool()), expected);
    else
        QCOMPARE(QVariant(qobject_cast<QComboBox *>(object)->currentIndex()), expected);
}

void TestProfileCommands::loadingEqualValueChangesNothing()
{
    WindowFixture f(false);
    // ExternalElastic=50 matches what SliderJump already holds.
    f.writeProfile(QStringLiteral("same.ini"), "[MachineSetUp]\nExternalElastic=50\n");
    f.slider("SliderJump")->setValue(50); // already there: no signal
    // The timer is stopped and the flag cleared after each batch of slider moves, so only the load
    // itself could queue a send afterwards.
    f.window->machineSendTimer->stop();
    f.window->machineSendPending = 0;
    f.slider("SliderGramFreeBack")->setValue(0);
    f.slider("SliderDamping")->setValue(0);
    f.slider("SliderInertia")->setValue(0);
    f.slider("SliderFriction")->setValue(0);
    f.slider("SliderStreeingAngle")->setValue(0);
    f.window->machineSendTimer->stop();
    f.window->machineSendPending = 0;

    select(f, QStringLiteral("same.ini"));
    QCOMPARE(f.slider("SliderJump")->value(), 50);
    // A loaded value equal to the slider's current one moves nothing, so no send is queued and the
    // timer stays off.
    QCOMPARE(f.window->machineSendPending, quint8(0));
    QVERIFY(!f.window->machineSendTimer->isActive());
}

void TestProfileCommands::loadReachesTheBase()
{
    WindowFixture f(true);
    f.writeProfile(
        QStringLiteral("race.ini"),
        "[MachineSetUp]\nForceFeedback=-40\nExternalElastic=26\n[StreeingAngle]\nSliderStreeingAngle=1080\n");
    select(f, QStringLiteral("race.ini"));
    // The mode boxes go at once; the sliders after the pause.
    QCOMPARE(f.device->featureReports().size(), std::size_t(1));
    QCOMPARE(int(f.device->featureReports()[0][1]), 4);
    QTRY_COMPARE(f.device->featureReports().size(), std::size_t(3)); // machine and game groups
    // The two timed groups may arrive in either order, so the machine frame is picked by byte 1
    // being 1 before its first eight bytes are compared.
    const sim::Bytes machine =
        f.device->featureReports()[1][1] == 1 ? f.device->featureReports()[1] : f.device->featureReports()[2];
    QCOMPARE(frameBytes(machine).left(8).toHex(' '), QByteArray::fromHex("8001 3804 00 d8 00 1a").toHex(' '));
}

void TestProfileCommands::emptySelectionAndMissingFile()
{
    WindowFixture f(false);
    MessageBoxWatcher boxes(QMessageBox::Ok);
    auto *list = f.child<QComboBox>("CB_ReadFile");

    list->setCurrentIndex(-1); // a selection of nothing tries to load too
    // InitSliderValue called directly with nothing selected returns -1. The selection and this
    // call each show the same warning, hence two boxes.
    QCOMPARE(f.window->InitSliderValue(), -1);
    QCOMPARE(boxes.seen.size(), 2);
    for (const MessageBoxWatcher::Seen &box : qAsConst(boxes.seen)) {
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.text, QStringLiteral("File is NUll"));
    }

    f.writeProfile(QStringLiteral("gone.ini"), "[MachineSetUp]\nExternalElastic=99\n");
    f.window->Slit_InitcbReadFile();
    // The file is listed while it exists and removed before it is picked, so the load finds it
    // missing.
    QFile::remove(f.profilePath(QStringLiteral("gone.ini")));
    list->setCurrentIndex(list->findText(QStringLiteral("gone.ini")));
    QCOMPARE(boxes.seen.size(), 3);
    QCOMPARE(boxes.seen[2].title, QStringLiteral("information"));
    QCOMPARE(boxes.seen[2].text, QStringLiteral("File Not Exists"));
    // The load gives up with an "information" box: SliderJump keeps 50, yet currentProfilePath
    // already names gone.ini.
    QCOMPARE(f.slider("SliderJump")->value(), 50);
    QCOMPARE(f.window->currentProfilePath, f.profilePath(QStringLiteral("gone.ini")));
}

void TestProfileCommands::damagedProfilesLoadWithDefaults_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("spring");
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 37 + 11) % 256);
    QTest::newRow("binary garbage") << garbage << 0;
    // A two-million-character line after the entry must not stop the entry loading as 7.
    QTest::newRow("very long line") << QByteArray("[MachineSetUp]\nExternalElastic=7\nX=")
                                           + QByteArray(2000000, 'x')
                                    << 7;
    // With MachineSetUp given twice, the entry in the first copy still loads as 7.
    QTest::newRow("duplicate groups")
        << QByteArray("[MachineSetUp]\nExternalElastic=7\n[GameEffect]\n[MachineSetUp]\nOuterDamping=3\n")
        << 7;
    // The last entry, after CR LF line ends and with no final newline, still loads as 8.
    QTest::newRow("no final newline") << QByteArray("[MachineSetUp]\r\nExternalElastic=8") << 8;
    QTest::newRow("empty file") << QByteArray() << 0;
}

void TestProfileCommands::damagedProfilesLoadWithDefaults()
{
    QFETCH(QByteArray, content);
    QFETCH(int, spring);
    WindowFixture f(false);
    f.writeProfile(QStringLiteral("damaged.ini"), content);
    select(f, QStringLiteral("damaged.ini"));
    // Entries missing from the file load as 0 on the sliders and as empty text in the limit edits.
    QCOMPARE(f.slider("SliderJump")->value(), spring);
    QCOMPARE(f.slider("SliderGamesJump")->value(), 0);
    QCOMPARE(f.edit("lineFriction_2")->text(), QString());
}

void TestProfileCommands::listOnlyAppends()
{
    WindowFixture f(false);
    auto *list = f.child<QComboBox>("CB_ReadFile");
    f.writeProfile(QStringLiteral("b.ini"), "");
    f.writeProfile(QStringLiteral("A.ini"), "");
    f.writeProfile(QStringLiteral("notes.txt"), "");
    // Only regular files ending in ".ini" join the list; notes.txt and the folder named folder.ini
    // do not.
    QVERIFY(QDir(f.profileFolder()).mkdir(QStringLiteral("folder.ini")));
    f.window->Slit_InitcbReadFile();
    // The default comes first, then the new files in the order the refresh finds them, here A.ini
    // before b.ini.
    QCOMPARE(items(list), (QStringList{"data.ini", "A.ini", "b.ini"}));
    QCOMPARE(list->currentText(), QStringLiteral("data.ini"));

    f.writeProfile(QStringLiteral("0.ini"), ""); // sorts first, still goes last
    // Removing b.ini leaves its entry in place, because the list only grows.
    QFile::remove(f.profilePath(QStringLiteral("b.ini")));
    // The 5000 ms timeout allows for one 3000 ms refresh by the timer, with no manual refresh. The
    // selection stays on data.ini throughout.
    QTRY_COMPARE_WITH_TIMEOUT(items(list), (QStringList{"data.ini", "A.ini", "b.ini", "0.ini"}), 5000);
    QCOMPARE(list->currentText(), QStringLiteral("data.ini"));
}

void TestProfileCommands::saveWritesEveryEntryThenAsksBaseToStore()
{
    WindowFixture f(true);
    f.edit("lineGramFreeBack")->setText(QStringLiteral("-40"));
    f.edit("lineJump")->setText(QStringLiteral("61"));
    f.edit("lineGamesSinOne")->setText(QStringLiteral("150"));
    f.slider("SliderStreeingAngle")->setValue(1080);
    f.edit("lineFriction_4")->setText(QStringLiteral("0100"));
    f.edit("lineFriction_13")->setText(QStringLiteral("4000"));
    f.child<SwitchButton>("switchButton_6")->setChecked(true);
    f.child<QComboBox>("colorComboBox")->setCurrentIndex(3);
    f.child<QComboBox>("comboBox")->setCurrentIndex(0);
    // Clearing after the controls are set means only the reports caused by Save are checked.
    f.device->clearFeatureReports();

    f.window->on_tbt_savedata_clicked();
    // Save writes to data.ini because that is the current profile after start-up.
    QSettings saved(f.profilePath(QStringLiteral("data.ini")), QSettings::IniFormat);
    const QList<QPair<QString, QString>> expected = {
        {"MachineSetUp/ForceFeedback", "-40"},
        {"MachineSetUp/ExternalElastic", "61"},
        {"GameIsForce/GameSinOne", "150"},
        {"GameIsForce/GameSinTwo", ""},
        {"StreeingAngle/SliderStreeingAngle", "1080"},
        {"Zaxis/ZLow", "0100"},
        {"RSaxis/RSHight", "4000"},
        {"RSaxis/RSSwitch", "1"},
        {"Yaxis/YSwitch", "0"},
        {"Softward/speed", "3"},
        {"Softward/type", "0"},
        {"Language/Languages", "0"},
    };
    // Each pair is a group/key and its text as QSettings reads it back. An edit left empty is
    // stored as empty text, and a switch or combo box as a number.
    for (const auto &entry : expected)
        QCOMPARE(saved.value(entry.first).toString(), entry.second);
    // After Save, data.ini holds exactly 36 keys.
    QCOMPARE(saved.allKeys().size(), 36);

    // The save request goes last, so the base stores what it runs with.
    const std::vector<sim::Bytes> sent = f.device->featureReports();
    QVERIFY(!sent.empty());
    QCOMPARE(frameBytes(sent.back()).toHex(), QByteArray("8003002400000000000000"));
}

void TestProfileCommands::saveAsNewFileKeepsFolderDefaults()
{
    WindowFixture f(false);
    {
        QSettings folderDefault(f.profilePath(QStringLiteral("data.ini")), QSettings::IniFormat);
        folderDefault.setValue(QStringLiteral("Language/Languages"), QStringLiteral("0"));
        // The block ends folderDefault, so QSettings writes these values to disk before Save As
        // reads the folder's default.
        folderDefault.setValue(QStringLiteral("RSaxis/RSLow"), QStringLiteral("77"));
    }
    f.child<QComboBox>("comboBox")->setCurrentIndex(1);
    // comboBox at 1 and lineFriction_12 at 5 differ from the default's Language 0 and RSLow 77, so
    // each saved value shows where it came from.
    f.edit("lineFriction_12")->setText(QStringLiteral("5"));
    f.edit("lineStreeingAngle")->setText(QStringLiteral("720"));
    f.edit("lineDamping")->setText(QStringLiteral("44"));
    const QString target = f.profilePath(QStringLiteral("x.ini"));
    QStringList asked;
    // The hook takes the place of the file dialog. It records the caption, folder and filter it is
    // asked with and answers with x.ini.
    f.window->askSaveFileName = [&](QWidget *, const QString &caption, const QString &dir,
                                    const QString &filter) {
        asked = QStringList{caption, dir, filter};
        return target;
    };
    QCOMPARE(f.window->SaveAsPower(), 0);
    QCOMPARE(asked, (QStringList{"Save File", f.profileFolder(), "*.ini"}));
    QCOMPARE(f.window->currentProfilePath, target);
    {
        QSettings saved(target, QSettings::IniFormat);
        QCOMPARE(saved.value(QStringLiteral("MachineSetUp/OuterDamping")).toString(), QStringLiteral("44"));
        QCOMPARE(saved.value(QStringLiteral("StreeingAngle/SliderStreeingAngle")).toString(),
                 QStringLiteral("720"));
        // The new file gets the edited parameters, while Language and RSLow come from the folder's
        // data.ini, not from the controls.
        QCOMPARE(saved.value(QStringLiteral("Language/Languages")).toString(), QStringLiteral("0"));
        QCOMPARE(saved.value(QStringLiteral("RSaxis/RSLow")).toString(), QStringLiteral("77"));
    }
    // The new file joins the list at the end on the next refresh.
    f.window->Slit_InitcbReadFile();
    QCOMPARE(items(f.child<QComboBox>("CB_ReadFile")).last(), QStringLiteral("x.ini"));

    // A Save after it writes the same file, language and RS axis included.
    f.window->on_tbt_savedata_clicked();
    QSettings saved(target, QSettings::IniFormat);
    // A plain Save to the same path writes every entry, so comboBox's 1 and lineFriction_12's 5
    // replace the copied defaults.
    QCOMPARE(saved.value(QStringLiteral("Language/Languages")).toString(), QStringLiteral("1"));
    QCOMPARE(saved.value(QStringLiteral("RSaxis/RSLow")).toString(), QStringLiteral("5"));
}

void TestProfileCommands::saveAsCancelledOrRejected_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("pathAfter");
    // An empty answer counts as cancelled and returns 0. An answer that is only ".ini" returns -1
    // and still becomes the current path.
    QTest::newRow("cancelled") << QString() << 0 << QString();
    QTest::newRow("bare extension") << ".ini" << -1 << ".ini";
}

void TestProfileCommands::saveAsCancelledOrRejected()
{
    QFETCH(QString, answer);
    QFETCH(int, result);
    QFETCH(QString, pathAfter);
    WindowFixture f(false);
    const QString before = f.window->currentProfilePath;
    const QByteArray defaultBytes = readAll(before);
    f.window->askSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &) {
        return answer;
    };
    MessageBoxWatcher boxes(QMessageBox::Ok);
    QCOMPARE(f.window->SaveAsPower(), result);
    // A cancelled dialog keeps the profile Save writes to.
    QCOMPARE(f.window->currentProfilePath, pathAfter.isEmpty() ? before : pathAfter);
    // Neither case shows a box or alters the default profile, and no ".ini" file appears in the
    // working directory.
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(readAll(before), defaultBytes);
    QVERIFY(!QFile::exists(QStringLiteral(".ini")));
}

void TestProfileCommands::unwritableProfileWarns()
{
    WindowFixture f(true);
    const QString path = f.profilePath(QStringLiteral("data.ini"));
    // Owner and others may only read, so writing data.ini fails for a user without root.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther));
    const QByteArray before = readAll(path);
    f.edit("lineJump")->setText(QStringLiteral("99"));
    f.device->clearFeatureReports();
    MessageBoxWatcher boxes(QMessageBox::Ok);

    f.window->on_tbt_savedata_clicked();
    QCOMPARE(boxes.seen.size(), 1); // one warning, not one per entry
    QCOMPARE(boxes.seen[0].title, QStringLiteral("Warning"));
    // The one warning names the profile's path, and the file keeps its old bytes.
    QVERIFY(boxes.seen[0].text.contains(path));
    QCOMPARE(readAll(path), before);
    // The base is still asked to store its parameters.
    QCOMPARE(frameBytes(f.device->featureReports().back()).toHex(), QByteArray("8003002400000000000000"));
}

void TestProfileCommands::saveChangesOnlyItsEntries()
{
    WindowFixture f(false);
    f.writeProfile(QStringLiteral("kept.ini"), KeptProfile);
    // Selecting kept.ini makes it the file Save writes back into.
    select(f, QStringLiteral("kept.ini"));
    f.edit("lineJump")->setText(QStringLiteral("61"));

    f.window->on_tbt_savedata_clicked();
    const QByteArray saved = readAll(f.profilePath(QStringLiteral("kept.ini")));
    // Every other line stays; entries the file lacked go into their groups,
    // groups it lacked come after everything else.
    const QList<QByteArray> kept = linesSaveLeaves(KeptProfile);
    const QList<QByteArray> left = linesSaveLeaves(saved);
    // The lines Save does not own must come first, unchanged and in their order. Lines added after
    // them may only be blank lines or group headers.
    QCOMPARE(left.mid(0, kept.size()), kept);
    for (const QByteArray &line : left.mid(kept.size()))
        QVERIFY2(line == "\r\n" || (line.startsWith('[') && line.endsWith("]\r\n")), line.constData());
    // Splitting on '\n' leaves the '\r' on each line, hence the "\r" in the lines searched for.
    const QList<QByteArray> lines = saved.split('\n');
    // The written entry keeps its note; an unchanged one stays as it was.
    QVERIFY(lines.contains("ExternalElastic=61 ; stock\r"));
    QVERIFY(lines.contains("ForceFeedback=-40\r"));
    QVERIFY(lines.contains("SliderStreeingAngle=540\r"));
    // QSettings finds the 36 saved keys plus Track and Car from Notes; the line without '=' is no
    // key.
    QCOMPARE(QSettings(f.profilePath(QStringLiteral("kept.ini")), QSettings::IniFormat).allKeys().size(),
             36 + 2);
}

// A reader that looks at the profile while Save runs sees the file as it
// was before or after a Save, never a mixture.
void TestProfileCommands::profileNeverSeenHalfWritten()
{
    WindowFixture f(false);
    const QString path = f.profilePath(QStringLiteral("data.ini"));
    // whole starts with the file before any Save and gains each version read back after a Save.
    // These are the only contents a reader may see.
    QSet<QByteArray> whole{readAll(path)};
    QSet<QByteArray> seen;
    std::mutex seenLock;
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    // The reader loops until stop is set, retrying whenever the open fails, and records each
    // complete read in seen and reads.
    std::thread reader([&] {
        while (!stop) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            std::lock_guard<std::mutex> lock(seenLock);
            seen.insert(bytes);
            ++reads;
        }
    });
    const char *const edits[] = {"lineGramFreeBack", "lineJump",       "lineDamping",    "lineGamesJump",
                                 "lineGamesSinOne",  "lineFriction_2", "lineFriction_13"};
    // The loop runs at least 40 rounds, and more until the reader has done 100 reads, but stops
    // after round 5001.
    for (int round = 0; round < 40 || reads < 100; ++round) {
        for (const char *edit : edits)
            f.edit(edit)->setText(QString::number(round % 2 ? 10 + round : 90 - round));
        f.window->on_tbt_savedata_clicked();
        whole.insert(readAll(path));
        if (round > 5000)
            break;
    }
    stop = true;
    reader.join();
    QVERIFY(reads > 0);
    // Any contents the reader saw that are not a whole version fail the test and print what was
    // read.
    for (const QByteArray &bytes : qAsConst(seen))
        QVERIFY2(whole.contains(bytes), bytes.constData());
}

void TestProfileCommands::failedSaveKeepsOldFile()
{
    WindowFixture f(true);
    const QString path = f.profilePath(QStringLiteral("data.ini"));
    const QByteArray before = readAll(path);
    f.edit("lineJump")->setText(QStringLiteral("99"));
    f.edit("lineFriction_13")->setText(QStringLiteral("4095"));
    MessageBoxWatcher boxes(QMessageBox::Ok);
    {
        // No room on the disk for the new profile.
        FileSizeLimit diskFull(100);
        // If the limit did not take effect, the Save would succeed and the test would show nothing
        // about a failed write.
        QVERIFY(diskFull.isActive());
        f.window->on_tbt_savedata_clicked();
    }
    // Leaving the block lifts the limit before the file is read back.
    QCOMPARE(readAll(path), before);
    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY(boxes.seen[0].text.contains(path));
    // No file but data.ini, hidden ones included, is left in the folder.
    QCOMPARE(QDir(f.profileFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"data.ini"});
}

void TestProfileCommands::unreadableProfileChangesAndSendsNothing_data()
{
    QTest::addColumn<bool>("folderInItsPlace");
    QTest::newRow("no read permission") << false;
    QTest::newRow("a folder in its place") << true;
}

void TestProfileCommands::unreadableProfileChangesAndSendsNothing()
{
    QFETCH(bool, folderInItsPlace);
    WindowFixture f(true);
    const QString path = f.profilePath(QStringLiteral("locked.ini"));
    f.writeProfile(QStringLiteral("locked.ini"),
                   "[MachineSetUp]\nExternalElastic=99\n[StreeingAngle]\nSliderStreeingAngle=100\n");
    // The file is written and listed before it becomes unreadable, so it can still be picked.
    f.window->Slit_InitcbReadFile();
    if (folderInItsPlace) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
    } else {
        // With only write permission the file exists but cannot be read.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
    f.device->clearFeatureReports();
    MessageBoxWatcher boxes(QMessageBox::Ok);

    auto *list = f.child<QComboBox>("CB_ReadFile");
    list->setCurrentIndex(list->findText(QStringLiteral("locked.ini")));
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].title, QStringLiteral("information"));
    QCOMPARE(boxes.seen[0].text, QStringLiteral("File Cannot Be Read"));
    // The controls keep their start-up values of 50, 900 and 100.
    QCOMPARE(f.slider("SliderJump")->value(), 50);
    QCOMPARE(f.slider("SliderStreeingAngle")->value(), 900);
    QCOMPARE(f.slider("SliderGamesJump")->value(), 100);
    // Nothing went out, and nothing waits to go out.
    QVERIFY(f.device->featureReports().empty());
    QCOMPARE(f.window->machineSendPending, quint8(0));
    QCOMPARE(f.window->gameSendPending, quint8(0));
    QVERIFY(!f.window->machineSendTimer->isActive());
    QVERIFY(!f.window->gameSendTimer->isActive());
}

// A name that begins with a space is that file; a program folder whose path
// holds "%1" is no placeholder.
void TestProfileCommands::nameAndFolderTakenExactly()
{
    // The second argument is the program folder, whose name holds a literal "%1".
    WindowFixture f(false, QStringLiteral("wheel %1 tools"));
    const QString name = QStringLiteral(" race.ini");
    f.writeProfile(name, "[MachineSetUp]\r\nExternalElastic=33\r\n");
    // The leading space is part of the name that is written, listed and selected.
    select(f, name);
    QCOMPARE(f.window->currentProfilePath, f.profilePath(name));
    QCOMPARE(f.slider("SliderJump")->value(), 33);

    f.edit("lineJump")->setText(QStringLiteral("44"));
    f.window->on_tbt_savedata_clicked();
    QCOMPARE(QSettings(f.profilePath(name), QSettings::IniFormat)
                 .value(QStringLiteral("MachineSetUp/ExternalElastic"))
                 .toString(),
             QStringLiteral("44"));
    // Save wrote to " race.ini" itself; no race.ini without the space exists beside it.
    QVERIFY(!QFile::exists(f.profilePath(QStringLiteral("race.ini"))));
}

// Without root, so that a profile closed to the user really is.
WHEELBASE_UNPRIVILEGED_TEST_MAIN(TestProfileCommands)
#include "tst_profilecommands.moc"
