// Steering-angle gauge: value and range rules, the animation walk, and where
// the painting lands on screen.
#include "tuner/gauge/gaugearc.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>
#include <QtMath>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

QImage render(GaugeArc &gauge)
{
    // Premultiplied ARGB32 keeps the 32-bit pixels that inkBounds reads straight from each scan
    // line.
    QImage image(gauge.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // No window background: only what the gauge paints itself reaches the image.
    gauge.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // The empty region makes QWidget::render draw the whole widget.
    return image;
}

// Bounding box of every pixel that received paint.
QRect inkBounds(const QImage &image)
{
    // The start values are past each edge, so the first painted pixel sets all four bounds; right
    // stays -1 only if nothing was painted.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Any alpha above zero counts, so faint antialiased edges widen the box too.
            if (qAlpha(line[x]) > 0) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    // With no painted pixel an empty QRect comes back; a single painted pixel at (3, 5) gives a
    // 1x1 rect at (3, 5).
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool isPointerRed(QRgb pixel)
{
    // The limits leave room for antialiasing, which blends the pure red pointer with what lies
    // beside it.
    return qAlpha(pixel) > 150 && qRed(pixel) > 180 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// Screen position of a point at `radius` logical units from the hub, turned
// `degrees` clockwise from straight down, for a gauge of the given size.
QPoint gaugePoint(const QSize &size, double radius, double degrees)
{
    // The gauge is treated as a 200-unit square scaled to the shorter side. For 400x400, radius 40
    // at 0 degrees lands on (200, 280), straight below the hub; at 90 degrees it lands on (120,
    // 200), to the left.
    const double scale = qMin(size.width(), size.height()) / 200.0;
    const double rad = qDegreesToRadians(degrees);
    // size.width() / 2 is integer division, so a width of 221 puts the hub at x = 110.
    return QPoint(qRound(size.width() / 2 - radius * std::sin(rad) * scale),
                  qRound(size.height() / 2 + radius * std::cos(rad) * scale));
}

QTimer *animationTimer(GaugeArc &gauge)
{
    // findChild returns the first QTimer child found; the tests take it to be the animation timer.
    return gauge.findChild<QTimer *>();
}

} // namespace

// Every case builds its own GaugeArc; animation ticks are called by hand except in
// animationRunsOnItsTimer, which lets the event loop run them.
class TestGaugeArc : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void setValue_data();
    void setValue();
    void rangeChanges_data();
    void rangeChanges();
    void rejectedSettings_data();
    void rejectedSettings();
    void propertiesByName_data();
    void propertiesByName();
    void animationWalk_data();
    void animationWalk();
    void animationTurnsBack();
    void animationStepMustBePositive_data();
    void animationStepMustBePositive();
    void animationRunsOnItsTimer();
    void paintsCentredSquare_data();
    void paintsCentredSquare();
    void pointerFollowsValue_data();
    void pointerFollowsValue();
    void valueTextUsesPrecision_data();
    void valueTextUsesPrecision();
    void scaleFollowsEveryChange_data();
    void scaleFollowsEveryChange();
};

void TestGaugeArc::defaults()
{
    GaugeArc gauge;
    QCOMPARE(gauge.minValue(), 0.0);
    QCOMPARE(gauge.maxValue(), 100.0);
    QCOMPARE(gauge.value(), 0.0);
    QCOMPARE(gauge.displayedValue(), 0.0);
    QCOMPARE(gauge.precision(), 0);
    QCOMPARE(gauge.scaleMajor(), 10);
    QCOMPARE(gauge.scaleMinor(), 10);
    QCOMPARE(gauge.startAngle(), 45);
    QCOMPARE(gauge.endAngle(), 45);
    QCOMPARE(gauge.animation(), false);
    QCOMPARE(gauge.animationStep(), 0.5);
    QCOMPARE(gauge.arcColor(), QColor(50, 50, 50));
    QCOMPARE(gauge.scaleColor(), QColor(60, 60, 60));
    QCOMPARE(gauge.scaleNumColor(), QColor(20, 20, 20));
    QCOMPARE(gauge.pointerColor(), QColor(255, 107, 107));
    QCOMPARE(gauge.textColor(), QColor(100, 184, 255));
    QCOMPARE(gauge.pointerStyle(), GaugeArc::PointerStyle_Indicator);
    QCOMPARE(gauge.font().family(), QStringLiteral("Arial"));
    QCOMPARE(gauge.font().pointSize(), 7);
    QCOMPARE(gauge.sizeHint(), QSize(200, 200));
    QCOMPARE(gauge.minimumSizeHint(), QSize(50, 50));

    QTimer *timer = animationTimer(gauge);
    QVERIFY(timer);
    // A 10 ms timer that stays idle until an animated change starts it.
    QCOMPARE(timer->interval(), 10);
    QVERIFY(!timer->isActive());
}

void TestGaugeArc::setValue_data()
{
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<double>("initial");
    QTest::addColumn<double>("input");
    QTest::addColumn<bool>("asInt");
    QTest::addColumn<double>("expected");
    // The int arguments that valueChanged emitted, in order; an empty list means no emission.
    QTest::addColumn<QList<int>>("emitted");

    using L = QList<int>;
    // 42.7 is stored as is, but the signal carries the int 42; the negative row gives -42,
    // truncated toward zero.
    QTest::newRow("inside, truncated") << 0.0 << 100.0 << 0.0 << 42.7 << false << 42.7 << L{42};
    QTest::newRow("negative truncates toward zero")
        << -450.0 << 450.0 << 0.0 << -42.7 << false << -42.7 << L{-42};
    QTest::newRow("above max ignored") << 0.0 << 100.0 << 20.0 << 150.0 << false << 20.0 << L{};
    // Both ends of the range are inclusive (100 and 0 are accepted), but 100.01 already lies
    // outside and is dropped.
    QTest::newRow("just above max ignored") << 0.0 << 100.0 << 20.0 << 100.01 << false << 20.0 << L{};
    QTest::newRow("below min ignored") << 0.0 << 100.0 << 20.0 << -0.5 << false << 20.0 << L{};
    // Setting the value the gauge already holds emits nothing.
    QTest::newRow("equal ignored") << -450.0 << 450.0 << 0.0 << 0.0 << false << 0.0 << L{};
    QTest::newRow("max accepted") << 0.0 << 100.0 << 0.0 << 100.0 << false << 100.0 << L{100};
    QTest::newRow("min accepted") << 0.0 << 100.0 << 50.0 << 0.0 << false << 0.0 << L{0};
    QTest::newRow("int inside") << -450.0 << 450.0 << 0.0 << -300.0 << true << -300.0 << L{-300};
    QTest::newRow("int outside ignored") << 0.0 << 100.0 << 0.0 << 540.0 << true << 0.0 << L{};
    QTest::newRow("int equal ignored") << -450.0 << 450.0 << 12.0 << 12.0 << true << 12.0 << L{};
}

void TestGaugeArc::setValue()
{
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(double, initial);
    QFETCH(double, input);
    QFETCH(bool, asInt);
    QFETCH(double, expected);
    QFETCH(QList<int>, emitted);

    GaugeArc gauge;
    // The range is set first so that the initial value is accepted.
    gauge.setRange(minValue, maxValue);
    gauge.setValue(initial);
    QCOMPARE(gauge.value(), initial);

    // The spy is made after the initial value, so only the call under test shows up in it.
    QSignalSpy spy(&gauge, &GaugeArc::valueChanged);
    // asInt picks the int overload of setValue instead of the double one.
    if (asInt)
        gauge.setValue(static_cast<int>(input));
    else
        gauge.setValue(input);

    QCOMPARE(gauge.value(), expected);
    // Without animation the displayed value moves together with the value.
    QCOMPARE(gauge.displayedValue(), expected); // no animation: shown at once
    QList<int> got;
    for (const QList<QVariant> &args : qAsConst(spy))
        got << args.at(0).toInt();
    QCOMPARE(got, emitted);
}

void TestGaugeArc::rangeChanges_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("expectedMin");
    QTest::addColumn<double>("expectedMax");

    // The gauge starts at 0 ... 100 showing 50.
    QTest::newRow("range") << "setRange" << -450.0 << 450.0 << -450.0 << 450.0;
    // An empty range (min equal to max) and a reversed one leave the old 0 to 100 in place.
    QTest::newRow("range empty ignored") << "setRange" << 5.0 << 5.0 << 0.0 << 100.0;
    QTest::newRow("range reversed ignored") << "setRange" << 10.0 << 5.0 << 0.0 << 100.0;
    // 60 to 80 is accepted even though the value 50 now lies outside it.
    QTest::newRow("range leaves value outside") << "setRange" << 60.0 << 80.0 << 60.0 << 80.0;
    QTest::newRow("int range") << "setRangeInt" << -270.0 << 270.0 << -270.0 << 270.0;
    QTest::newRow("int range empty ignored") << "setRangeInt" << 5.0 << 5.0 << 0.0 << 100.0;
    QTest::newRow("int range reversed ignored") << "setRangeInt" << 8.0 << -8.0 << 0.0 << 100.0;
    QTest::newRow("min") << "setMinValue" << 20.0 << 0.0 << 20.0 << 100.0;
    // setMinValue is refused when the new minimum would reach or pass the current maximum of 100.
    QTest::newRow("min equal to max ignored") << "setMinValue" << 100.0 << 0.0 << 0.0 << 100.0;
    QTest::newRow("min above max ignored") << "setMinValue" << 150.0 << 0.0 << 0.0 << 100.0;
    QTest::newRow("max") << "setMaxValue" << 60.0 << 0.0 << 0.0 << 60.0;
    QTest::newRow("max equal to min ignored") << "setMaxValue" << 0.0 << 0.0 << 0.0 << 100.0;
    // setMaxValue is refused likewise when the new maximum would not lie above the minimum 0.
    QTest::newRow("max below min ignored") << "setMaxValue" << -5.0 << 0.0 << 0.0 << 100.0;
}

