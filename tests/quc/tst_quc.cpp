// The widget set as the tuner and updater forms use it: properties set by
// name, the switch's click signal, and values shown against their ranges.
#include "quc/colorcombobox.h"
#include "quc/gaugesimple.h"
#include "quc/progressbarcolor.h"
#include "quc/roundcircle.h"
#include "quc/switchbutton.h"

#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtMath>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Builds a widget from a class name in the data rows and returns null for a name it does not know,
// so the caller's QVERIFY fails.
std::unique_ptr<QWidget> create(const QByteArray &className)
{
    if (className == "GaugeSimple")
        return std::make_unique<GaugeSimple>();
    if (className == "SwitchButton")
        return std::make_unique<SwitchButton>();
    if (className == "ColorComboBox")
        return std::make_unique<ColorComboBox>();
    if (className == "RoundCircle")
        return std::make_unique<RoundCircle>();
    if (className == "ProgressBarColor")
        return std::make_unique<ProgressBarColor>();
    return nullptr;
}

// Paints the widget into a transparent image without showing it; pixels the widget leaves
// unpainted keep alpha 0.
QImage render(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// A pixel matches only if it is nearly opaque (alpha above 200) and each colour channel is within
// tolerance, so unpainted, transparent pixels never match.
bool near(QRgb pixel, const QColor &colour, int tolerance = 40)
{
    return qAlpha(pixel) > 200 && qAbs(qRed(pixel) - colour.red()) <= tolerance
           && qAbs(qGreen(pixel) - colour.green()) <= tolerance
           && qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// A point on the axis gauge's ring (radius 73 of 200) at a share of its
// 270-degree scale, which opens at the bottom and runs clockwise.
QPoint ringPoint(const QSize &size, double share)
{
    // Coordinates are on a 200-unit square scaled to the smaller side: a 231×191 gauge gives
    // 0.955, so the ring lies about 70 pixels from the centre.
    const double scale = qMin(size.width(), size.height()) / 200.0;
    // Share 0 is 225 degrees, lower left; 0.5 is 90 degrees, straight up; 1 is -45 degrees, lower
    // right. The y offset is subtracted because image rows grow downward.
    const double rad = qDegreesToRadians(225.0 - 270.0 * share);
    return QPoint(qRound(size.width() / 2.0 + 73 * std::cos(rad) * scale),
                  qRound(size.height() / 2.0 - 73 * std::sin(rad) * scale));
}

} // namespace

class TestQuc : public QObject
{
    Q_OBJECT

private slots:
    void propertiesByName_data();
    void propertiesByName();

    void switchReportsUserToggles_data();
    void switchReportsUserToggles();
    void switchReportsProgramChanges();
    void switchKnobShowsState_data();
    void switchKnobShowsState();

    void gaugeKeepsValueInRange_data();
    void gaugeKeepsValueInRange();
    void gaugeRingFillsToValue_data();
    void gaugeRingFillsToValue();
    void gaugeMoveRepaintsOnlyWhatChanged_data();
    void gaugeMoveRepaintsOnlyWhatChanged();

    void progressBarValueAndText_data();
    void progressBarValueAndText();
    void progressBarFillsToValue();
    void progressBarPaintsOnlyVisibleChanges();

    void roundCircleTurnsBothWays();
    void roundCircleRunsOnlyWhenShown();

    void colorComboBoxIsAComboBox();
};

void TestQuc::propertiesByName_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");

    // What the generated forms set, with the types they use.
    const QByteArray gauge("GaugeSimple");
    QTest::newRow("gauge minValue") << gauge << QByteArray("minValue") << QVariant(0);
    QTest::newRow("gauge maxValue") << gauge << QByteArray("maxValue") << QVariant(4095);
    QTest::newRow("gauge scaleMajor") << gauge << QByteArray("scaleMajor") << QVariant(5);
    QTest::newRow("gauge usedColor") << gauge << QByteArray("usedColor") << QVariant(QColor(236, 44, 0));
    QTest::newRow("gauge freeColor") << gauge << QByteArray("freeColor") << QVariant(QColor(57, 65, 68));
    QTest::newRow("gauge scaleColor") << gauge << QByteArray("scaleColor") << QVariant(QColor(203, 203, 203));
    QTest::newRow("gauge pointerColor")
        << gauge << QByteArray("pointerColor") << QVariant(QColor(227, 30, 24));
    QTest::newRow("gauge overlayColor")
        << gauge << QByteArray("overlayColor") << QVariant(QColor(253, 253, 253));
    QTest::newRow("gauge title") << gauge << QByteArray("title") << QVariant(QStringLiteral("RX"));

    const QByteArray sw("SwitchButton");
    QTest::newRow("switch space") << sw << QByteArray("space") << QVariant(1);
    QTest::newRow("switch rectRadius") << sw << QByteArray("rectRadius") << QVariant(9);
    QTest::newRow("switch checked") << sw << QByteArray("checked") << QVariant(true);
    QTest::newRow("switch bgColorOff") << sw << QByteArray("bgColorOff") << QVariant(QColor(191, 22, 9));
    QTest::newRow("switch bgColorOn") << sw << QByteArray("bgColorOn") << QVariant(QColor(190, 21, 8));
    QTest::newRow("switch sliderColorOff")
        << sw << QByteArray("sliderColorOff") << QVariant(QColor(76, 77, 80));
    QTest::newRow("switch sliderColorOn")
        << sw << QByteArray("sliderColorOn") << QVariant(QColor(75, 76, 79));

    const QByteArray ring("RoundCircle");
    QTest::newRow("ring bgColorStart") << ring << QByteArray("bgColorStart") << QVariant(QColor(52, 229, 20));
    QTest::newRow("ring bgColorEnd") << ring << QByteArray("bgColorEnd") << QVariant(QColor(23, 48, 89));
    QTest::newRow("ring pieColor1Start")
        << ring << QByteArray("pieColor1Start") << QVariant(QColor(255, 0, 0));
    QTest::newRow("ring pieColor1End") << ring << QByteArray("pieColor1End") << QVariant(QColor(254, 0, 0));
    QTest::newRow("ring clockWise") << ring << QByteArray("clockWise") << QVariant(false);

    const QByteArray bar("ProgressBarColor");
    QTest::newRow("bar textColor") << bar << QByteArray("textColor") << QVariant(QColor(159, 158, 158));
    QTest::newRow("bar barBgColor") << bar << QByteArray("barBgColor") << QVariant(QColor(22, 22, 26));
    QTest::newRow("bar barColor") << bar << QByteArray("barColor") << QVariant(QColor(76, 230, 0));
    // 70000 does not fit in 16 bits, so the maximum must round-trip as a full int.
    QTest::newRow("bar maxValue") << bar << QByteArray("maxValue") << QVariant(70000);
}

