// The windows' style sheets name their pictures by resource path; a picture
// that is missing, misnamed or of the wrong kind leaves a lamp, tab or button
// blank without any error. Each one is loaded here exactly as a sheet spells it.
#include "images/skinimages.h"

#include <QImage>
#include <QImageReader>
#include <QtTest>

class SkinImagesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { images::registerSkinImages(); }
    void loadsAsTheStyleSheetNamesIt_data();
    void loadsAsTheStyleSheetNamesIt();
};

void SkinImagesTest::loadsAsTheStyleSheetNamesIt_data()
{
    QTest::addColumn<QString>("url");       // as written inside url(...)
    QTest::addColumn<QByteArray>("format"); // what the file really is
    QTest::addColumn<QSize>("size");        // twice the widget it dresses

    const QSize tab(164, 180);
    const QSize bezelLamp(82, 82);
    const QSize flushLamp(62, 62);

    // Tuner: navigation tabs, selected and not.
    QTest::newRow("tab settings") << ":/tabsetting.png" << QByteArray("png") << tab;
    QTest::newRow("tab settings idle") << ":/tabsetting1.jpg" << QByteArray("jpeg") << tab;
    QTest::newRow("tab calibration") << ":/tabshow.png" << QByteArray("png") << tab;
    QTest::newRow("tab calibration idle") << ":/tabshow1.jpg" << QByteArray("jpeg") << tab;
    QTest::newRow("tab system") << ":/tabmessage.png" << QByteArray("png") << tab;
    QTest::newRow("tab system idle") << ":/tabmessage1.png" << QByteArray("png") << tab;

    // Tuner: connection lamps, set both as border-image (":/") and as image ("://").
    QTest::newRow("lamp grey border") << ":/LedGrayThree.png" << QByteArray("png") << bezelLamp;
    QTest::newRow("lamp grey image") << "://LedGrayThree.png" << QByteArray("png") << bezelLamp;
    QTest::newRow("lamp red image") << "://LedRedThree.png" << QByteArray("png") << bezelLamp;
    QTest::newRow("lamp green image") << "://LedGreenThree.png" << QByteArray("png") << bezelLamp;

    // Tuner: button and fault-code lamps.
    QTest::newRow("button lamp border") << ":/LEDGrayG.png" << QByteArray("png") << flushLamp;
    QTest::newRow("button lamp image") << "://LEDGrayG.png" << QByteArray("png") << flushLamp;
    QTest::newRow("fault lamp green") << "://LedGreen.png" << QByteArray("png") << flushLamp;
    QTest::newRow("fault lamp red") << "://LedRed.png" << QByteArray("png") << flushLamp;

    // Tuner: panels and title-bar glyphs.
    QTest::newRow("steering dial") << ":/YibIAO.png" << QByteArray("png") << QSize(502, 502);
    QTest::newRow("axis card") << ":/tab2yibiao.png" << QByteArray("png") << QSize(402, 342);
    QTest::newRow("row line") << ":/tab3line.png" << QByteArray("png") << QSize(422, 110);
    QTest::newRow("steering range panel") << ":/ForIn.png" << QByteArray("png") << QSize(960, 160);
    QTest::newRow("system badge") << ":/System.png" << QByteArray("png") << QSize(180, 62);
    QTest::newRow("minimise") << ":/1111.png" << QByteArray("png") << QSize(42, 32);
    QTest::newRow("close") << ":/delete.png" << QByteArray("png") << QSize(42, 32);

    // Updater buttons and the channel tool's title bar share the bundle.
    QTest::newRow("red button") << ":/redone.png" << QByteArray("png") << QSize(322, 72);
    QTest::newRow("red button pressed") << ":/redtwo.png" << QByteArray("png") << QSize(322, 72);
    QTest::newRow("round minimise") << ":/minimize.png" << QByteArray("png") << QSize(32, 32);
    QTest::newRow("round close") << ":/close.png" << QByteArray("png") << QSize(32, 32);
}

void SkinImagesTest::loadsAsTheStyleSheetNamesIt()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);

    QImageReader reader(url);
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);

    // A painter that drew nothing still yields a valid, fully transparent file.
    bool anythingDrawn = false;
    for (int y = 0; y < image.height() && !anythingDrawn; ++y)
        for (int x = 0; x < image.width() && !anythingDrawn; ++x)
            anythingDrawn = qAlpha(image.pixel(x, y)) > 0;
    QVERIFY(anythingDrawn);
}

QTEST_GUILESS_MAIN(SkinImagesTest)
#include "tst_skinimages.moc"
