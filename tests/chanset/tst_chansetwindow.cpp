// The channel setter's window as a person sees it: its objects, looks and
// texts, the channel box, minimise, close, Escape and dragging.
#include "chanset/window/mainwindow.h"
#include "channelbase.h"
#include "devicelink/linkstate.h"
#include "devicelink/usbthread.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRawFont>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

// Looks the child up by object name at any depth below the window and returns null when no child
// of that name has type T, so callers that dereference the result depend on the form having that
// child.
template <typename T = QWidget>
T *child(const QWidget &window, const QString &name)
{
    return window.findChild<T *>(name);
}

// `button` is the button whose state changed and `held` is the set of buttons down after the
// event. sendEvent delivers the event synchronously, so the window's mouse handlers have finished
// by the time this returns.
void sendMouse(QWidget *target, QEvent::Type type, QPoint localPos, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QMouseEvent event(type, localPos, target->mapToGlobal(localPos), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Moving the window to a fixed place before showing it gives the drag tests a settled pos() to
// compare against. Returns false if the window is not exposed within qWaitForWindowExposed's
// timeout, and each caller turns that into a failure.
bool showAtKnownPlace(QWidget &window)
{
    window.move(100, 80);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

} // namespace

class TestChansetWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Runs after every test function and requires that each device handle the test opened is
    // closed. QTRY_COMPARE keeps retrying for a while, so a close that completes after the test
    // body returns still counts.
    void cleanup() { QTRY_COMPARE(hid::openHandleCount(), std::size_t(0)); }

    void window();
    void formObjects_data();
    void formObjects();
    void looks_data();
    void looks();
    void fonts_data();
    void fonts();
    void channelItems();
    void initChannel_data();
    void initChannel();

    void minimise();
    void closeQuits_data();
    void closeQuits();
    void escapeDoesNothing();
    void dragging_data();
    void dragging();
    void releaseOfAnyButtonEndsDrag();

private:
    // One window, shown once and never touched, for the tests that read the form.
    std::unique_ptr<SimBus> m_formBus;
    std::unique_ptr<MainWindow> m_form;
};

void TestChansetWindow::initTestCase()
{
    // The bus is made before the window and has no base on it, so the form tests see the window as
    // it looks with no device; looks_data relies on this for the red lamp.
    m_formBus = std::make_unique<SimBus>();
    m_form = std::make_unique<MainWindow>();
    QVERIFY(showAtKnownPlace(*m_form));
}

void TestChansetWindow::cleanupTestCase()
{
    // Torn down in the reverse order of creation: the window goes first, then the bus it was built
    // alongside.
    m_form.reset();
    m_formBus.reset();
}

void TestChansetWindow::window()
{
    MainWindow &w = *m_form;
    QCOMPARE(w.windowTitle(), QStringLiteral("MainWindow"));
    QCOMPARE(w.size(), QSize(431, 136));
    // Frameless means there is no system title bar, which is why the form carries its own minimise
    // and close buttons and its own drag handling, all tested below.
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(child(w, "centralWidget")->geometry(), QRect(0, 0, 431, 136));
    auto *pages = child<QStackedWidget>(w, "stackedWidget");
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->widget(0)->objectName(), QStringLiteral("page"));
    QCOMPARE(pages->widget(1)->objectName(), QStringLiteral("page_2"));
    // An empty children() list also rules out a layout on the second page, because a layout set on
    // a widget is one of that widget's children.
    QVERIFY(pages->widget(1)->children().isEmpty());
    // Row 1 holds the choice, row 2 the channel the base reports.
    auto *grid = qobject_cast<QGridLayout *>(pages->widget(0)->layout());
    QVERIFY(grid);
    QCOMPARE(grid->objectName(), QStringLiteral("gridLayout"));
    // Each cell of column 0 holds a nested layout rather than a widget, so layout() is read
    // instead of widget().
    QCOMPARE(grid->itemAtPosition(0, 0)->layout()->objectName(), QStringLiteral("horizontalLayout"));
    QCOMPARE(grid->itemAtPosition(1, 0)->layout()->objectName(), QStringLiteral("horizontalLayout_2"));
    const QLayout *row1 = grid->itemAtPosition(0, 0)->layout();
    const QLayout *row2 = grid->itemAtPosition(1, 0)->layout();
    // itemAt follows insertion order within a row: the caption is at index 0 and its control or
    // value is at index 1.
    QCOMPARE(row1->itemAt(0)->widget()->objectName(), QStringLiteral("label"));
    QCOMPARE(row1->itemAt(1)->widget()->objectName(), QStringLiteral("CB_Channel"));
    QCOMPARE(row2->itemAt(0)->widget()->objectName(), QStringLiteral("label_2"));
    QCOMPARE(row2->itemAt(1)->widget()->objectName(), QStringLiteral("LB_ChanneShow"));
}