void TestQuc::propertiesByName()
{
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);

    const std::unique_ptr<QWidget> widget = create(className);
    QVERIFY(widget);
    // setProperty on an unknown name silently makes a dynamic property, so
    // the name must be a declared one.
    QVERIFY(widget->metaObject()->indexOfProperty(property.constData()) >= 0);
    // setProperty returns true for a declared property it could write, and reading it back through
    // property() then catches a setter that clamps or drops the value.
    QVERIFY(widget->setProperty(property.constData(), value));
    QCOMPARE(widget->property(property.constData()), value);
}

void TestQuc::switchReportsUserToggles_data()
{
    QTest::addColumn<int>("buttonNumber"); // a Qt::MouseButton
    QTest::addColumn<int>("clicks");
    // When true, each press lands on the switch and its release lands outside it, instead of a
    // click.
    QTest::addColumn<bool>("releaseOutside");
    QTest::addColumn<QList<bool>>("reported");

    using L = QList<bool>;
    QTest::newRow("click turns on") << int(Qt::LeftButton) << 1 << false << L{true};
    QTest::newRow("second click turns off") << int(Qt::LeftButton) << 2 << false << L{true, false};
    QTest::newRow("right click ignored") << int(Qt::RightButton) << 1 << false << L{};
    // A press whose release falls off the switch toggles nothing.
    QTest::newRow("released off the switch") << int(Qt::LeftButton) << 1 << true << L{};
}