void TestGaugeArc::rangeChanges()
{
    QFETCH(QString, call);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, expectedMin);
    QFETCH(double, expectedMax);

    GaugeArc gauge;
    // Set before the spy, so this emission is not counted.
    gauge.setValue(50.0);
    QSignalSpy spy(&gauge, &GaugeArc::valueChanged);

    // b is used only by the two range calls; the single-end setters take a.
    if (call == QLatin1String("setRange"))
        gauge.setRange(a, b);
    else if (call == QLatin1String("setRangeInt"))
        gauge.setRange(static_cast<int>(a), static_cast<int>(b));
    else if (call == QLatin1String("setMinValue"))
        gauge.setMinValue(a);
    else if (call == QLatin1String("setMaxValue"))
        gauge.setMaxValue(a);
    else
        QFAIL("unknown call");

    QCOMPARE(gauge.minValue(), expectedMin);
    QCOMPARE(gauge.maxValue(), expectedMax);
    // A range change never moves the value, even when it now lies outside.
    QCOMPARE(gauge.value(), 50.0);
    QCOMPARE(gauge.displayedValue(), 50.0);
    QCOMPARE(spy.count(), 0);
}

void TestGaugeArc::rejectedSettings_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("expected");

    // Precision is kept from 0 to 3 as the rows show; 4 and -1 leave the default 0.
    QTest::newRow("precision 4 ignored") << QByteArray("precision") << 4 << 0;
    QTest::newRow("precision 3 kept") << QByteArray("precision") << 3 << 3;
    QTest::newRow("precision negative ignored") << QByteArray("precision") << -1 << 0;
    // Division counts must be at least 1; 0 and negatives keep the default 10.
    QTest::newRow("scaleMajor 0 ignored") << QByteArray("scaleMajor") << 0 << 10;
    QTest::newRow("scaleMajor negative ignored") << QByteArray("scaleMajor") << -3 << 10;
    QTest::newRow("scaleMajor 1 kept") << QByteArray("scaleMajor") << 1 << 1;
    QTest::newRow("scaleMinor 0 ignored") << QByteArray("scaleMinor") << 0 << 10;
    QTest::newRow("scaleMinor 1 kept") << QByteArray("scaleMinor") << 1 << 1;
}