void TestChansetWindow::formObjects_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry"); // null: laid out
    QTest::addColumn<QSize>("minimum");  // the box's style sheet may widen its minimum
    QTest::addColumn<QSize>("maximum");

    // QWIDGETSIZE_MAX is Qt's default maximum, so `none` in a row means the widget sets no limit
    // in that direction.
    const int none = QWIDGETSIZE_MAX;
    // Row names double as object names. minimum and maximum default to Qt's unconstrained sizes,
    // so a row only spells out the limits the form actually sets.
    auto row = [](const char *name, const char *className, const char *parent, QRect geometry,
                  QSize minimum = QSize(0, 0), QSize maximum = QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
        QTest::newRow(name) << QString::fromLatin1(name) << QByteArray(className)
                            << QString::fromLatin1(parent) << geometry << minimum << maximum;
    };
    // The top bar is pinned to 25 pixels high, with its width left free. The stacked widget starts
    // at y = 25 and fills the remaining 111 of the window's 136 pixels.
    row("frame", "QFrame", "centralWidget", QRect(0, 0, 431, 25), QSize(0, 25), QSize(none, 25));
    row("led_indication", "QLabel", "frame", QRect(20, 4, 16, 16), QSize(16, 16), QSize(16, 16));
    row("tbtn_min", "QToolButton", "frame", QRect(380, 4, 16, 16));
    // The close button spans x 407 to 423, leaving 8 pixels to the 431-pixel right edge; the
    // minimise button sits 11 pixels to its left.
    row("tbtn_close", "QToolButton", "frame", QRect(407, 4, 16, 16));
    row("stackedWidget", "QStackedWidget", "centralWidget", QRect(0, 25, 431, 111));
    // Pages and the widgets inside the grid get their geometry from layouts, so a null QRect tells
    // formObjects to skip the geometry check.
    row("page", "QWidget", "stackedWidget", QRect());
    row("page_2", "QWidget", "stackedWidget", QRect());
    row("label", "QLabel", "page", QRect(), QSize(0, 0), QSize(150, none));
    // For the combo box only the height of 35 is exact; the width of 72 is a lower bound, checked
    // as one in formObjects.
    row("CB_Channel", "QComboBox", "page", QRect(), QSize(72, 35));
    row("label_2", "QLabel", "page", QRect(), QSize(0, 0), QSize(150, none));
    row("LB_ChanneShow", "QLabel", "page", QRect());
}

void TestChansetWindow::formObjects()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);

    // findChildren is used rather than findChild so that a duplicated object name shows up as a
    // count above 1, instead of one copy silently hiding the other.
    const QList<QWidget *> found = m_form->findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    QWidget *w = found.first();
    // The meta-object reports the most derived class, so a subclass that declares Q_OBJECT would
    // fail a row that names its base class.
    QCOMPARE(QByteArray(w->metaObject()->className()), className);
    QCOMPARE(w->parentWidget()->objectName(), parentName);
    if (!geometry.isNull())
        QCOMPARE(w->geometry(), geometry);
    // The combo's style sheet sets min-width: 5em, which makes its minimum width depend on the
    // font. Only its height is compared exactly; its width is only required to be at least the
    // row's value.
    if (qobject_cast<QComboBox *>(w)) {
        QCOMPARE(w->minimumHeight(), minimum.height());
        QVERIFY(w->minimumWidth() >= minimum.width());
    } else {
        QCOMPARE(w->minimumSize(), minimum);
    }
    QCOMPARE(w->maximumSize(), maximum);
}

