// The tuner's window as built from its form: the objects the rest of the
// program addresses by name, the look of the left bars, start-up state,
// navigation, minimise and close, dragging, the steering-range slots and the
// reset after an unplug.
#include "devicelink/linkstate.h"
#include "gaugearc.h"
#include "quc/gaugesimple.h"
#include "quc/switchbutton.h"
#include "simbus.h"
#include "tuner/profiles/profilefolder.h"
#include "tuner/window/widget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

// Returns the page stack the form names stackedWidget, or null if it is missing; callers
// dereference the result directly.
QStackedWidget *pages(Widget &window)
{
    return window.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
}

// T defaults to QWidget, so child(window, name) gives a plain widget. findChild searches the whole
// tree and returns null when no object with that name has type T.
template <typename T = QWidget>
T *child(Widget &window, const QString &name)
{
    return window.findChild<T *>(name);
}

// Index of the page that holds `widget`, or -1.
int pageOf(Widget &window, QWidget *widget)
{
    // Walks up from the widget until it reaches an ancestor whose parent is the stack; that
    // ancestor is the page. For example, lineJump → layoutWidget5 → page, whose parent is the
    // stack, gives indexOf(page) = 0.
    QStackedWidget *stack = pages(window);
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->parentWidget() == stack)
            return stack->indexOf(w);
    }
    // Reached when no ancestor sits directly in the stack: the widget is outside the stack or is
    // the stack itself.
    return -1;
}

// Parses the caption as HTML and keeps only the visible characters, so a rich-text label compares
// equal to its plain wording.
QString plainText(const QString &text)
{
    return QTextDocumentFragment::fromHtml(text).toPlainText();
}

// button is the button whose state changes; held is the set of buttons down after the event, as in
// Qt's buttons(). So a release passes Qt::NoButton as held and a move passes NoButton as the
// button.
void sendMouse(QWidget *target, QEvent::Type type, QPoint localPos, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    // The global position is derived from the target's own mapping, so the window's drag code sees
    // consistent local and global points without a real cursor.
    QMouseEvent event(type, localPos, target->mapToGlobal(localPos), button, held, Qt::NoModifier);
    // sendEvent delivers synchronously to the target, skipping the window system and any widget
    // that might lie on top of it.
    QApplication::sendEvent(target, &event);
}

// Shows the window at a known place on the screen, ready for mouse tests.
bool showAtKnownPlace(QWidget &window)
{
    // A fixed start lets each drag test read pos() once and compare later positions against it.
    // The window manager may still adjust the position, which is why callers read pos() instead of
    // assuming (100, 80).
    window.move(100, 80);
    window.show();
    // Returns false if the window is not exposed within QTest's timeout; callers wrap it in
    // QVERIFY.
    return QTest::qWaitForWindowExposed(&window);
}

// Compared by exact equality with the style sheet the window sets on its connection lamps, so any
// change in spacing or path spelling fails the check.
const QString GreyLamp = QStringLiteral("image: url(://LedGrayThree.png);");
// The exact style sheet expected on button lamps and status indicators after an unplug. It differs
// from GreyLamp in the image used.
const QString GreyButtonLamp = QStringLiteral("image: url(://LEDGrayG.png);");

} // namespace

// QTest runs each private slot as a test function. initTestCase runs before all of them,
// cleanupTestCase after all of them, and cleanup after every data row of every function.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Polls with QTRY's default timeout until every HID handle is closed. Each test must therefore
    // let its Widget and SimBus go out of scope before it ends, or the next row starts with a
    // failure.
    void cleanup() { QTRY_COMPARE(hid::openHandleCount(), std::size_t(0)); }

    void formObjects_data();
    void formObjects();
    void buttonLamps_data();
    void buttonLamps();
    void sliders_data();
    void sliders();
    void texts_data();
    void texts();
    void comboBoxItems();
    void axisGaugesAndSwitches_data();
    void axisGaugesAndSwitches();
    void steeringGaugeColours();
    void startUpState();
    void chineseCaptionsHaveAFont();

    void navigation_data();
    void navigation();
    void minimise_data();
    void minimise();
    void closeButtonsQuit_data();
    void closeButtonsQuit();
    void dragging_data();
    void dragging();
    void releaseOfAnyButtonEndsDrag();
    void doubleClickStartsNoDrag();

    void steeringRange_data();
    void steeringRange();
    void unplugResetsDisplay();

private:
    // Profiles go to a folder of this test's own.
    QTemporaryDir m_applicationFolder;
    // One window, never touched, for the tests that only read the form.
    std::unique_ptr<SimBus> m_formBus;
    // Built once in initTestCase and shared by all form-reading tests. Tests that click, drag, or
    // change state build their own SimBus and Widget so they cannot disturb it.
    std::unique_ptr<Widget> m_form;
};