void TestGaugeArc::rejectedSettings()
{
    QFETCH(QByteArray, property);
    QFETCH(int, input);
    QFETCH(int, expected);

    GaugeArc gauge;
    // A size is needed, or render would give an empty image and the ink check below would fail for
    // the wrong reason.
    gauge.resize(200, 200);
    // setProperty returns true for a declared property even when the gauge refuses the value, so
    // the readback below is what tells kept from refused.
    QVERIFY(gauge.setProperty(property.constData(), input));
    QCOMPARE(gauge.property(property.constData()).toInt(), expected);

    // Whatever was kept must still paint (a zero division count would not).
    const QImage image = render(gauge);
    QVERIFY(!inkBounds(image).isEmpty());
}

void TestGaugeArc::propertiesByName_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("expected");

    // The window sets the colours by name; ints arrive where doubles are stored.
    QTest::newRow("minValue") << QByteArray("minValue") << QVariant(-10) << QVariant(-10.0);
    // The int 4095 is stored in a double property and reads back as 4095.0.
    QTest::newRow("maxValue") << QByteArray("maxValue") << QVariant(4095) << QVariant(4095.0);
    QTest::newRow("value") << QByteArray("value") << QVariant(5) << QVariant(5.0);
    QTest::newRow("precision") << QByteArray("precision") << QVariant(2) << QVariant(2);
    QTest::newRow("scaleMajor") << QByteArray("scaleMajor") << QVariant(5) << QVariant(5);
    QTest::newRow("scaleMinor") << QByteArray("scaleMinor") << QVariant(4) << QVariant(4);
    QTest::newRow("startAngle") << QByteArray("startAngle") << QVariant(30) << QVariant(30);
    QTest::newRow("endAngle") << QByteArray("endAngle") << QVariant(60) << QVariant(60);
    QTest::newRow("animation") << QByteArray("animation") << QVariant(true) << QVariant(true);
    QTest::newRow("animationStep") << QByteArray("animationStep") << QVariant(1.5) << QVariant(1.5);
    const QColor white(253, 253, 253);
    QTest::newRow("arcColor") << QByteArray("arcColor") << QVariant(white) << QVariant(white);
    QTest::newRow("scaleColor") << QByteArray("scaleColor") << QVariant(white) << QVariant(white);
    QTest::newRow("scaleNumColor") << QByteArray("scaleNumColor") << QVariant(white) << QVariant(white);
    QTest::newRow("pointerColor") << QByteArray("pointerColor") << QVariant(QColor(255, 0, 0))
                                  << QVariant(QColor(255, 0, 0));
    QTest::newRow("textColor") << QByteArray("textColor") << QVariant(QColor(255, 255, 255))
                               << QVariant(QColor(255, 255, 255));
    // 3 is taken as the enum's number; the next row passes the enumerator's name as a string,
    // which Qt converts through the registered enum.
    QTest::newRow("pointerStyle by number")
        << QByteArray("pointerStyle") << QVariant(3) << QVariant(int(GaugeArc::PointerStyle_Triangle));
    QTest::newRow("pointerStyle by name")
        << QByteArray("pointerStyle") << QVariant(QStringLiteral("PointerStyle_Circle"))
        << QVariant(int(GaugeArc::PointerStyle_Circle));
}

