// Chinese and English: the texts the language box puts in place, the mode
// boxes across a switch, and the choice kept in the profile.
#include "simbus.h"
#include "tuner/profiles/inifile.h"
#include "tuner/profiles/profilefolder.h"
#include "tuner/window/widget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

// A tuner started with the given language entry in its default profile (a
// profile without the entry for a null text), optionally on a base.
class LanguageFixture
{
public:
    // The profile code is pointed at a fresh temporary folder before the window is built, so the
    // Widget reads this data.ini. A null storedLanguage writes a profile holding only an unrelated
    // section, while an empty but non-null one writes "Languages=" with no value.
    explicit LanguageFixture(const QByteArray &storedLanguage, bool withDevice = false)
    {
        profiles::setApplicationFolder(m_folder.path());
        QDir().mkpath(profileFolder());
        writeFile(QStringLiteral("data.ini"), storedLanguage.isNull()
                                                  ? QByteArray("[MachineSetUp]\nExternalElastic=50\n")
                                                  : "[Language]\nLanguages=" + storedLanguage + "\n");
        if (withDevice)
            device = &bus.add(wheelIdentity());
        start();
        if (device) {
            // Clearing the start-up traffic lets later counts include only the feature reports a
            // test provokes.
            QVERIFY(device->waitForFeatureReports(1, 2000)); // the start-up read request
            device->clearFeatureReports();
        }
    }
    // Also used to rebuild the tuner on the same folder and profiles after window.reset().
    void start() { window = std::make_unique<Widget>(); }