void TestWindow::initTestCase()
{
    // QTemporaryDir creates the folder on construction; an invalid one means no place for
    // profiles, so nothing else can run.
    QVERIFY(m_applicationFolder.isValid());
    // Must happen before any Widget is constructed, because the window reads its profile while it
    // is being built.
    profiles::setApplicationFolder(m_applicationFolder.path());
    // Chinese stored: the window keeps the texts it is built with.
    QVERIFY(QDir().mkpath(m_applicationFolder.path() + QStringLiteral("/ini")));
    QFile profile(m_applicationFolder.path() + QStringLiteral("/ini/data.ini"));
    QVERIFY(profile.open(QIODevice::WriteOnly));
    // Languages=0 selects index 0 of the language box; comboBoxItems relies on this value.
    profile.write("[Language]\nLanguages=0\n");
    profile.close();
    // The bus is made before the window, and cleanupTestCase tears them down in the reverse order.
    // The per-test locals `SimBus bus; Widget window;` get the same order from scope rules.
    m_formBus = std::make_unique<SimBus>();
    m_form = std::make_unique<Widget>();
    m_form->show();
    // The shared window is shown so that visibility and exposure-dependent properties match the
    // tests that build their own.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestWindow::cleanupTestCase()
{
    // The window goes first, while the bus it may hold handles on still exists.
    m_form.reset();
    m_formBus.reset();
}

// Every object later work reaches by name: its class, page, parent and, where
// it is placed by hand rather than by a layout, its geometry.
void TestWindow::formObjects_data()
{
    // One row per named object. The optional columns switch checks off: an empty parentName skips
    // the parent comparison, a null geometry skips the geometry comparison, and an invalid
    // fixedSize skips the size check.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("parentName"); // empty: the page itself
    QTest::addColumn<QRect>("geometry");     // null: laid out
    QTest::addColumn<QSize>("fixedSize");    // invalid: not fixed

    // The defaults make a bare row(name, class, page) check only the class and the page.
    auto row = [](const char *name, const char *className, int page, const char *parent = "",
                  QRect geometry = QRect(), QSize fixedSize = QSize()) {
        QTest::newRow(name) << QString::fromLatin1(name) << QByteArray(className) << page
                            << QString::fromLatin1(parent) << geometry << fixedSize;
    };
    // Indexed by page number; these are the parents expected for every object in the repeated
    // frame.
    const char *pageNames[] = {"page", "page_2", "page_3"};

    // The frame every page repeats.
    struct Frame {
        // Names of one page's copy of the frame: the left bar, its three navigation buttons, four
        // lamps, the header, and the minimise and close buttons.
        const char *bar, *nav[3], *lamps[4], *header, *minimise, *close;
        // The bar is 681 high on page 0 and 671 on the other two pages.
        int barHeight;
    };
    const Frame frames[] = {
        {"frame_15",
         {"ValueSet", "toolButton_4", "toolButton_6"},
         {"label_47", "label_50", "label_51", "label_54"},
         "label_53",
         "toolButton_11",
         "toolButton_12",
         681},
        {"frame_53",
         {"ValueSet_3", "toolButton_9", "toolButton_10"},
         {"label_125", "label_59", "label_58", "label_56"},
         "label_126",
         "toolButton_13",
         "toolButton_14",
         671},
        {"frame_17",
         {"ValueSet_2", "toolButton_7", "toolButton_8"},
         {"label_49", "label_60", "label_61", "label_62"},
         "label_57",
         "toolButton",
         "toolButton_2",
         671},
    };
    // The four lamps stack down the left bar at x 15, each 41 by 41.
    const int lampY[] = {346, 412, 481, 543};
    // Each page adds 12 rows (a bar, 3 navigation buttons, 4 lamps, a header, minimise and close),
    // 36 rows in all.
    for (int page = 0; page < 3; ++page) {
        const Frame &f = frames[page];
        row(f.bar, "QFrame", page, pageNames[page], QRect(0, 0, 81, f.barHeight));
        // Navigation buttons are 82 wide and 90 high, at y 0, 90 and 180.
        for (int i = 0; i < 3; ++i)
            row(f.nav[i], "QToolButton", page, pageNames[page], QRect(0, 90 * i, 82, 90));
        for (int i = 0; i < 4; ++i)
            row(f.lamps[i], "QLabel", page, pageNames[page], QRect(15, lampY[i], 41, 41));
        // Only page 0's header also carries a fixed size of 600 by 70; the other headers check
        // geometry alone.
        row(f.header, "QLabel", page, pageNames[page], QRect(120, 10, 600, 70),
            page == 0 ? QSize(600, 70) : QSize());
        row(f.minimise, "QToolButton", page, pageNames[page], QRect(1135, 20, 21, 16));
        row(f.close, "QToolButton", page, pageNames[page], QRect(1160, 20, 21, 16));
    }

    // Parameter setting.
    row("line", "QFrame", 0, "page", QRect(642, 90, 1, 581));
    row("frame", "QFrame", 0, "page", QRect(780, 71, 251, 251));
    row("gaugeArc", "GaugeArc", 0, "frame", QRect(15, 25, 221, 201));
    row("layoutWidget5", "QWidget", 0, "page", QRect(130, 130, 480, 541));
    row("layoutWidget3", "QWidget", 0, "page", QRect(670, 330, 479, 344));
    row("frame_16", "QFrame", 0, "page", QRect(1040, 50, 71, 41));
    // frame_4 is placed by layoutWidget3's layout, so only its parent is checked.
    row("frame_4", "QFrame", 0, "layoutWidget3");
    row("toolButton_3", "QToolButton", 0, "frame_4", QRect(198, 9, 71, 24));
    row("label_17", "QLabel", 0, "frame_4");
    // A fixed size appears as equal minimum and maximum; formObjects checks both.
    row("SliderStreeingAngle", "QSlider", 0, "frame_4", QRect(), QSize(161, 19));
    row("lineStreeingAngle", "QLineEdit", 0, "frame_4", QRect(), QSize(60, 31));
    // Each triple is a slider, its value edit and its caption, all in layoutWidget5: 10 triples,
    // 30 rows.
    const char *mechanical[][3] = {
        {"SliderGramFreeBack", "lineGramFreeBack", "label_18"},
        {"SliderGramFreeBack_Flider", "lineGramFreeBack_Flider", "label_52"},
        {"SliderInertia", "lineInertia", "label_3"},
        {"SliderJump", "lineJump", "label"},
        {"SliderDamping", "lineDamping", "label_2"},
        {"SliderFriction", "lineFriction", "label_4"},
        {"SliderGamesJump", "lineGamesJump", "label_5"},
        {"SliderGamesDamping", "lineGamesDamping", "label_6"},
        {"SliderGamesInertia", "lineGamesInertia", "label_7"},
        {"SliderGamesFriction", "lineGamesFriction", "label_8"},
    };
    // Every mechanical slider is fixed at 161 by 19 and every edit at 60 by 31.
    for (auto &r : mechanical) {
        row(r[0], "QSlider", 0, "layoutWidget5", QRect(), QSize(161, 19));
        row(r[1], "QLineEdit", 0, "layoutWidget5", QRect(), QSize(60, 31));
        row(r[2], "QLabel", 0, "layoutWidget5");
    }
    // The same slider, edit and caption pattern, but inside layoutWidget3.
    const char *gameForce[][3] = {
        {"SliderGamesconstant", "lineGamesconstant", "label_20"},
        {"SliderGamesSinOne", "lineGamesSinOne", "label_19"},
        {"SliderFlterFrequency", "LineFlterFrequency", "LB_filterFrequency"},
        {"SliderFlterDamping", "lineFlterDamping", "LB_filterDamping"},
    };
    for (auto &r : gameForce) {
        row(r[0], "QSlider", 0, "layoutWidget3", QRect(), QSize(161, 19));
        row(r[1], "QLineEdit", 0, "layoutWidget3", QRect(), QSize(60, 31));
        row(r[2], "QLabel", 0, "layoutWidget3");
    }
    for (const char *name : {"labelJump_4", "labelJump_6"})
        row(name, "QLabel", 0, "layoutWidget5");
    row("labelJump_8", "QLabel", 0, "layoutWidget3");
    for (const char *name : {"tbt_readdata", "tbt_savedata", "toolButton_5"})
        row(name, "QToolButton", 0, "layoutWidget3");
    row("CB_ReadFile", "QComboBox", 0, "layoutWidget3");
    // The three extra sine sliders and edits sit in frame_16, which startUpState expects hidden at
    // start.
    for (const char *name : {"SliderGamesSinTwo", "SliderGamesSinThree", "SliderGamesSinFour"})
        row(name, "QSlider", 0, "frame_16");
    for (const char *name : {"lineGamesSinTwo", "lineGamesSinThree", "lineGamesSinFour"})
        row(name, "QLineEdit", 0, "frame_16");
    row("ForceFeedback", "QCheckBox", 0, "frame_16");
    row("tBtn_ReadFile", "QToolButton", 0, "frame_16");
    row("labelJump_2", "QLabel", 0, "frame_16");

    // Peripheral calibration: gauge frame, gauge, control frame, switch, limits, captions.
    struct Axis {
        // One calibration axis: its gauge frame, the gauge inside it, the control frame, and the
        // switch, limit edits and captions laid out under that control frame.
        const char *frame, *gauge, *controls, *switchButton, *lower, *upper, *captions[3];
        QRect frameRect, controlsRect;
        // The gauge's y inside its frame; it is 4 for RX and RY and 5 for the others.
        int gaugeY;
    };
    const Axis axes[] = {
        {"frame_2",
         "progressBar",
         "frame_6",
         "switchButton",
         "lineFriction_2",
         "lineFriction_3",
         {"label_37", "label_38", "label_39"},
         QRect(266, 122, 201, 171),
         QRect(257, 295, 211, 55),
         5},
        {"frame_3",
         "progressBar_2",
         "frame_5",
         "switchButton_2",
         "lineFriction_4",
         "lineFriction_5",
         {"label_40", "label_41", "label_42"},
         QRect(537, 121, 201, 171),
         QRect(529, 295, 211, 55),
         5},
        {"frame_7",
         "progressBar_3",
         "frame_8",
         "switchButton_3",
         "lineFriction_6",
         "lineFriction_7",
         {"label_44", "label_92", "label_95"},
         QRect(807, 122, 201, 171),
         QRect(802, 295, 211, 55),
         5},
        {"frame_9",
         "progressBar_4",
         "frame_10",
         "switchButton_4",
         "lineFriction_8",
         "lineFriction_9",
         {"label_45", "label_91", "label_98"},
         QRect(266, 386, 201, 171),
         QRect(260, 559, 211, 55),
         4},
        {"frame_11",
         "progressBar_5",
         "frame_12",
         "switchButton_5",
         "lineFriction_10",
         "lineFriction_11",
         {"label_43", "label_97", "label_94"},
         QRect(537, 386, 201, 171),
         QRect(529, 559, 211, 55),
         4},
        {"frame_13",
         "progressBar_6",
         "frame_14",
         "switchButton_6",
         "lineFriction_12",
         "lineFriction_13",
         {"label_55", "label_93", "label_96"},
         QRect(808, 386, 201, 171),
         QRect(802, 559, 211, 55),
         5},
    };
    // Each axis adds 9 rows, 54 rows for the six axes. Only the frames and gauges are checked for
    // position; the rest are checked only for class, page and, for the switch and edits, fixed
    // size.
    for (const Axis &a : axes) {
        row(a.frame, "QFrame", 1, "page_2", a.frameRect);
        // The gauge starts at x -14 and is 231 wide, so it reaches past both sides of its 201-wide
        // frame.
        row(a.gauge, "GaugeSimple", 1, a.frame, QRect(-14, a.gaugeY, 231, 191));
        row(a.controls, "QFrame", 1, "page_2", a.controlsRect);
        // The switch, limits and captions sit in the control frame's layout widget.
        row(a.switchButton, "SwitchButton", 1, "", QRect(), QSize(50, 20));
        row(a.lower, "QLineEdit", 1, "", QRect(), QSize(60, 20));
        row(a.upper, "QLineEdit", 1, "", QRect(), QSize(60, 20));
        for (const char *caption : a.captions)
            row(caption, "QLabel", 1);
    }

    // Software information and system status.
    row("line_2", "QFrame", 2, "page_3", QRect(642, 90, 1, 581));
    row("label_48", "QLabel", 2, "page_3", QRect(891, 485, 90, 31));
    row("layoutWidget12", "QWidget", 2, "page_3", QRect(100, 150, 531, 384));
    row("layoutWidget13", "QWidget", 2, "page_3", QRect(659, 148, 518, 231));
    for (const char *name :
         {"labelJump_11", "label_9", "label_16", "lb_software", "lb_softwareVersion", "label_10", "label_15",
          "label_11", "label_13", "label_32", "label_33", "label_34", "label_35", "label_36", "label_46"})
        row(name, "QLabel", 2, "layoutWidget12");
    row("colorComboBox", "ColorComboBox", 2, "layoutWidget12");
    row("colorComboBox_2", "ColorComboBox", 2, "layoutWidget12");
    row("comboBox", "QComboBox", 2, "layoutWidget12");
    row("labelJump_12", "QLabel", 2, "layoutWidget13");
    // Nine status rows, each a frame holding a caption and an indicator label. The imagePilot
    // labels are the ones unplugResetsDisplay greys again.
    const char *status[][3] = {
        {"frame_18", "label_12", "imagePilot1"}, {"frame_19", "label_23", "imagePilot2"},
        {"frame_20", "label_24", "imagePilot3"}, {"frame_21", "label_26", "imagePilot4"},
        {"frame_22", "label_25", "imagePilot5"}, {"frame_23", "label_27", "imagePilot6"},
        {"frame_24", "label_29", "imagePilot7"}, {"frame_25", "label_30", "imagePilot8"},
        {"frame_26", "label_31", "imagePilot9"},
    };
    for (auto &s : status) {
        row(s[0], "QFrame", 2, "layoutWidget13");
        row(s[1], "QLabel", 2, s[0]);
        row(s[2], "QLabel", 2, s[0]);
    }
}

// Every check runs on the shared, never-touched window, so the values are those the window sets
// while it is built.
void TestWindow::formObjects()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, className);
    QFETCH(int, page);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QSize, fixedSize);

    Widget &window = *m_form;
    const QList<QWidget *> found = window.findChildren<QWidget *>(name);
    // Exactly one match is required, so two objects with the same name fail the row as surely as
    // none does.
    QCOMPARE(found.size(), 1);
    QWidget *w = found.first();
    // Exact class name, not inherits(), so a subclass in place of the expected class fails.
    QCOMPARE(QByteArray(w->metaObject()->className()), className);
    // Rows without a parent name still check the page: objects laid out deep in frames are located
    // through the ancestor walk.
    QCOMPARE(pageOf(window, w), page);
    if (!parentName.isEmpty())
        QCOMPARE(w->parentWidget()->objectName(), parentName);
    if (!geometry.isNull())
        QCOMPARE(w->geometry(), geometry);
    if (fixedSize.isValid()) {
        // A fixed size shows as minimum and maximum both equal to it.
        QCOMPARE(w->minimumSize(), fixedSize);
        QCOMPARE(w->maximumSize(), fixedSize);
    }
}