void TestChansetWindow::looks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QString>("text");

    auto row = [](const char *name, const QString &style, const QString &text) {
        QTest::newRow(name) << QString::fromLatin1(name) << style << text;
    };
    // Both captions share this exact string. Style sheets are compared as text, not as the colour
    // they produce.
    const QString white = QStringLiteral("color: rgb(255, 255, 255);");
    row("frame", QStringLiteral("background-color: rgb(25, 25, 25);"), QString());
    // No base on the form's bus: the lamp is red.
    row("led_indication", QStringLiteral("border-radius:22px;background-color: rgb(170, 0, 0);"), QString());
    row("tbtn_min", QStringLiteral("border-image: url(:/minimize.png);"), QString());
    row("tbtn_close", QStringLiteral("border-image: url(:/close.png);"), QString());
    row("page", QStringLiteral("background-color: rgb(25, 25, 25);"), QString());
    row("label", white, QStringLiteral("设置频道："));
    row("label_2", white, QStringLiteral("当前频道："));
    row("LB_ChanneShow", QStringLiteral("color: rgb(0, 170, 255);"), QStringLiteral("5"));
    // The two rules are compared as one exact string, so spacing and the newline between QComboBox
    // and its drop-down rule must match the form character for character.
    row("CB_Channel",
        QStringLiteral("QComboBox{border: 1px solid gray; border-radius: 6px; padding: 5px; min-width: 5em; "
                       "background: transparent; color: rgb(255, 255, 255);}\n"
                       "QComboBox::drop-down{subcontrol-origin: padding; subcontrol-position: top right; "
                       "width: 25px; border-left: 1px solid gray;}"),
        QStringLiteral("1"));
}

void TestChansetWindow::looks()
{
    QFETCH(QString, name);
    QFETCH(QString, styleSheet);
    QFETCH(QString, text);

    QWidget *w = child(*m_form, name);
    QCOMPARE(w->styleSheet(), styleSheet);
    // The text column means different things by widget type: a label's text, a button's text, or
    // the combo's current item. For the frame and the page no text is compared at all.
    if (auto *label = qobject_cast<QLabel *>(w))
        QCOMPARE(label->text(), text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        QCOMPARE(button->text(), text);
    else if (auto *box = qobject_cast<QComboBox *>(w))
        QCOMPARE(box->currentText(), text);
    // Alignment is checked for this label only; the captions keep their default alignment
    // unchecked.
    if (name == QLatin1String("LB_ChanneShow"))
        QCOMPARE(qobject_cast<QLabel *>(w)->alignment(), Qt::AlignCenter);
}

// The form's fonts by name; where the named font is missing, the captions
// still come out in a face that has their Chinese glyphs.
void TestChansetWindow::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("weight");
    // Weight 75 is above QFont::Normal, so fonts() also expects bold() to be true for both
    // captions.
    QTest::newRow("label") << QStringLiteral("label") << QStringLiteral("Aharoni") << 12 << 75;
    QTest::newRow("label_2") << QStringLiteral("label_2") << QStringLiteral("Aharoni") << 12 << 75;
    // This row uses normal weight, so fonts() expects bold() to be false.
    QTest::newRow("LB_ChanneShow") << QStringLiteral("LB_ChanneShow") << QStringLiteral("微软雅黑") << 28
                                   << int(QFont::Normal);
}

void TestChansetWindow::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(int, weight);

    auto *label = child<QLabel>(*m_form, name);
    const QFont font = label->font();
    // family() returns the requested family rather than the one the system resolved, so this
    // passes even where that font is not installed. The glyph check below covers the face that is
    // really used.
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSize(), pointSize);
    QCOMPARE(font.weight(), weight);
    QCOMPARE(font.bold(), weight > QFont::Normal);

    // Taking a raw font for the SimplifiedChinese writing system yields the face the font engine
    // picks for Chinese text. Where the named family is absent, that fallback face is the one
    // checked.
    const QRawFont face = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
    QVERIFY(face.isValid());
    // The channel label can show any channel number, so all ten digits are checked rather than
    // just its current text. The captions are checked character by character, colon included.
    const QString text =
        name == QLatin1String("LB_ChanneShow") ? QStringLiteral("0123456789") : label->text();
    for (const QChar c : text)
        QVERIFY2(face.supportsCharacter(c),
                 qPrintable(QStringLiteral("%1 lacks %2").arg(face.familyName(), c)));
}

