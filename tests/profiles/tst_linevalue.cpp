// A line edit's text as the device and the profiles get it.
#include "tuner/profiles/linevalue.h"

#include <QtTest>

// Checks that profiles::lineValue reads a line edit's text as a decimal int. It gives 0 for text
// it can't read whole: empty text, trailing letters, a 0x prefix or a number past the int range. A
// leading zero still reads as decimal.
class TestLineValue : public QObject
{
    Q_OBJECT

private slots:
    void lineValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "35" << 35;
        QTest::newRow("negative") << "-25" << -25;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letters") << "4a" << 0;
        QTest::newRow("leading zero stays decimal") << "010" << 10;
        QTest::newRow("hex is not a number here") << "0x10" << 0;
        QTest::newRow("too large for int") << "99999999999" << 0;
    }
    void lineValue()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(profiles::lineValue(text), value);
    }
};

QTEST_APPLESS_MAIN(TestLineValue)
#include "tst_linevalue.moc"