// Buttons 1 … 64 are led_1 … led_8 and led_57 … led_112; each shows its number.
void TestWindow::buttonLamps_data()
{
    // The expected top-left corner of each numbered button lamp is collected in a map keyed by
    // button number. The map's ascending order gives rows named "button 1" to "button 64".
    QTest::addColumn<int>("number");
    QTest::addColumn<QRect>("geometry");

    QMap<int, QPoint> at;
    const int rows[] = {120, 166, 212, 258, 305, 352, 398, 444, 490, 536, 582};
    // Left pair of columns, 11 rows: odd numbers at x 125 and even numbers at x 167, covering 1 to
    // 22.
    for (int i = 0; i < 11; ++i) {
        at[2 * i + 1] = QPoint(125, rows[i]);
        at[2 * i + 2] = QPoint(167, rows[i]);
    }
    const int middleX[] = {223, 266, 308, 350, 390, 431, 474, 516, 558, 600,
                           646, 687, 727, 770, 810, 852, 895, 937, 980, 1020};
    // Buttons 23 to 42 run along y 352 in the middle.
    for (int i = 0; i < 20; ++i)
        at[23 + i] = QPoint(middleX[i], 352);
    // The right pair of columns covers 43 to 64. The pairs at y 305 and 352 are 53/54 and then
    // 51/52, so the order by height is not the order by number there.
    const int rightPairs[][3] = {{120, 43, 44}, {166, 45, 46}, {212, 47, 48}, {258, 49, 50},
                                 {305, 53, 54}, {352, 51, 52}, {398, 55, 56}, {444, 57, 58},
                                 {490, 59, 60}, {536, 61, 62}, {582, 63, 64}};
    for (auto &r : rightPairs) {
        at[r[1]] = QPoint(1078, r[0]);
        at[r[2]] = QPoint(1120, r[0]);
    }
    // 22 + 20 + 22 keys. A duplicated number would overwrite an entry and make this count fall
    // short.
    QCOMPARE(at.size(), 64);
    for (auto it = at.cbegin(); it != at.cend(); ++it) {
        const int number = it.key();
        // Numbers 57 and above map to led_105 onward.
        const QSize size(31, number >= 57 ? 31 : 29); // led_105 … led_112 are square
        QTest::addRow("button %d", number) << number << QRect(it.value(), size);
    }
}