void TestGaugeArc::propertiesByName()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, input);
    QFETCH(QVariant, expected);

    GaugeArc gauge;
    QVERIFY(gauge.setProperty(property.constData(), input));
    QVariant actual = gauge.property(property.constData());
    // The enum comes back as a QVariant of the enum type, which would not compare equal to the
    // plain int in expected.
    if (property == "pointerStyle")
        actual = actual.toInt(); // the enum reads back as its own type
    QCOMPARE(actual, expected);
}

void TestGaugeArc::animationWalk_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("ticksToArrive");
    QTest::addColumn<double>("restsAt");

    // 0 to 10 in steps of 0.5 takes 20 ticks and ends exactly on 10.
    QTest::newRow("up 0 to 10") << 0.0 << 10.0 << 0.5 << 20 << 10.0;
    // After 20 ticks the needle is at 10.0, short of 10.3, so tick 21 takes it to 10.5 and it
    // stays there.
    QTest::newRow("up past the target") << 0.0 << 10.3 << 0.5 << 21 << 10.5;
    // 0, 2, 4, 6, 8, then 10 on tick 5: one whole step past the target 9.
    QTest::newRow("up in big steps") << 0.0 << 9.0 << 2.0 << 5 << 10.0;
    // 10 minus 16 steps of 0.5 is 2.0, already below 2.3, so it rests there.
    QTest::newRow("down 10 to 2.3") << 10.0 << 2.3 << 0.5 << 16 << 2.0;
    // 3 to -3 is 12 steps of 0.5, with no special handling at zero.
    QTest::newRow("down through zero") << 3.0 << -3.0 << 0.5 << 12 << -3.0;
}