void TestChansetWindow::channelItems()
{
    auto *box = child<QComboBox>(*m_form, "CB_Channel");
    // The form ships 127 items numbered from 1, so index i holds the text i + 1; for example,
    // index 9 holds "10".
    QCOMPARE(box->count(), 127);
    for (int i = 0; i < box->count(); ++i)
        QCOMPARE(box->itemText(i), QString::number(i + 1));
    QCOMPARE(box->currentIndex(), 0);
}

// Appends the channels 1 ... maxNumber - 1; the current item stays.
void TestChansetWindow::initChannel_data()
{
    QTest::addColumn<int>("maxNumber");
    QTest::addColumn<QStringList>("appended");
    // For a maxNumber of 3, the items "1" and "2" are appended after the existing 127, giving 129
    // in total. Any maxNumber of 1 or less appends nothing.
    QTest::newRow("3") << 3 << QStringList{"1", "2"};
    QTest::newRow("2") << 2 << QStringList{"1"};
    QTest::newRow("1") << 1 << QStringList{};
    QTest::newRow("0") << 0 << QStringList{};
    QTest::newRow("negative") << -4 << QStringList{};
}

void TestChansetWindow::initChannel()
{
    QFETCH(int, maxNumber);
    QFETCH(QStringList, appended);

    SimBus bus;
    // Attaching a base makes the window see a device, so this test also shows that initialising
    // the list does not talk to it.
    ChannelBase base(bus, 5);
    MainWindow window;
    auto *box = child<QComboBox>(window, "CB_Channel");
    // Index 9 is chosen away from the default 0 so that any reset of the selection by
    // Slot_InitChannel would show.
    box->setCurrentIndex(9);
    // Reports recorded while the window was built are cleared, so only what Slot_InitChannel
    // itself sends is checked afterwards.
    base.device.clearFeatureReports();

    window.Slot_InitChannel(maxNumber);
    QCOMPARE(box->count(), 127 + appended.size());
    for (int i = 0; i < appended.size(); ++i)
        QCOMPARE(box->itemText(127 + i), appended.at(i));
    QCOMPARE(box->currentIndex(), 9);
    QVERIFY(base.device.featureReports().empty());
}

void TestChansetWindow::minimise()
{
    SimBus bus;
    MainWindow window;
    QVERIFY(showAtKnownPlace(window));
    QTest::mouseClick(child<QAbstractButton>(window, "tbtn_min"), Qt::LeftButton);
    // The minimise may take effect through the window system after the click returns, hence the
    // retrying QTRY_VERIFY.
    QTRY_VERIFY(window.isMinimized());
}

void TestChansetWindow::closeQuits_data()
{
    QTest::addColumn<bool>("withBase");
    QTest::newRow("no base") << false;
    QTest::newRow("base attached") << true;
}

// Close ends the event loop with the handles closed and the reader gone;
// nothing is sent on the way out.
void TestChansetWindow::closeQuits()
{
    QFETCH(bool, withBase);
    SimBus bus;
    std::unique_ptr<ChannelBase> base;
    if (withBase)
        base = std::make_unique<ChannelBase>(bus, 5);
    MainWindow window;
    // deviceFound is fixed when the window is built and follows whether a base was on the bus at
    // that moment.
    QCOMPARE(window.deviceFound, withBase);
    QVERIFY(showAtKnownPlace(window));
    if (base)
        base->device.clearFeatureReports();

    auto *close = child<QAbstractButton>(window, "tbtn_close");
    // The click is queued with a zero-delay timer so it runs inside the event loop that exec
    // starts below. The quit it causes then ends that loop, instead of arriving before any loop is
    // running.
    QTimer::singleShot(0, close, [close] { QTest::mouseClick(close, Qt::LeftButton); });
    // This is a watchdog: if closing does not end the loop within 5 seconds, exec returns 99
    // instead of 0 and the comparison fails.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
    // After close, both shared link handles must be back to invalid, whether or not a base had
    // been attached.
    QCOMPARE(devicelink::readHandle, hid::InvalidHandle);
    QCOMPARE(devicelink::writeHandle, hid::InvalidHandle);
    QVERIFY(!window.currentReader());
    if (base)
        QVERIFY(base->device.featureReports().empty());
}