void TestWindow::buttonLamps()
{
    QFETCH(int, number);
    QFETCH(QRect, geometry);

    Widget &window = *m_form;
    // Numbers up to 8 keep their own name; higher numbers are shifted by 48, so 9 → led_57 and 64
    // → led_112.
    const QString name = QStringLiteral("led_%1").arg(number <= 8 ? number : number + 48);
    auto *lamp = child<QLabel>(window, name);
    QVERIFY2(lamp, qPrintable(name));
    QCOMPARE(QByteArray(lamp->metaObject()->className()), QByteArray("QLabel"));
    // Every lamp sits directly on page_2, the calibration page.
    QCOMPARE(lamp->parentWidget()->objectName(), QStringLiteral("page_2"));
    QCOMPARE(lamp->geometry(), geometry);
    QCOMPARE(lamp->text(), QString::number(number));
    QCOMPARE(lamp->alignment(), Qt::AlignCenter);
    // Only a substring of the style sheet is checked, so other rules in it may vary.
    QVERIFY(lamp->styleSheet().contains(QLatin1String("url(:/LEDGrayG.png)")));
}

// The ranges and values the sliders are laid out with, before any profile.
void TestWindow::sliders_data()
{
    // The values are read from the shared window before any profile write or user change.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("pageStep");

    // pageStep defaults to 5; only the steering slider uses 10.
    auto row = [](const char *name, int minimum, int maximum, int value, int pageStep = 5) {
        QTest::newRow(name) << QString::fromLatin1(name) << minimum << maximum << value << pageStep;
    };
    row("SliderGramFreeBack", -100, 100, 1);
    row("SliderGramFreeBack_Flider", 0, 100, 1);
    row("SliderInertia", 0, 100, 10);
    row("SliderJump", 0, 100, 50);
    row("SliderDamping", 0, 100, 30);
    row("SliderFriction", 0, 100, 40);
    row("SliderGamesJump", 0, 200, 100);
    row("SliderGamesDamping", 0, 200, 150);
    row("SliderGamesInertia", 0, 200, 99);
    row("SliderGamesFriction", 0, 200, 189);
    // The form's 1..1600 is widened to 0..1600 while the window is set up.
    row("SliderStreeingAngle", 0, 1600, 900, 10);
    row("SliderGamesconstant", 0, 200, 100);
    row("SliderGamesSinOne", 0, 200, 200);
    row("SliderFlterFrequency", 0, 100, 50);
    row("SliderFlterDamping", 0, 100, 50);
    row("SliderGamesSinTwo", 0, 200, 0);
    row("SliderGamesSinThree", 0, 200, 0);
    row("SliderGamesSinFour", 0, 200, 0);
}

void TestWindow::sliders()
{
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, pageStep);

    Widget &window = *m_form;
    auto *slider = child<QSlider>(window, name);
    QVERIFY(slider);
    // A vertical slider would fail here even if its range and value matched.
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->minimum(), minimum);
    QCOMPARE(slider->maximum(), maximum);
    QCOMPARE(slider->value(), value);
    QCOMPARE(slider->pageStep(), pageStep);
}