void TestGaugeArc::animationWalk()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, step);
    QFETCH(int, ticksToArrive);
    QFETCH(double, restsAt);

    GaugeArc gauge;
    // Widened so the negative targets are accepted.
    gauge.setRange(-450, 450);
    gauge.setValue(from);
    gauge.setAnimationStep(step);
    gauge.setAnimation(true);
    QTimer *timer = animationTimer(gauge);

    // Ticks are driven by hand (the event loop never runs here), so the walk
    // is counted exactly.
    gauge.setValue(to);
    QCOMPARE(gauge.value(), to);
    QVERIFY(timer->isActive());
    QCOMPARE(gauge.displayedValue(), from);

    // Ticks 1 to ticksToArrive-1 each move exactly one step toward the target, and the timer keeps
    // running.
    for (int tick = 1; tick < ticksToArrive; ++tick) {
        gauge.updateValue();
        QVERIFY2(timer->isActive(), qPrintable(QStringLiteral("stopped early at tick %1").arg(tick)));
        const double expected = from + (to > from ? step : -step) * tick;
        QCOMPARE(gauge.displayedValue(), expected);
    }

    // The last tick lands on restsAt, which can be past the target.
    gauge.updateValue();
    QCOMPARE(gauge.displayedValue(), restsAt);
    QVERIFY(timer->isActive()); // arrival is noticed on the next tick

    // Only the tick after arrival stops the timer, and it leaves the overshoot in place, for
    // example 10.5 against a target of 10.3.
    gauge.updateValue();
    QVERIFY(!timer->isActive());
    QCOMPARE(gauge.displayedValue(), restsAt); // not snapped to the target
    QCOMPARE(gauge.value(), to);
}

void TestGaugeArc::animationTurnsBack()
{
    GaugeArc gauge;
    gauge.setAnimation(true);
    QTimer *timer = animationTimer(gauge);

    gauge.setValue(10.0);
    // Default step 0.5: four ticks from 0 reach 2.0.
    for (int i = 0; i < 4; ++i)
        gauge.updateValue();
    QCOMPARE(gauge.displayedValue(), 2.0);

    // A new, lower reading mid-walk turns the needle round.
    gauge.setValue(1.0);
    // The target is now below the needle, so the steps run downward: 2.0 to 1.5, then 1.0.
    gauge.updateValue();
    QCOMPARE(gauge.displayedValue(), 1.5);
    gauge.updateValue();
    QCOMPARE(gauge.displayedValue(), 1.0);
    QVERIFY(timer->isActive());
    // One more tick to notice arrival and stop.
    gauge.updateValue();
    QVERIFY(!timer->isActive());
    QCOMPARE(gauge.displayedValue(), 1.0);
}