void TestQuc::switchReportsUserToggles()
{
    QFETCH(int, buttonNumber);
    // The button is stored as an int in the data column and cast back to a Qt::MouseButton here.
    const auto button = static_cast<Qt::MouseButton>(buttonNumber);
    QFETCH(int, clicks);
    QFETCH(bool, releaseOutside);
    QFETCH(QList<bool>, reported);

    QWidget window;
    window.resize(120, 60);
    SwitchButton sw(&window);
    // This places a 50×20 switch at (10, 10); (25, 10) is its middle, and (80, 30) lies past it
    // but still inside the 120×60 window.
    sw.setGeometry(10, 10, 50, 20);
    window.show();
    // Mouse events are sent only after the window is really exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Connected by signature text, as the tuner does.
    QSignalSpy spy(&sw, SIGNAL(checkedChanged(bool)));
    // A signature text that matches no signal leaves the spy invalid, so this catches a renamed
    // signal.
    QVERIFY(spy.isValid());

    for (int i = 0; i < clicks; ++i) {
        if (releaseOutside) {
            QTest::mousePress(&sw, button, Qt::NoModifier, QPoint(25, 10));
            QTest::mouseRelease(&sw, button, Qt::NoModifier, QPoint(80, 30));
        } else {
            QTest::mouseClick(&sw, button, Qt::NoModifier, QPoint(25, 10));
        }
    }

    QList<bool> got;
    for (const QList<QVariant> &args : qAsConst(spy))
        got << args.at(0).toBool();
    QCOMPARE(got, reported);
    // The switch starts off, so with nothing reported it must still be off; otherwise it must
    // match the last reported state.
    QCOMPARE(sw.checked(), reported.isEmpty() ? false : reported.last());
}

void TestQuc::switchReportsProgramChanges()
{
    // A switch set from a device report or a profile reports it too, so the
    // window's copy of the switch states follows what is shown.
    SwitchButton sw;
    QSignalSpy spy(&sw, &SwitchButton::checkedChanged);
    sw.setChecked(true);
    // Setting the same state again emits nothing, which is why three sets give two signals.
    sw.setChecked(true);
    // Setting through the property system emits just as the setter does.
    QVERIFY(sw.setProperty("checked", false));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
}

void TestQuc::switchKnobShowsState_data()
{
    QTest::addColumn<bool>("checked");
    QTest::newRow("off") << false;
    QTest::newRow("on") << true;
}

void TestQuc::switchKnobShowsState()
{
    QFETCH(bool, checked);

    // The tuner's switches use one track colour for both states, so only the
    // knob's side tells them apart.
    const QColor track(191, 22, 9);
    const QColor knob(76, 77, 80);
    SwitchButton sw;
    sw.resize(50, 20);
    // With the animation off, the knob is at its end at once, so an immediate render shows the
    // final state.
    sw.setAnimation(false);
    sw.setSpace(1);
    sw.setRectRadius(9);
    sw.setBgColorOff(track);
    sw.setBgColorOn(track);
    sw.setSliderColorOff(knob);
    sw.setSliderColorOn(knob);
    sw.setChecked(checked);

    const QImage image = render(sw);
    // These points lie near each end of the 50×20 track, where the knob sits when off (left) or on
    // (right).
    const QPoint left(10, 10);
    const QPoint right(40, 10);
    QVERIFY(near(image.pixel(checked ? right : left), knob));
    QVERIFY(near(image.pixel(checked ? left : right), track));
}