// Initial texts (rich-text captions compared as the text they show), the
// placeholders and the style sheets that pick the skin images.
void TestWindow::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    // The tag is separate from the object name so that rows for numbered labels can carry a
    // readable tag.
    auto row = [](const char *tag, const char *name, const QString &text) {
        QTest::newRow(tag) << QString::fromLatin1(name) << text;
    };
    // Button captions are compared verbatim, including their leading newlines.
    row("ValueSet", "ValueSet", QStringLiteral("\n\n\n参数设置"));
    row("toolButton_9", "toolButton_9", QStringLiteral("\n\n\n外设校准"));
    row("toolButton_6", "toolButton_6", QStringLiteral("\n\n\n电机设置"));
    // The page-1 and page-2 copies of the third button start with a blank.
    row("toolButton_10", "toolButton_10", QStringLiteral(" \n\n\n电机设置"));
    row("toolButton_8", "toolButton_8", QStringLiteral(" \n\n\n电机设置"));
    row("header page 0", "label_53", QStringLiteral("Korvane"));
    row("header page 2", "label_57", QStringLiteral("Korvane"));
    row("labelJump_4", "labelJump_4", QStringLiteral("机械设置"));
    row("label_18", "label_18", QStringLiteral("力反馈大小"));
    row("labelJump_3", "labelJump_3", QStringLiteral("[-100~100]"));
    row("label", "label", QStringLiteral("机械回中"));
    row("labelDamping", "labelDamping", QStringLiteral("[0~100]"));
    row("label_8", "label_8", QStringLiteral("游戏摩擦"));
    row("labelGamesJump_7", "labelGamesJump_7", QStringLiteral("[0~100]"));
    row("toolButton_3", "toolButton_3", QStringLiteral("对中"));
    row("tbt_readdata", "tbt_readdata", QStringLiteral("读取参数"));
    row("tbt_savedata", "tbt_savedata", QStringLiteral("保存参数"));
    row("toolButton_5", "toolButton_5", QStringLiteral("参数另存为"));
    row("label_21", "label_21", QStringLiteral("游戏正弦力2:"));
    row("ForceFeedback", "ForceFeedback", QStringLiteral("力反馈方向"));
    row("axis direction caption", "label_44", QStringLiteral("方向"));
    row("axis lower caption", "label_97", QStringLiteral("下限"));
    row("axis upper caption", "label_96", QStringLiteral("上限"));
    row("labelJump_11", "labelJump_11", QStringLiteral("软件信息"));
    row("label_16", "label_16", QStringLiteral("0"));
    row("lb_software", "lb_software", QStringLiteral("软件版本号:"));
    row("lb_softwareVersion", "lb_softwareVersion", QStringLiteral("2.0.00.01"));
    row("label_33", "label_33", QStringLiteral("0"));
    row("label_34", "label_34", QStringLiteral("V"));
    row("label_35", "label_35", QStringLiteral("电机响应速度:"));
    row("labelJump_12", "labelJump_12", QStringLiteral("系统状态"));
    row("label_26", "label_26", QStringLiteral("参数读取"));
    row("label_31", "label_31", QStringLiteral("未找零点"));
}

// Labels and buttons are told apart by qobject_cast. QCheckBox is a QAbstractButton, so
// ForceFeedback takes the button branch.
void TestWindow::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    Widget &window = *m_form;
    QWidget *w = child(window, name);
    QVERIFY(w);
    QString shown;
    // mightBeRichText is Qt's heuristic. A plain caption is kept as is, so text that merely looks
    // like markup is not stripped.
    if (auto *label = qobject_cast<QLabel *>(w))
        shown = Qt::mightBeRichText(label->text()) ? plainText(label->text()) : label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        shown = button->text();
    // A widget that is neither label nor button leaves shown empty and fails any row expecting
    // text.
    QCOMPARE(shown, text);
}