void TestGaugeArc::animationStepMustBePositive_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("kept");
    QTest::newRow("zero") << 0.0 << 0.5;
    QTest::newRow("negative") << -0.5 << 0.5;
    // NaN, infinity, zero and negatives all leave the default 0.5.
    QTest::newRow("not a number") << std::nan("") << 0.5;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0.5;
    QTest::newRow("positive") << 2.5 << 2.5;
}

// Whatever step is offered, a change still arrives and the timer stops.
void TestGaugeArc::animationStepMustBePositive()
{
    QFETCH(double, step);
    QFETCH(double, kept);
    GaugeArc gauge;
    gauge.setAnimation(true);
    gauge.setAnimationStep(step);
    QCOMPARE(gauge.animationStep(), kept);

    gauge.setValue(10.0);
    QTimer *timer = animationTimer(gauge);
    // ceil(10 / step) ticks to arrive and one more to stop: 21 ticks for 0.5, 5 for 2.5.
    const int ticks = static_cast<int>(std::ceil(10.0 / kept)) + 1;
    for (int tick = 0; tick < ticks; ++tick)
        gauge.updateValue();
    QVERIFY(!timer->isActive());
    QCOMPARE(gauge.displayedValue(), 10.0);
}

void TestGaugeArc::animationRunsOnItsTimer()
{
    GaugeArc gauge;
    gauge.setAnimation(true);
    gauge.setValue(10.0);
    QTimer *timer = animationTimer(gauge);
    QVERIFY(timer->isActive());
    // The event loop runs the 10 ms ticks here; about 21 are needed at the default step, well
    // inside the 10 s limit.
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 10000);
    QCOMPARE(gauge.displayedValue(), 10.0);
}

void TestGaugeArc::paintsCentredSquare_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide 400x200") << QSize(400, 200);
    QTest::newRow("tall 200x400") << QSize(200, 400);
    // Odd sizes check the integer centre and the shorter-side scale together.
    QTest::newRow("form size 221x201") << QSize(221, 201);
    QTest::newRow("large 600x600") << QSize(600, 600);
}

void TestGaugeArc::paintsCentredSquare()
{
    QFETCH(QSize, size);

    GaugeArc gauge;
    gauge.resize(size);
    const QRect ink = inkBounds(render(gauge));

    // The outer arc (radius 98, pen 2) is the widest and highest thing drawn:
    // 99 logical units each side of the centre.
    const double scale = qMin(size.width(), size.height()) / 200.0;
    // Integer division, as in gaugePoint: 221 gives 110.
    const double centreX = size.width() / 2;
    const double centreY = size.height() / 2;
    const double reach = 99 * scale;

    // The 1.5 pixel slack absorbs antialiasing and rounding; right()+1 is the pixel edge just past
    // the last painted column.
    QVERIFY2(qAbs(ink.left() - (centreX - reach)) <= 1.5, qPrintable(QString::number(ink.left())));
    QVERIFY2(qAbs(ink.right() + 1 - (centreX + reach)) <= 1.5, qPrintable(QString::number(ink.right())));
    QVERIFY2(qAbs(ink.top() - (centreY - reach)) <= 1.5, qPrintable(QString::number(ink.top())));
    // The default angles leave the scale open at the bottom, so the lowest ink lies above the
    // circle's bottom and only an upper bound is checked.
    QVERIFY(ink.bottom() < centreY + reach);
}