void TestQuc::gaugeKeepsValueInRange_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("expected");

    QTest::newRow("inside") << 0 << 4095 << 2048 << 2048;
    QTest::newRow("full scale") << 0 << 4095 << 4095 << 4095;
    QTest::newRow("above") << 0 << 4095 << 5000 << 4095;
    QTest::newRow("below") << 0 << 4095 << -3 << 0;
    // A value below an offset range clamps to that range's minimum, 1000, not to 0.
    QTest::newRow("offset range below") << 1000 << 3000 << 10 << 1000;
}

void TestQuc::gaugeKeepsValueInRange()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, input);
    QFETCH(int, expected);

    GaugeSimple gauge;
    gauge.setProperty("maxValue", maxValue);
    gauge.setProperty("minValue", minValue);
    QCOMPARE(gauge.minValue(), minValue);
    QCOMPARE(gauge.maxValue(), maxValue);
    gauge.setValue(input);
    QCOMPARE(gauge.value(), expected);
}

void TestQuc::gaugeRingFillsToValue_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("usedUpTo"); // share of the scale that must be filled

    QTest::newRow("empty") << 0 << 4095 << 0 << 0.0;
    // (2000 − 1000) / (3000 − 1000) = 0.5 of the scale.
    QTest::newRow("half of an offset range") << 1000 << 3000 << 2000 << 0.5;
    // 3276 / 4095 is about 0.8.
    QTest::newRow("most") << 0 << 4095 << 3276 << 0.8;
    // 9000 clamps to 4095, so the whole ring must show the used colour.
    QTest::newRow("past the end") << 0 << 4095 << 9000 << 1.0;
}

void TestQuc::gaugeRingFillsToValue()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, value);
    QFETCH(double, usedUpTo);

    const QColor used(0, 220, 0);
    const QColor free(0, 0, 220);
    GaugeSimple gauge;
    gauge.resize(231, 191);
    gauge.setRange(minValue, maxValue);
    gauge.setUsedColor(used);
    gauge.setFreeColor(free);
    // With the overlay off, ring pixels are compared against the plain used and free colours.
    gauge.setShowOverlay(false);
    gauge.setValue(value);
    const QImage image = render(gauge);

    // Sample the ring away from the pointer mark at the value itself.
    for (double share = 0.05; share < 1.0; share += 0.1) {
        // The loop samples at 0.05, 0.15 and so on up to 0.95, ten points in all.
        if (qAbs(share - usedUpTo) < 0.04)
            continue;
        const QPoint at = ringPoint(gauge.size(), share);
        // Samples below the value's share expect the used colour and the rest the free one: at
        // 0.8, the samples 0.05 through 0.75 are used, and 0.85 and 0.95 are free.
        const QColor expected = share < usedUpTo ? used : free;
        // On failure, the message gives the share, the pixel and the colour found there.
        QVERIFY2(near(image.pixel(at), expected), qPrintable(QStringLiteral("share %1 at (%2, %3) is %4")
                                                                 .arg(share)
                                                                 .arg(at.x())
                                                                 .arg(at.y())
                                                                 .arg(QColor(image.pixel(at)).name())));
    }
}

void TestQuc::gaugeMoveRepaintsOnlyWhatChanged_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("small"); // the repaint covers under half the gauge

    QTest::newRow("a little, at the top") << 2000 << 2100 << true;
    QTest::newRow("a little, down the left") << 400 << 300 << true;
    QTest::newRow("a little, at the right end") << 3950 << 4095 << true;
    QTest::newRow("from empty") << 0 << 50 << true;
    QTest::newRow("most of the scale") << 100 << 4000 << false;
    // Going from 4095 back to 0 spans the whole scale, so the repaint cannot be small.
    QTest::newRow("back to empty") << 4095 << 0 << false;
}