void TestWindow::comboBoxItems()
{
    Widget &window = *m_form;
    // Returns an empty list when the box is missing, so the comparison fails instead of reading
    // through a null pointer.
    auto items = [&](const char *name) {
        QStringList list;
        auto *box = child<QComboBox>(window, QString::fromLatin1(name));
        for (int i = 0; box && i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    };
    QCOMPARE(items("colorComboBox"), (QStringList{"超柔", "柔性", "正常", "快速", "超快"}));
    QCOMPARE(items("colorComboBox_2"), (QStringList{"赛车模式", "F1模式"}));
    QCOMPARE(items("comboBox"), (QStringList{"中文(Chinese)", "英文(English)"}));
    // maxVisibleItems equals the item count of each colour box, 5 and 2.
    QCOMPARE(child<QComboBox>(window, "colorComboBox")->maxVisibleItems(), 5);
    QCOMPARE(child<QComboBox>(window, "colorComboBox_2")->maxVisibleItems(), 2);
    for (const char *name : {"colorComboBox", "colorComboBox_2"})
        QCOMPARE(child<QComboBox>(window, QString::fromLatin1(name))->currentIndex(), 0);
    // The language comes from the default profile, which says Chinese here.
    QCOMPARE(child<QComboBox>(window, "comboBox")->currentIndex(), 0);
}

void TestWindow::axisGaugesAndSwitches_data()
{
    QTest::addColumn<QString>("gauge");
    QTest::addColumn<QString>("switchName");
    QTest::addColumn<QString>("title");
    // Switches on the Y and R axes skip this column, since only X and Z set their own radius.
    QTest::addColumn<int>("rectRadius"); // -1: the switch's own default

    QTest::newRow("X") << "progressBar"
                       << "switchButton"
                       << "X" << 9;
    QTest::newRow("Y") << "progressBar_2"
                       << "switchButton_2"
                       << "Y" << -1;
    QTest::newRow("Z") << "progressBar_3"
                       << "switchButton_3"
                       << "Z" << 10;
    QTest::newRow("RX") << "progressBar_4"
                        << "switchButton_4"
                        << "RX" << -1;
    QTest::newRow("RY") << "progressBar_5"
                        << "switchButton_5"
                        << "RY" << -1;
    QTest::newRow("RZ") << "progressBar_6"
                        << "switchButton_6"
                        << "RZ" << -1;
}

void TestWindow::axisGaugesAndSwitches()
{
    QFETCH(QString, gauge);
    QFETCH(QString, switchName);
    QFETCH(QString, title);
    QFETCH(int, rectRadius);

    Widget &window = *m_form;
    // Properties are read by name through Qt's property system. A name the class does not declare
    // returns an invalid QVariant, whose conversions give 0 or an invalid colour and so fail the
    // comparison.
    auto *g = child<GaugeSimple>(window, gauge);
    QVERIFY(g);
    // 4095 is the full scale of every axis gauge; unplugResetsDisplay sets them to 2048 and
    // expects 0 after an unplug.
    QCOMPARE(g->property("maxValue").toInt(), 4095);
    QCOMPARE(g->property("minValue").toInt(), 0);
    QCOMPARE(g->property("scaleMajor").toInt(), 5);
    QCOMPARE(g->property("usedColor").value<QColor>(), QColor(236, 44, 0));
    QCOMPARE(g->property("freeColor").value<QColor>(), QColor(57, 65, 68));
    QCOMPARE(g->property("scaleColor").value<QColor>(), QColor(203, 203, 203));
    QCOMPARE(g->property("pointerColor").value<QColor>(), QColor(227, 30, 24));
    QCOMPARE(g->property("title").toString(), title);
    // Only the X gauge sets an overlay colour, so only its row checks it.
    if (gauge == QLatin1String("progressBar"))
        QCOMPARE(g->property("overlayColor").value<QColor>(), QColor(253, 253, 253));

    auto *s = child<SwitchButton>(window, switchName);
    QVERIFY(s);
    QCOMPARE(s->property("space").toInt(), 1);
    QCOMPARE(s->property("checked").toBool(), false);
    // On and off use the same colours, so the switches look alike in both states.
    QCOMPARE(s->property("bgColorOff").value<QColor>(), QColor(191, 22, 9));
    QCOMPARE(s->property("bgColorOn").value<QColor>(), QColor(191, 22, 9));
    QCOMPARE(s->property("sliderColorOff").value<QColor>(), QColor(76, 77, 80));
    QCOMPARE(s->property("sliderColorOn").value<QColor>(), QColor(76, 77, 80));
    if (rectRadius >= 0)
        QCOMPARE(s->property("rectRadius").toInt(), rectRadius);
}

// The steering gauge on page 0: its colours are set by the window, while its range is left to the
// gauge itself.
void TestWindow::steeringGaugeColours()
{
    Widget &window = *m_form;
    auto *gauge = child<GaugeArc>(window, "gaugeArc");
    QVERIFY(gauge);
    QCOMPARE(gauge->property("arcColor").value<QColor>(), QColor(253, 253, 253));
    QCOMPARE(gauge->property("scaleColor").value<QColor>(), QColor(253, 253, 253));
    QCOMPARE(gauge->property("scaleNumColor").value<QColor>(), QColor(253, 253, 253));
    QCOMPARE(gauge->property("pointerColor").value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(gauge->property("textColor").value<QColor>(), QColor(255, 255, 255));
    // Everything else keeps the gauge's own defaults until the first range.
    QCOMPARE(gauge->property("minValue").toDouble(), 0.0);
    QCOMPARE(gauge->property("maxValue").toDouble(), 100.0);
    QCOMPARE(gauge->property("scaleMajor").toInt(), 10);
}

// Uses its own window because it reads focus and visibility, which another test's clicks could
// change.
void TestWindow::startUpState()
{
    SimBus bus;
    Widget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.objectName(), QStringLiteral("Widget"));
    QCOMPARE(window.windowTitle(), QStringLiteral("ZANDREL"));
    // Window size and frameless flag are checked together; dragging depends on the window having
    // no frame.
    QCOMPARE(window.size(), QSize(1200, 675));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    // The form is built on page 2, but the window opens on page 0.
    QCOMPARE(pages(window)->currentIndex(), 0);
    // Focus lands on the first mechanical edit of page 0, not on a navigation button.
    QCOMPARE(window.focusWidget(), child(window, "lineGramFreeBack"));

    // isVisibleTo(&window) reports whether the widget is hidden relative to the window,
    // independent of whether the window itself is on screen.
    for (const char *name : {"ForceFeedback", "frame_16", "labelJump_2", "tBtn_ReadFile"})
        QVERIFY2(!child(window, QString::fromLatin1(name))->isVisibleTo(&window), name);
    // isVisible needs the window shown, which the exposure wait above ensures.
    QVERIFY(child(window, "SliderGramFreeBack")->isVisible());

    // No wheel base: the connection lamp is grey on every page.
    for (const char *name : {"label_54", "label_56", "label_62"})
        QCOMPARE(child<QLabel>(window, QString::fromLatin1(name))->styleSheet(), GreyLamp);
}

// The form asks for a Windows font; whatever it resolves to here must be
// able to show the Chinese captions.
void TestWindow::chineseCaptionsHaveAFont()
{
    // Uses the shared window's page stack, whose font the pages inherit.
    Widget &window = *m_form;
    const QFont font = pages(window)->font();
    // The requested family is compared as stored, whether or not this system has it.
    QCOMPARE(font.family(), QStringLiteral("微软雅黑"));
    // QFontInfo reports the family actually matched on this system. It is that family's writing
    // systems that must include Simplified Chinese; on failure its name is printed.
    const QString resolved = QFontInfo(font).family();
    QVERIFY2(QFontDatabase().writingSystems(resolved).contains(QFontDatabase::SimplifiedChinese),
             qPrintable(resolved));
}

// Each left bar leads to the three pages; its own button is drawn selected
// and no bar changes its look when the page changes.
void TestWindow::navigation_data()
{
    // onPage is the page the button sits on, target the page it opens, and image the skin file
    // named in its style sheet.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("onPage");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("image");

    // A button is drawn selected when onPage equals target. For example ValueSet (page 0 to page
    // 0) uses tabsetting.png and colour #777b81, while ValueSet_3 on page 1 uses tabsetting1.jpg
    // and rgb(57, 65, 68).
    QTest::newRow("ValueSet") << "ValueSet" << 0 << 0 << "tabsetting.png";
    QTest::newRow("toolButton_4") << "toolButton_4" << 0 << 1 << "tabshow1.jpg";
    QTest::newRow("toolButton_6") << "toolButton_6" << 0 << 2 << "tabmessage1.png";
    QTest::newRow("ValueSet_3") << "ValueSet_3" << 1 << 0 << "tabsetting1.jpg";
    QTest::newRow("toolButton_9") << "toolButton_9" << 1 << 1 << "tabshow.png";
    QTest::newRow("toolButton_10") << "toolButton_10" << 1 << 2 << "tabmessage1.png";
    QTest::newRow("ValueSet_2") << "ValueSet_2" << 2 << 0 << "tabsetting1.jpg";
    QTest::newRow("toolButton_7") << "toolButton_7" << 2 << 1 << "tabshow1.jpg";
    QTest::newRow("toolButton_8") << "toolButton_8" << 2 << 2 << "tabmessage.png";
}

void TestWindow::navigation()
{
    QFETCH(QString, button);
    QFETCH(int, onPage);
    QFETCH(int, target);
    QFETCH(QString, image);

    SimBus bus;
    Widget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *b = child<QAbstractButton>(window, button);
    QVERIFY(b);
    const bool selected = onPage == target;
    // The whole style sheet is compared as one string, so spacing and the order of rules matter.
    QCOMPARE(b->styleSheet(),
             QStringLiteral("QToolButton{border-image: url(:/%1); color: %2; font-size: 12px;}")
                 .arg(image, selected ? QStringLiteral("#777b81") : QStringLiteral("rgb(57, 65, 68)")));

    // Records every button's style sheet before any click; the final loop checks that no
    // navigation slot restyles any button.
    QMap<QString, QString> looks;
    for (QAbstractButton *nav : window.findChildren<QAbstractButton *>())
        looks[nav->objectName()] = nav->styleSheet();

    // Shows the button's own page so the button is visible and on top before it is clicked.
    pages(window)->setCurrentIndex(onPage);
    const QPoint centre = b->mapTo(&window, b->rect().center());
    // mouseClick delivers straight to the button, so this hit test is what proves a real click at
    // its centre would reach it.
    QCOMPARE(window.childAt(centre), b); // nothing on the left bar covers it
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(pages(window)->currentIndex(), target);

    // Leaving for another page works from any page (the button's slot, not
    // a page that happened to be current already).
    pages(window)->setCurrentIndex((target + 1) % 3);
    // click() emits the button's signals without any mouse event, so this exercises only the slot.
    b->click();
    QCOMPARE(pages(window)->currentIndex(), target);

    for (QAbstractButton *nav : window.findChildren<QAbstractButton *>())
        QCOMPARE(nav->styleSheet(), looks.value(nav->objectName()));
}

void TestWindow::minimise_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::newRow("page 0") << "toolButton_11" << 0;
    QTest::newRow("page 1") << "toolButton_13" << 1;
    QTest::newRow("page 2") << "toolButton" << 2;
}