    QString profileFolder() const { return m_folder.path() + QStringLiteral("/ini"); }
    // Every profile lives in the ini subfolder, so a bare file name such as "data.ini" is enough.
    QString profile(const QString &name) const { return profileFolder() + QStringLiteral("/") + name; }
    void writeFile(const QString &name, const QByteArray &content) const
    {
        QFile file(profile(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray readFile(const QString &name) const
    {
        QFile file(profile(name));
        // A missing or unreadable file reads as an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString storedLanguage(const QString &name = QStringLiteral("data.ini")) const
    {
        // The preset "none" is what comes back if ReadIniFile leaves value untouched; no test
        // expects that value.
        QString value = QStringLiteral("none");
        IniFile().ReadIniFile(profile(name), QStringLiteral("Language"), QStringLiteral("Languages"), value);
        return value;
    }

    QString text(const char *control) const
    {
        // Only labels and buttons are read. Any other type, or a name not found, gives a marker
        // that matches no expected text.
        QObject *object = window->findChild<QObject *>(QString::fromLatin1(control));
        if (auto *label = qobject_cast<QLabel *>(object))
            return label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(object))
            return button->text();
        return QStringLiteral("(no such control)");
    }
    QComboBox *box(const char *name) const
    {
        return window->findChild<QComboBox *>(QString::fromLatin1(name));
    }
    QStringList items(const char *name) const
    {
        QStringList list;
        // Items are read in order, so comparing lists also checks their order.
        for (int i = 0; i < box(name)->count(); ++i)
            list << box(name)->itemText(i);
        return list;
    }
    int modeReportsSent() const
    {
        int count = 0;
        for (const sim::Bytes &report : device->featureReports())
            count += report.size() > 1 && report[0] == 0x80 && report[1] == 0x04;
        return count;
    }

private:
    // Declared before bus and window, so it is destroyed last: the window goes first, then the bus
    // with its devices, then the folder.
    QTemporaryDir m_folder;

public:
    SimBus bus;
    sim::SimDevice *device = nullptr;
    std::unique_ptr<Widget> window;
};

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    // The handle count is polled because it may reach zero only after the test body has returned.
    void cleanup() { QTRY_COMPARE(hid::openHandleCount(), std::size_t(0)); }

    void texts_data()
    {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        // Each row is named after its control, so a failing row names the widget at once.
        const auto row = [](const char *control, const char *chinese, const char *english) {
            QTest::newRow(control) << QByteArray(control) << QString::fromUtf8(chinese)
                                   << QString::fromUtf8(english);
        };
        row("label_52", "力反馈滤波", "OverallFilter");
        row("toolButton_3", "对中", "Center");
        row("label_17", "方向盘角度", "Angle");
        row("labelJump_8", "游戏力调整", "GAME FORCE");
        row("label_20", "游戏恒力", "ConstantForce");
        row("label_19", "游戏周期力", "PeriodForce");
        row("tbt_readdata", "读取参数", "Upload");
        row("tbt_savedata", "保存参数", "Save");
        row("toolButton_5", "参数另存为", "SaveAs");
        row("tBtn_ReadFile", "读取文件", "ReadFile");
        row("labelJump_4", "机械设置", "MECHANICAL SETTING");
        row("label_18", "力反馈大小", "TotalForce");
        row("label_3", "回盘速度", "WheelSpeed");
        row("label", "机械回中", "WheelSpring");
        row("label_2", "机械阻尼", "WheelDamper");
        row("label_4", "机械摩擦", "WheelFriction");
        row("labelJump_6", "游戏效果", "GAME EFFECT");
        row("label_5", "游戏回中", "GameSpring");
        row("label_6", "游戏阻尼", "GameDamper");
        row("label_7", "游戏惯量", "GameInertia");
        row("label_8", "游戏摩擦", "GameFriction");
        // Page buttons carry three leading line breaks before their caption, and the expected
        // texts keep them.
        for (const char *button : {"ValueSet", "ValueSet_3", "ValueSet_2"})
            row(button, "\n\n\n参数设置", "\n\n\nSetting");
        for (const char *button : {"toolButton_4", "toolButton_9", "toolButton_7"})
            row(button, "\n\n\n外设校准", "\n\n\nCalibration");
        for (const char *button : {"toolButton_6", "toolButton_10", "toolButton_8"})
            row(button, "\n\n\n电机设置", "\n\n\nSetting");
        row("LB_filterDamping", "滤波阻尼", "Filter Damping");
        row("LB_filterFrequency", "滤波频率", "Filter Frequency");
        for (const char *caption : {"label_37", "label_40", "label_44", "label_45", "label_43", "label_55"})
            row(caption, "方向", "Dir");
        for (const char *caption : {"label_38", "label_41", "label_92", "label_91", "label_97", "label_93"})
            row(caption, "下限", "Down");
        for (const char *caption : {"label_39", "label_42", "label_95", "label_98", "label_94", "label_96"})
            row(caption, "上限", "Up");
        row("labelJump_12", "系统状态", "SYSTEM STATE");
        row("labelJump_11", "软件信息", "SOFTWARE MESSAGR");
        row("label_12", "正常", "Normal");
        row("label_23", "系统过流", "OverCur");
        row("label_24", "硬件错误", "TestCur");
        row("label_26", "系统读取", "ROMErr");
        row("label_25", "系统过压", "OverVol");
        row("label_27", "角度超限", "OutOfAng");
        row("label_29", "系统缺项", "LosingPhase");
        row("label_30", "系统超速", "OverSpeed");
        row("label_31", "未找零点", "AssErr");
        row("label_9", "游戏版本", "GameVersion");
        row("lb_software", "软件版本号", "SoftwareVersion");
        row("label_10", "公司名称", "Company");
        row("label_11", "联系方式", "Contact");
        row("label_32", "供电电压", "Voltage");
        row("label_35", "电机响应速度", "Motor Speed");
        row("label_36", "游戏模式", "Game Model");
        row("label_46", "中英文切换", "Language");
        row("label_15", "Korvane 运动科技有限公司", "Korvane Motion Technology Co., Ltd.");
    }
    void texts()
    {
        QFETCH(QByteArray, control);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        // Stored "0" starts with the form's built texts. Switching to 1 and then back to 0 forces
        // both columns of the table to be applied.
        LanguageFixture f("0");
        f.box("comboBox")->setCurrentIndex(1);
        QCOMPARE(f.text(control.constData()), english);
        f.box("comboBox")->setCurrentIndex(0);
        QCOMPARE(f.text(control.constData()), chinese);
    }

    void modeBoxItems()
    {
        LanguageFixture f("0");
        f.box("comboBox")->setCurrentIndex(1);
        // The lists sit in parentheses so that their commas do not split the macro's arguments.
        QCOMPARE(f.items("colorComboBox"),
                 (QStringList{"Super Soft", "Soft", "Normal", "Hard", "Super Hard"}));
        QCOMPARE(f.items("colorComboBox_2"), (QStringList{"RacingMode", "F1Mode"}));
        f.box("comboBox")->setCurrentIndex(0);
        QCOMPARE(f.items("colorComboBox"), (QStringList{"超柔", "柔性", "正常", "快速", "超快"}));
        QCOMPARE(f.items("colorComboBox_2"), (QStringList{"赛车模式", "F1模式"}));
        QCOMPARE(f.items("comboBox"), (QStringList{"中文(Chinese)", "英文(English)"}));
    }

    // Texts the table leaves alone stay as built in either language.
    void otherTextsStay()
    {
        LanguageFixture f("0");
        // Includes the voltage label, the first and last button lamps, and a jump label outside
        // the table.
        const char *kept[] = {"label_57", "label_13", "label_16",
                              "label_33", "label_34", "lb_softwareVersion",
                              "label_21", "label_22", "label_28",
                              "led_1",    "led_112",  "labelJump_2"};
        QStringList before;
        for (const char *control : kept)
            before << f.text(control);
        // The line edit's placeholder is checked separately because text() only reads labels and
        // buttons.
        const QString placeholder = f.window->findChild<QLineEdit *>("lineJump")->placeholderText();
        f.box("comboBox")->setCurrentIndex(1);
        f.box("comboBox")->setCurrentIndex(0);
        QStringList after;
        for (const char *control : kept)
            after << f.text(control);
        QCOMPARE(after, before);
        QCOMPARE(f.window->findChild<QLineEdit *>("lineJump")->placeholderText(), placeholder);
    }

    void switchKeepsModeSelectionAndSendsNothing()
    {
        LanguageFixture f("0", true);
        // With the guard set, each of the two mode changes below sends one report, which the count
        // of 2 confirms.
        f.window->languageGuard = true; // as after the base's mode report
        f.box("colorComboBox")->setCurrentIndex(3);
        f.box("colorComboBox_2")->setCurrentIndex(1);
        QCOMPARE(f.modeReportsSent(), 2);
        f.device->clearFeatureReports();

        // Switching languages refills the mode boxes. Their selections must survive, and refilling
        // must not count as a user change.
        f.box("comboBox")->setCurrentIndex(1);
        QCOMPARE(f.box("colorComboBox")->currentText(), QStringLiteral("Hard"));
        f.box("comboBox")->setCurrentIndex(0);
        QCOMPARE(f.box("colorComboBox")->currentIndex(), 3);
        QCOMPARE(f.box("colorComboBox_2")->currentIndex(), 1);
        QCOMPARE(f.box("colorComboBox_2")->currentText(), QStringLiteral("F1模式"));
        // The short wait lets any queued or timer-driven send happen before the test asserts that
        // none was made.
        QTest::qWait(50);
        QCOMPARE(f.modeReportsSent(), 0);

        // A real user change after the switches must still send exactly one report.
        f.box("colorComboBox")->setCurrentIndex(1);
        QCOMPARE(f.modeReportsSent(), 1);
        QCOMPARE(f.device->featureReports().size(), std::size_t(1));
        // The first 11 bytes of that one report are compared as spaced hex, so a mismatch shows
        // which byte differs.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(f.device->featureReports()[0].data()), 11)
                     .toHex(' '),
                 QByteArray("80 04 01 00 01 00 00 00 00 00 00"));
    }

    void choiceIsKeptInTheProfile()
    {
        LanguageFixture f("0");
        f.box("comboBox")->setCurrentIndex(1);
        QCOMPARE(f.storedLanguage(), QStringLiteral("1"));
        // One entry, spelt as the file had it.
        QVERIFY(f.readFile(QStringLiteral("data.ini")).contains("Languages=1"));
        // contains is case-sensitive, so this catches a second key spelt with a capital S.
        QVERIFY(!f.readFile(QStringLiteral("data.ini")).contains("LanguageS"));

        // Rebuilding the window on the same folder checks that the stored choice is read back at
        // start-up.
        f.window.reset();
        f.start();
        QCOMPARE(f.box("comboBox")->currentIndex(), 1);
        QCOMPARE(f.text("label_52"), QStringLiteral("OverallFilter"));
        QVERIFY(f.window->languageGuard);
    }

    void startUp_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("builtTexts");
        // Only "1" starts in English. Unreadable, empty and missing entries all act like "0" and
        // keep the form's built texts.
        QTest::newRow("0: built texts") << QByteArray("0") << 0 << true;
        QTest::newRow("1: English") << QByteArray("1") << 1 << false;
        QTest::newRow("unreadable: as 0") << QByteArray("abc") << 0 << true;
        QTest::newRow("empty: as 0") << QByteArray("") << 0 << true;
        // A default QByteArray is null, so the fixture writes no Language entry; the "" in the row
        // above is empty but not null.
        QTest::newRow("no entry: as 0") << QByteArray() << 0 << true;
    }
    void startUp()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, index);
        QFETCH(bool, builtTexts);
        LanguageFixture f(stored);
        QCOMPARE(f.box("comboBox")->currentIndex(), index);
        // Built: the form's formatted text, which differs from the table's
        // plain "系统读取".
        QCOMPARE(f.text("label_26").contains(QStringLiteral("参数读取")), builtTexts);
        // Together the two checks tell the built texts, the English table and the Chinese table
        // apart.
        QCOMPARE(f.text("label_26") == QStringLiteral("ROMErr"), !builtTexts);
        // The guard is set exactly when start-up applied the English table.
        QCOMPARE(f.window->languageGuard, !builtTexts);
    }

    void loadingAProfileSwitches()
    {
        LanguageFixture f("1");
        QCOMPARE(f.text("label_17"), QStringLiteral("Angle"));
        // The second profile goes into the same ini folder, so the refreshed file list picks it
        // up.
        f.writeFile(QStringLiteral("chinese.ini"), "[Language]\nLanguages=0\n");
        f.window->Slot_ReadFileCombined();
        auto *list = f.box("CB_ReadFile");
        QVERIFY(list->findText(QStringLiteral("chinese.ini")) >= 0);
        // Selecting the entry and then calling InitSliderValue loads that profile, as the user
        // would.
        list->setCurrentIndex(list->findText(QStringLiteral("chinese.ini")));
        f.window->InitSliderValue();
        QCOMPARE(f.box("comboBox")->currentIndex(), 0);
        QCOMPARE(f.text("label_17"), QStringLiteral("方向盘角度"));
        // Loading must leave chinese.ini holding 0, not overwrite it with the previous choice.
        QCOMPARE(f.storedLanguage(QStringLiteral("chinese.ini")), QStringLiteral("0"));
    }

    void otherIndexChangesNoTextButIsStored()
    {
        LanguageFixture f("1");
        const QString before = f.text("label_17");
        // -1 and 2 fall outside the two languages: the texts and mode items stay, yet the number
        // is still stored and the guard is set.
        f.window->SetWidgetLanguage(-1);
        QCOMPARE(f.text("label_17"), before);
        QCOMPARE(f.items("colorComboBox").first(), QStringLiteral("Super Soft"));
        QCOMPARE(f.storedLanguage(), QStringLiteral("-1"));
        QVERIFY(f.window->languageGuard);
        f.window->SetWidgetLanguage(2);
        QCOMPARE(f.text("label_17"), before);
        QCOMPARE(f.storedLanguage(), QStringLiteral("2"));
    }

    void missingProfileIsNotCreated()
    {
        LanguageFixture f("0");
        const QByteArray defaultProfile = f.readFile(QStringLiteral("data.ini"));
        const QStringList filesBefore = QDir(f.profileFolder()).entryList(QDir::Files);
        // With currentProfilePath naming a file that does not exist, the switch must neither
        // create that file nor fall back to writing data.ini.
        f.window->currentProfilePath = f.profile(QStringLiteral("gone.ini"));
        f.box("comboBox")->setCurrentIndex(1);
        QCOMPARE(f.text("label_17"), QStringLiteral("Angle")); // the texts change all the same
        QVERIFY(!QFile::exists(f.profile(QStringLiteral("gone.ini"))));
        QCOMPARE(QDir(f.profileFolder()).entryList(QDir::Files), filesBefore);
        QCOMPARE(f.readFile(QStringLiteral("data.ini")), defaultProfile);
    }

    void activationSwitchesToo()
    {
        LanguageFixture f("0");
        // Calling the activated slot directly must switch the texts and store the choice just as a
        // change of index does.
        f.window->on_comboBox_activated(1);
        QCOMPARE(f.text("toolButton_3"), QStringLiteral("Center"));
        QCOMPARE(f.storedLanguage(), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
