// The first look at a report from the base: which kind it is and whether the
// tuner keeps it for its 100 ms step.
#include "protocol/inputreport.h"

#include <QtTest>

#include <vector>

// Registers ReportKind with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(protocol::ReportKind)

class TestInputReport : public QObject
{
    Q_OBJECT

private slots:
    void classify_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<protocol::ReportKind>("kind");
        // Kinds other than Block are expected to carry block code 0.
        QTest::addColumn<int>("blockCode");
        using K = protocol::ReportKind;
        QTest::newRow("joystick") << QByteArray::fromHex("01ff7f") << K::Joystick << 0;
        // Behind 80 the block code is the next byte, here 01.
        QTest::newRow("machine block") << QByteArray::fromHex("8001840300") << K::Block << 1;
        QTest::newRow("status block") << QByteArray::fromHex("800a") << K::Block << 0x0A;
        // A code outside the stored set is still a Block and keeps its own value.
        QTest::newRow("block code kept as sent") << QByteArray::fromHex("80ee") << K::Block << 0xEE;
        QTest::newRow("failed read") << QByteArray(20, '\0') << K::Unhandled << 0;
        QTest::newRow("other report id") << QByteArray::fromHex("0201") << K::Unhandled << 0;
        // toInputReport zero-fills empty input, so it classifies like the failed read above.
        QTest::newRow("empty") << QByteArray() << K::Unhandled << 0;
    }
    void classify()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(protocol::ReportKind, kind);
        QFETCH(int, blockCode);
        const auto report = protocol::toInputReport(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                                    static_cast<std::size_t>(bytes.size()));
        const protocol::ReportHeader header = protocol::classify(report);
        QCOMPARE(header.kind, kind);
        QCOMPARE(int(header.blockCode), blockCode);
    }

    void longerInputIsCutShorterIsZeroFilled()
    {
        std::vector<std::uint8_t> longer(64, 0xAB);
        // 64 bytes are cut to InputReportLength, and the last kept byte is still the input's 0xAB.
        const auto cut = protocol::toInputReport(longer.data(), longer.size());
        QCOMPARE(cut.size(), protocol::InputReportLength);
        QCOMPARE(int(cut.back()), 0xAB);

        const std::uint8_t shortReport[] = {0x80, 0x07, 0x0C};
        const auto padded = protocol::toInputReport(shortReport, sizeof shortReport);
        QCOMPARE(int(padded[2]), 0x0C);
        QCOMPARE(int(padded[3]), 0);
        QCOMPARE(int(padded.back()), 0);
        // A null pointer with a nonzero length still gives a report, with a zero first byte.
        QCOMPARE(int(protocol::toInputReport(nullptr, 5)[0]), 0);
    }

    void storedBlocks()
    {
        std::vector<int> stored;
        // Every byte value is tried, so a code added to or dropped from the stored set fails the
        // comparison.
        for (int code = 0; code < 256; ++code)
            if (protocol::isStoredBlock(static_cast<std::uint8_t>(code)))
                stored.push_back(code);
        const std::vector<int> expected{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 16};
        QCOMPARE(stored, expected);
    }
};

QTEST_APPLESS_MAIN(TestInputReport)
#include "tst_inputreport.moc"