void TestWindow::minimise()
{
    QFETCH(QString, button);
    QFETCH(int, page);

    SimBus bus;
    Widget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The minimise buttons sit on different pages; each is reached by showing its page first.
    pages(window)->setCurrentIndex(page);
    QTest::mouseClick(child<QAbstractButton>(window, button), Qt::LeftButton);
    // Minimising goes through the window system and may not take effect at once, hence the
    // polling.
    QTRY_VERIFY(window.isMinimized());
}

// The close buttons end the program like Escape: the read handle is closed,
// nothing is sent to the base.
void TestWindow::closeButtonsQuit_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("withDevice");
    QTest::newRow("page 0, device") << "toolButton_12" << 0 << true;
    QTest::newRow("page 1, device") << "toolButton_14" << 1 << true;
    QTest::newRow("page 2, device") << "toolButton_2" << 2 << true;
    QTest::newRow("page 0, no device") << "toolButton_12" << 0 << false;
}

void TestWindow::closeButtonsQuit()
{
    QFETCH(QString, button);
    QFETCH(int, page);
    QFETCH(bool, withDevice);

    SimBus bus;
    // The device is added before the Widget is built so the window finds it during construction.
    sim::SimDevice *device = withDevice ? &bus.add(wheelIdentity()) : nullptr;
    Widget window;
    // deviceFound is set during construction, before the window is shown.
    QCOMPARE(window.deviceFound, withDevice);
    if (device) {
        // Waits up to 2000 ms until one reader has the device open.
        QVERIFY(device->waitForReaders(1, 2000));
        // Drops the read request sent at start-up, so the check at the end sees only reports sent
        // after the close.
        device->clearFeatureReports(); // the read request of the start
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    pages(window)->setCurrentIndex(page);
    auto *b = child<QAbstractButton>(window, button);
    QVERIFY(b);

    // Posted with a zero timer so the click runs inside the event loop that exec starts below.
    QTimer::singleShot(0, b, [b] { QTest::mouseClick(b, Qt::LeftButton); });
    // A fallback: if the close button never ends the program, exec returns 99 after five seconds
    // and fails the comparison instead of hanging.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    // 0 is the exit code expected from the close path.
    QCOMPARE(QCoreApplication::exec(), 0);
    // The read handle must be back to its invalid value once the loop has ended.
    QCOMPARE(devicelink::readHandle, hid::InvalidHandle);
    if (device) {
        // Gives a late write 100 ms to arrive before checking that nothing was sent.
        QTest::qWait(100);
        QVERIFY(device->featureReports().empty());
    }
}

// Dragging over a control that does not take the mouse (the header) moves
// the frameless window; only the left button drags.
void TestWindow::dragging_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    QTest::newRow("left") << int(Qt::LeftButton) << true;
    QTest::newRow("right") << int(Qt::RightButton) << false;
    QTest::newRow("middle") << int(Qt::MiddleButton) << false;
}

void TestWindow::dragging()
{
    // Each row presses, moves and releases one button over the header.
    QFETCH(int, button);
    QFETCH(bool, moves);
    const auto mouseButton = Qt::MouseButton(button);

    SimBus bus;
    Widget window;
    QVERIFY(showAtKnownPlace(window));
    const QPoint start = window.pos();
    QWidget *header = child(window, "label_53");

    // In header coordinates. The window must move by the same (40, 25) the mouse moved, so the
    // expected position is start plus that offset.
    const QPoint press(200, 30);
    sendMouse(header, QEvent::MouseButtonPress, press, mouseButton, mouseButton);
    sendMouse(header, QEvent::MouseMove, press + QPoint(40, 25), Qt::NoButton, mouseButton);
    sendMouse(header, QEvent::MouseButtonRelease, press + QPoint(40, 25), mouseButton, Qt::NoButton);

    // Polled, since a move of a top-level window may be applied later by the window system.
    QTRY_COMPARE(window.pos(), moves ? start + QPoint(40, 25) : start);
    // After the release the mouse no longer drags the window.
    sendMouse(header, QEvent::MouseMove, press + QPoint(90, 60), Qt::NoButton, mouseButton);
    // Lets any move the event would have started take effect before the position is compared.
    QTest::qWait(20);
    QCOMPARE(window.pos(), moves ? start + QPoint(40, 25) : start);
}