// A gauge on a real (offscreen) window repaints only the stretch between
// the old and the new value and the number, and what is then on screen is
// what a gauge painted whole at the new value shows.
void TestQuc::gaugeMoveRepaintsOnlyWhatChanged()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, small);

    // The gauge sits at (10, 10) in a 260×220 window, so all of it is on screen for the grab
    // below.
    QWidget window;
    window.resize(260, 220);
    window.setStyleSheet(QStringLiteral("background-color: rgb(22, 22, 26);"));
    // The gauge is owned by the window through its parent and is deleted with it.
    auto *gauge = new GaugeSimple(&window);
    gauge->setGeometry(10, 10, 231, 191);
    gauge->setRange(0, 4095);
    gauge->setScaleMajor(5);
    gauge->setTitle(QStringLiteral("X"));
    gauge->setValue(from);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Adds up the region of each paint event the gauge gets; returning false lets the gauge still
    // paint.
    struct PaintWatch : QObject {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } watch;
    // Waiting first lets the paints from showing the window pass before the watch is installed, so
    // they are not counted.
    QTest::qWait(50);
    gauge->installEventFilter(&watch);
    gauge->setValue(to);
    // Repaints are posted, so this waits until at least one has arrived.
    QTRY_VERIFY(!watch.painted.isEmpty());

    const QRect bounds = watch.painted.boundingRect();
    const int gaugeArea = gauge->width() * gauge->height();
    // The painted bounding box is compared with half the gauge's area: 231 × 191 / 2 = 22060
    // pixels.
    QCOMPARE(bounds.width() * bounds.height() < gaugeArea / 2, small);

    // The window's screen image is cut to the gauge's geometry, which is in the window's
    // coordinates, and converted to RGB32 so alpha plays no part.
    const QImage onScreen = QGuiApplication::primaryScreen()
                                ->grabWindow(window.winId())
                                .toImage()
                                .copy(gauge->geometry())
                                .convertToFormat(QImage::Format_RGB32);
    // grab() paints the gauge whole at its new value, giving the reference for what the partial
    // repaint left on screen.
    const QImage whole = gauge->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(onScreen.size(), whole.size());
    int worst = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb a = onScreen.pixel(x, y);
            const QRgb b = whole.pixel(x, y);
            // Keeps the largest difference of any one colour channel over all pixels.
            worst = qMax(worst, qMax(qAbs(qRed(a) - qRed(b)),
                                     qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)))));
        }
    }
    // A cut outline's antialiased edges may land a few levels apart from the
    // whole one's; anything left unpainted or stale is far more.
    QVERIFY2(worst <= 6, qPrintable(QStringLiteral("differs by %1").arg(worst)));
}

void TestQuc::progressBarValueAndText_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("text");

    QTest::newRow("quarter") << 0 << 1000 << 250 << 250 << "25%";
    QTest::newRow("rounds down") << 0 << 100 << 29 << 29 << "29%";
    // Byte counts times 100 would overflow 32 bits here.
    QTest::newRow("last byte missing") << 0 << 40000000 << 39999999 << 39999999 << "99%";
    QTest::newRow("done") << 0 << 40000000 << 40000000 << 40000000 << "100%";
    // 1500 clamps to the maximum, 1000.
    QTest::newRow("above") << 0 << 1000 << 1500 << 1000 << "100%";
    QTest::newRow("below") << 0 << 1000 << -5 << 0 << "0%";
    // (150 − 100) / (200 − 100) = 50%.
    QTest::newRow("offset range") << 100 << 200 << 150 << 150 << "50%";
    // With the minimum and maximum both 0, the value 10 clamps to 0 and the text shows 0%.
    QTest::newRow("empty range") << 0 << 0 << 10 << 0 << "0%";
}

void TestQuc::progressBarValueAndText()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, input);
    QFETCH(int, expected);
    QFETCH(QString, text);

    ProgressBarColor bar;
    bar.setRange(minValue, maxValue);
    bar.setValue(input);
    // value() returns the clamped number, and text() shows the share of the range in whole
    // percent, cut down.
    QCOMPARE(bar.value(), expected);
    QCOMPARE(bar.text(), text);
}