// The window has no key handling of its own: Escape neither closes it nor
// quits.
void TestChansetWindow::escapeDoesNothing()
{
    SimBus bus;
    ChannelBase base(bus, 5);
    MainWindow window;
    QVERIFY(showAtKnownPlace(window));
    // Activation gives the window keyboard focus, so the key clicks below reach its key handling.
    window.activateWindow();

    // Escape is sent twice: once to the window and once to its focus widget if it has one, so
    // neither the window nor a child can react to it. The inner timer then ends the loop with 7,
    // and exec must return exactly that value.
    QTimer::singleShot(0, &window, [&window] {
        QTest::keyClick(&window, Qt::Key_Escape);
        QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_Escape);
        // Reached only when Escape did not end the event loop.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(7); });
    });
    QCOMPARE(QCoreApplication::exec(), 7);
    QVERIFY(window.isVisible());
    // The reader must exist and still be running after both Escapes, showing the link was left
    // alone too.
    QVERIFY(window.currentReader() && window.currentReader()->isRunning());
}

// A drag on a part of the window that takes no mouse moves it; only the left
// button drags.
void TestChansetWindow::dragging_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    QTest::newRow("top bar, left") << QStringLiteral("frame") << int(Qt::LeftButton) << true;
    QTest::newRow("channel shown, left") << QStringLiteral("LB_ChanneShow") << int(Qt::LeftButton) << true;
    QTest::newRow("top bar, right") << QStringLiteral("frame") << int(Qt::RightButton) << false;
    QTest::newRow("top bar, middle") << QStringLiteral("frame") << int(Qt::MiddleButton) << false;
}

void TestChansetWindow::dragging()
{
    QFETCH(QString, target);
    QFETCH(int, button);
    QFETCH(bool, moves);
    // Qt::MouseButton is stored as an int in the data table and cast back here.
    const auto mouseButton = Qt::MouseButton(button);

    SimBus bus;
    MainWindow window;
    QVERIFY(showAtKnownPlace(window));
    const QPoint start = window.pos();
    QWidget *area = child(window, target);

    // The press at (10, 8) is followed by a move of (40, 25) in the target's coordinates. On a
    // drag the window should shift by the same amount, so from a start of (x, y) it ends at (x +
    // 40, y + 25).
    const QPoint press(10, 8);
    sendMouse(area, QEvent::MouseButtonPress, press, mouseButton, mouseButton);
    sendMouse(area, QEvent::MouseMove, press + QPoint(40, 25), Qt::NoButton, mouseButton);
    sendMouse(area, QEvent::MouseButtonRelease, press + QPoint(40, 25), mouseButton, Qt::NoButton);
    // A right or middle button must leave pos() unchanged; only a left-button drag moves the
    // window.
    QTRY_COMPARE(window.pos(), moves ? start + QPoint(40, 25) : start);

    // After the release the mouse no longer drags the window.
    sendMouse(area, QEvent::MouseMove, press + QPoint(90, 60), Qt::NoButton, mouseButton);
    // qWait lets any queued move settle before the position is read.
    QTest::qWait(20);
    QCOMPARE(window.pos(), moves ? start + QPoint(40, 25) : start);
}

void TestChansetWindow::releaseOfAnyButtonEndsDrag()
{
    SimBus bus;
    MainWindow window;
    QVERIFY(showAtKnownPlace(window));
    const QPoint start = window.pos();
    QWidget *bar = child(window, "frame");

    const QPoint press(200, 10);
    sendMouse(bar, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    // The right button goes down while the left is still held, so the held mask carries both
    // buttons.
    sendMouse(bar, QEvent::MouseButtonPress, press, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    // Releasing the right button alone leaves the left held, and that right-button release by
    // itself must end the drag.
    sendMouse(bar, QEvent::MouseButtonRelease, press, Qt::RightButton, Qt::LeftButton);
    // The left button is still held, but the drag is over.
    sendMouse(bar, QEvent::MouseMove, press + QPoint(30, 30), Qt::NoButton, Qt::LeftButton);
    QTest::qWait(20);
    QCOMPARE(window.pos(), start);
}

// QTEST_MAIN creates a full QApplication, which these widget tests need.
QTEST_MAIN(TestChansetWindow)
#include "tst_chansetwindow.moc"