// A left press starts a drag; a right press and release follow while the left button stays down.
// The release of the right button alone must end the drag.
void TestWindow::releaseOfAnyButtonEndsDrag()
{
    SimBus bus;
    Widget window;
    QVERIFY(showAtKnownPlace(window));
    const QPoint start = window.pos();

    const QPoint press(400, 300);
    sendMouse(&window, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&window, QEvent::MouseButtonPress, press, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    sendMouse(&window, QEvent::MouseButtonRelease, press, Qt::RightButton, Qt::LeftButton);
    // The left button is still held, but the drag is over.
    sendMouse(&window, QEvent::MouseMove, press + QPoint(30, 30), Qt::NoButton, Qt::LeftButton);
    QTest::qWait(20);
    // The window stays at start, so no move was applied for the held left button after the right
    // button's release.
    QCOMPARE(window.pos(), start);
}

// A double-click event with no press before it: the following move must not drag, and the window
// must not maximise on the double-click.
void TestWindow::doubleClickStartsNoDrag()
{
    SimBus bus;
    Widget window;
    QVERIFY(showAtKnownPlace(window));
    const QPoint start = window.pos();

    const QPoint press(400, 300);
    sendMouse(&window, QEvent::MouseButtonDblClick, press, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&window, QEvent::MouseMove, press + QPoint(30, 30), Qt::NoButton, Qt::LeftButton);
    QTest::qWait(20);
    QCOMPARE(window.pos(), start);
    QVERIFY(!window.isMaximized());
}

// The steering slider's value passes first through SetGaugeArcRange, then
// through SetGaugeArcRanges; a new range never moves the needle.
void TestWindow::steeringRange_data()
{
    // startRange and needle set up the gauge. sliderValue is then passed to both slots in the
    // slider's order, and min, max and value are the gauge's expected state afterwards.
    QTest::addColumn<int>("startRange");
    QTest::addColumn<int>("needle");
    QTest::addColumn<int>("sliderValue");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("value");

    // Start range 1600 gives -800 to 800. 901 lies outside it, so the needle stays at 0; the new
    // range 901 halves to 450 and gives -450 to 450.
    QTest::newRow("odd range halves towards zero") << 1600 << 0 << 901 << -450.0 << 450.0 << 0.0;
    // 900 gives -450 to 450. 540 lies outside, so the needle stays at 0 before the range becomes
    // -270 to 270.
    QTest::newRow("slider value outside old range ignored") << 900 << 0 << 540 << -270.0 << 270.0 << 0.0;
    QTest::newRow("narrower range keeps needle") << 900 << 120 << 540 << -270.0 << 270.0 << 120.0;
    QTest::newRow("needle beyond new range stays") << 900 << -400 << 540 << -270.0 << 270.0 << -400.0;
    // 300 lies inside -450 to 450, so the needle moves to 300 and stays there even though the new
    // range is -150 to 150.
    QTest::newRow("slider value inside old range moves needle")
        << 900 << 0 << 300 << -150.0 << 150.0 << 300.0;
    // 1 lies inside -800 to 800, so the needle moves to 1. Range 1 halves to 0, and the gauge
    // keeps -800 to 800, yet the window still records 1 as the steering range.
    QTest::newRow("range of 1 is refused by the gauge") << 1600 << -700 << 1 << -800.0 << 800.0 << 1.0;
}

void TestWindow::steeringRange()
{
    QFETCH(int, startRange);
    QFETCH(int, needle);
    QFETCH(int, sliderValue);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, value);

    SimBus bus;
    Widget window;
    auto *gauge = child<GaugeArc>(window, "gaugeArc");
    // The gauge starts from a known range before the needle is placed.
    window.SetGaugeArcRanges(startRange);
    window.SetGaugeArcRange(needle);
    // Confirms the needle actually reached its starting value, so the later comparison measures
    // only the second pair of calls.
    QCOMPARE(gauge->value(), double(needle));

    window.SetGaugeArcRange(sliderValue);
    window.SetGaugeArcRanges(sliderValue);
    // steeringRange records the slider value even when the gauge refuses the range, as in the
    // range-of-1 row.
    QCOMPARE(window.steeringRange, quint16(sliderValue));
    QCOMPARE(gauge->minValue(), min);
    QCOMPARE(gauge->maxValue(), max);
    QCOMPARE(gauge->value(), value);
}

// After an unplug the window shows what it shows without a base.
void TestWindow::unplugResetsDisplay()
{
    // The device is present from the start so that the window is connected, and reading, before
    // the unplug.
    SimBus bus;
    sim::SimDevice &device = bus.add(wheelIdentity());
    Widget window;
    QVERIFY(window.deviceFound);
    QVERIFY(device.waitForReaders(1, 2000));

    // Every lamp, indicator and button lamp is set to a lit image, so the check after the unplug
    // proves the window greyed each one itself.
    const QString lit = QStringLiteral("image: url(://LedGreenThree.png);");
    QList<QLabel *> lamps;
    for (const char *name : {"label_54", "label_56", "label_62"})
        lamps << child<QLabel>(window, QString::fromLatin1(name));
    QList<QLabel *> indicators;
    for (int i = 1; i <= 9; ++i)
        indicators << child<QLabel>(window, QStringLiteral("imagePilot%1").arg(i));
    QList<QLabel *> buttons;
    // The first and last of each block: led_1 and led_8, led_57 and led_104, and the taller
    // led_105 and led_112.
    for (int i : {1, 8, 57, 104, 105, 112})
        buttons << child<QLabel>(window, QStringLiteral("led_%1").arg(i));
    for (QLabel *label : lamps + indicators + buttons)
        label->setStyleSheet(lit);
    // Non-zero texts on the two information labels, to be put back to "0" by the reset.
    child<QLabel>(window, "label_16")->setText(QStringLiteral("1.2.3"));
    child<QLabel>(window, "label_33")->setText(QStringLiteral("24"));
    const QList<GaugeSimple *> gauges = window.findChildren<GaugeSimple *>();
    // The six axis gauges and no others, so each is checked after the reset.
    QCOMPARE(gauges.size(), 6);
    for (GaugeSimple *gauge : gauges)
        gauge->setValue(2048);

    // The unplug is noticed by the window asynchronously, hence the polling on deviceFound.
    device.unplug();
    QTRY_VERIFY(!window.deviceFound);

    // Connection lamps go back to GreyLamp, while indicators and button lamps go back to the other
    // grey image.
    for (QLabel *label : lamps)
        QCOMPARE(label->styleSheet(), GreyLamp);
    for (QLabel *label : indicators + buttons)
        QCOMPARE(label->styleSheet(), GreyButtonLamp);
    QCOMPARE(child<QLabel>(window, "label_16")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>(window, "label_33")->text(), QStringLiteral("0"));
    for (GaugeSimple *gauge : gauges)
        QCOMPARE(gauge->property("value").toInt(), 0);
}

// QTEST_MAIN creates the application object and runs every slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