void TestQuc::progressBarFillsToValue()
{
    const QColor done(76, 230, 0);
    const QColor empty(22, 22, 26);
    ProgressBarColor bar;
    bar.resize(471, 51);
    bar.setBarColor(done);
    bar.setBarBgColor(empty);
    bar.setRange(0, 1000);
    bar.setValue(500);
    const QImage image = render(bar);

    // Rows above and below the centred text.
    for (const int y : {10, 42}) {
        // At half of 0..1000, x = 118 (471 × 0.25) must be in the fill and x = 353 (471 × 0.75) in
        // the background, and the background is checked more tightly.
        QVERIFY(near(image.pixel(qRound(471 * 0.25), y), done, 60));
        QVERIFY(near(image.pixel(qRound(471 * 0.75), y), empty, 10));
    }
}

// A transfer sets the bar once per 8 bytes of a file of many kilobytes;
// most of those values look the same on the screen.
void TestQuc::progressBarPaintsOnlyVisibleChanges()
{
    // Counts paint events while still painting through the base class.
    struct CountingBar : ProgressBarColor {
        int paints = 0;
        void paintEvent(QPaintEvent *event) override
        {
            ++paints;
            ProgressBarColor::paintEvent(event);
        }
    } bar;
    // The 471-pixel width and the 0..65536 range set the bounds checked at the end.
    bar.resize(471, 51);
    bar.setRange(0, 65536);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The paints from showing run before the count is reset, so only those caused by setValue are
    // counted.
    QCoreApplication::processEvents();
    bar.paints = 0;
    int value = 0;
    // Going from 0 to 65536 in steps of 8 makes 8193 calls, each followed by event processing so
    // that any repaint it asks for is delivered.
    for (; value <= 65536; value += 8) {
        bar.setValue(value);
        QCoreApplication::processEvents();
    }
    // The last call sets exactly the maximum; then at most 471 + 100 = 571 paints are allowed, and
    // at least 100, as the text passes each percent.
    QCOMPARE(bar.value(), 65536);
    // At most one paint per device pixel of fill and per percent.
    QVERIFY2(bar.paints <= 471 + 100 && bar.paints >= 100, qPrintable(QString::number(bar.paints)));
}

void TestQuc::roundCircleTurnsBothWays()
{
    RoundCircle ring;
    ring.setRotateStep(6);
    ring.setClockWise(true);
    ring.advance();
    ring.advance();
    // Two clockwise steps of 6 give 12.
    QCOMPARE(ring.headAngle(), 12);

    ring.setClockWise(false);
    for (int i = 0; i < 3; ++i)
        ring.advance();
    // Three anticlockwise steps from 12 reach -6, which wraps to 354.
    QCOMPARE(ring.headAngle(), 354);
}

void TestQuc::roundCircleRunsOnlyWhenShown()
{
    QWidget window;
    RoundCircle ring(&window);
    // The ring's animation timer is found as a child, and it must be idle before the window is
    // shown.
    QTimer *timer = ring.findChild<QTimer *>();
    QVERIFY(timer);
    QVERIFY(!timer->isActive());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(timer->isActive());
    // Waits for timer ticks to move the head off 0.
    QTRY_VERIFY(ring.headAngle() != 0);

    window.hide();
    // Hiding the parent window stops the timer at once.
    QVERIFY(!timer->isActive());
}

void TestQuc::colorComboBoxIsAComboBox()
{
    // The settings pages fill, clear and watch it like any QComboBox.
    ColorComboBox box;
    // Connected by signature text to the int overload of currentIndexChanged.
    QSignalSpy spy(&box, SIGNAL(currentIndexChanged(int)));
    // The first item added to an empty box becomes current, which emits index 0.
    box.addItems({QStringLiteral("Race"), QStringLiteral("F1")});
    box.setCurrentIndex(1);
    QCOMPARE(box.currentText(), QStringLiteral("F1"));
    box.clear();
    QCOMPARE(box.count(), 0);
    QCOMPARE(spy.count(), 3); // 0 on the first item, 1, then -1 on clear
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
    QCOMPARE(spy.at(2).at(0).toInt(), -1);
}

QTEST_MAIN(TestQuc)
#include "tst_quc.moc"