void TestGaugeArc::pointerFollowsValue_data()
{
    QTest::addColumn<GaugeArc::PointerStyle>("style");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("radius"); // where the shape certainly is

    using S = GaugeArc;
    QTest::newRow("needle at min") << S::PointerStyle_Indicator << 0.0 << 40.0;
    QTest::newRow("needle at top") << S::PointerStyle_Indicator << 50.0 << 40.0;
    QTest::newRow("needle at 80") << S::PointerStyle_Indicator << 80.0 << 55.0;
    QTest::newRow("needle at max") << S::PointerStyle_Indicator << 100.0 << 30.0;
    QTest::newRow("needle with spine at 25") << S::PointerStyle_IndicatorR << 25.0 << 60.0;
    QTest::newRow("needle with spine at 64") << S::PointerStyle_IndicatorR << 64.0 << 70.0;
    QTest::newRow("disc at min") << S::PointerStyle_Circle << 0.0 << 46.0;
    QTest::newRow("disc at 70") << S::PointerStyle_Circle << 70.0 << 46.0;
    QTest::newRow("triangle at 10") << S::PointerStyle_Triangle << 10.0 << 59.0;
    QTest::newRow("triangle at 90") << S::PointerStyle_Triangle << 90.0 << 59.0;
}

void TestGaugeArc::pointerFollowsValue()
{
    QFETCH(GaugeArc::PointerStyle, style);
    QFETCH(double, value);
    QFETCH(double, radius);

    GaugeArc gauge;
    gauge.resize(400, 400);
    const QColor blue(0, 0, 255);
    // Everything but the pointer is drawn in blue, so a red pixel can only come from the pointer.
    gauge.setArcColor(blue);
    gauge.setScaleColor(blue);
    gauge.setScaleNumColor(blue);
    gauge.setTextColor(blue);
    gauge.setPointerColor(QColor(255, 0, 0));
    gauge.setPointerStyle(style);
    gauge.setValue(value);
    const QImage image = render(gauge);

    // Default scale: 270 degrees starting 45 degrees clockwise from the bottom.
    const double angle = 45.0 + 270.0 * value / 100.0;
    const QPoint on = gaugePoint(gauge.size(), radius, angle);
    QVERIFY2(isPointerRed(image.pixel(on)),
             qPrintable(QStringLiteral("no pointer at (%1, %2)").arg(on.x()).arg(on.y())));

    // A quarter turn away at the same radius there is no pointer.
    for (const double away : {angle - 90.0, angle + 90.0}) {
        const QPoint off = gaugePoint(gauge.size(), radius, away);
        QVERIFY2(!isPointerRed(image.pixel(off)),
                 qPrintable(QStringLiteral("pointer at (%1, %2)").arg(off.x()).arg(off.y())));
    }
}

void TestGaugeArc::valueTextUsesPrecision_data()
{
    QTest::addColumn<int>("precision");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("two decimals") << 2 << 12.5 << "12.50";
    // Precision 0 rounds 12.4 to "12".
    QTest::newRow("no decimals") << 0 << 12.4 << "12";
    QTest::newRow("three decimals") << 3 << 7.25 << "7.250";
    QTest::newRow("negative") << 1 << -3.0 << "-3.0";
}

void TestGaugeArc::valueTextUsesPrecision()
{
    QFETCH(int, precision);
    QFETCH(double, value);
    QFETCH(QString, text);

    // Only the value text is visible, so its ink can be compared with the
    // expected text drawn the same way.
    GaugeArc gauge;
    gauge.resize(400, 400);
    // Widened so that -3.0 is accepted.
    gauge.setRange(-100, 100);
    // Transparent colours leave the value text as the only ink.
    for (const char *hidden : {"arcColor", "scaleColor", "scaleNumColor", "pointerColor"})
        gauge.setProperty(hidden, QColor(Qt::transparent));
    gauge.setTextColor(Qt::white);
    gauge.setPrecision(precision);
    gauge.setValue(value);
    const QRect actual = inkBounds(render(gauge));

    QImage expectedImage(gauge.size(), QImage::Format_ARGB32_Premultiplied);
    expectedImage.fill(Qt::transparent);
    // Point sizes must turn into the same pixel sizes as on the widget.
    expectedImage.setDotsPerMeterX(qRound(gauge.logicalDpiX() / 0.0254));
    expectedImage.setDotsPerMeterY(qRound(gauge.logicalDpiY() / 0.0254));
    {
        QPainter painter(&expectedImage);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // Moving to the centre and scaling by 2 gives a 400-pixel widget the 200-unit frame that
        // gaugePoint uses.
        painter.translate(200, 200);
        painter.scale(2.0, 2.0);
        painter.setPen(Qt::white);
        QFont font;
        font.setFamily(QStringLiteral("Arial"));
        font.setPointSize(18);
        painter.setFont(font);
        // The expected text sits in a box 50 to 83 units below the hub, centred across the width.
        painter.drawText(QRectF(-100, 50, 200, 33), Qt::AlignCenter, text);
    }
    const QRect expected = inkBounds(expectedImage);

    QVERIFY(!expected.isEmpty());
    // Two pixels of slack per edge absorb glyph antialiasing and rounding.
    QVERIFY2(qAbs(actual.left() - expected.left()) <= 2 && qAbs(actual.right() - expected.right()) <= 2
                 && qAbs(actual.top() - expected.top()) <= 2
                 && qAbs(actual.bottom() - expected.bottom()) <= 2,
             qPrintable(QStringLiteral("ink %1,%2 %3x%4, expected %5,%6 %7x%8")
                            .arg(actual.x())
                            .arg(actual.y())
                            .arg(actual.width())
                            .arg(actual.height())
                            .arg(expected.x())
                            .arg(expected.y())
                            .arg(expected.width())
                            .arg(expected.height())));
}

// The scale is kept between paints; a gauge changed after a paint must look
// exactly like one built with the new settings.
void TestGaugeArc::scaleFollowsEveryChange_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("range") << "maxValue" << QVariant(400.0);
    QTest::newRow("lower end") << "minValue" << QVariant(-400.0);
    QTest::newRow("precision") << "precision" << QVariant(2);
    QTest::newRow("major divisions") << "scaleMajor" << QVariant(6);
    QTest::newRow("minor divisions") << "scaleMinor" << QVariant(4);
    QTest::newRow("start angle") << "startAngle" << QVariant(60);
    QTest::newRow("end angle") << "endAngle" << QVariant(20);
    QTest::newRow("tick colour") << "scaleColor" << QVariant(QColor(200, 30, 30));
    QTest::newRow("number colour") << "scaleNumColor" << QVariant(QColor(30, 200, 30));
}

void TestGaugeArc::scaleFollowsEveryChange()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    GaugeArc painted;
    painted.resize(221, 201);
    // The first paint builds the kept scale; the image itself is not needed.
    render(painted);
    QVERIFY(painted.setProperty(property.toLatin1().constData(), value));

    GaugeArc fresh;
    fresh.resize(221, 201);
    QVERIFY(fresh.setProperty(property.toLatin1().constData(), value));
    // QImage equality compares size, format and every pixel, so any part of the scale left over
    // from before the change shows up here.
    QCOMPARE(render(painted), render(fresh));

    // A new size and font too.
    painted.resize(300, 300);
    fresh.resize(300, 300);
    QCOMPARE(render(painted), render(fresh));
    // Both get the same font change before being rendered again.
    QFont font = painted.font();
    font.setPointSize(9);
    painted.setFont(font);
    fresh.setFont(font);
    QCOMPARE(render(painted), render(fresh));
}

// With QtWidgets included, QTEST_MAIN creates a QApplication, which the gauge needs as a widget.
QTEST_MAIN(TestGaugeArc)
#include "tst_gaugearc.moc"
