// The firmware file's header and which files the transfer may send.
#include "updater/firmware/firmwarefile.h"

#include <QtTest>

using firmware::Bytes;
using firmware::FileProblem;

Q_DECLARE_METATYPE(firmware::FileProblem)

namespace {
Bytes header(std::uint32_t dspLength, std::uint32_t armLengthField = 0)
{
    Bytes h(16, 0xEE); // the unread fields hold junk
    for (int i = 0; i < 4; ++i) {
        h[std::size_t(i)] = std::uint8_t(dspLength >> (24 - 8 * i));
        h[std::size_t(8 + i)] = std::uint8_t(armLengthField >> (24 - 8 * i));
    }
    return h;
}
Bytes withBody(Bytes file, std::size_t bodyLength)
{
    file.resize(file.size() + bodyLength, 0x42);
    return file;
}
} // namespace

class TestFirmwareFile : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data()
    {
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<FileProblem>("problem");
        QTest::addColumn<int>("dspEndOffset");

        QTest::newRow("616-byte example") << withBody(header(400, 200), 600) << FileProblem::None << 416;
        QTest::newRow("ARM length field ignored")
            << withBody(header(8, 999999), 16) << FileProblem::None << 24;
        QTest::newRow("big-endian length")
            << withBody(header(0x00010008), 0x00010008 + 8) << FileProblem::None << 0x00010018;
        QTest::newRow("empty") << Bytes() << FileProblem::Empty << -1;
        QTest::newRow("truncated header") << Bytes(15, 0) << FileProblem::ShortHeader << -1;
        QTest::newRow("header only") << header(0) << FileProblem::NoDspImage << -1;
        QTest::newRow("DSP length past the end")
            << withBody(header(400), 399) << FileProblem::DspPastEnd << -1;
        QTest::newRow("DSP length near 4 GB")
            << withBody(header(0xFFFFFFF8), 64) << FileProblem::DspPastEnd << -1;
        QTest::newRow("DSP not whole chunks") << withBody(header(404), 412) << FileProblem::DspNotWhole << -1;
        QTest::newRow("no ARM image") << withBody(header(400), 400) << FileProblem::NoArmImage << -1;
        QTest::newRow("ARM not whole chunks") << withBody(header(400), 404) << FileProblem::ArmNotWhole << -1;
        QTest::newRow("larger than any firmware")
            << withBody(header(8), firmware::MaximumFileSize) << FileProblem::TooLarge << -1;
    }
    void layouts()
    {
        QFETCH(Bytes, file);
        QFETCH(FileProblem, problem);
        QFETCH(int, dspEndOffset);
        const firmware::FirmwareLayout layout = firmware::inspectFirmware(file);
        QCOMPARE(layout.problem, problem);
        QCOMPARE(layout.usable(), problem == FileProblem::None);
        if (layout.usable()) {
            QCOMPARE(int(layout.dspEndOffset()), dspEndOffset);
            QCOMPARE(layout.armLength() % firmware::ChunkSize, std::size_t(0));
        }
    }

    void builtFileReadsBack()
    {
        const Bytes dsp(400, 0x11), arm(200, 0x22);
        const Bytes file = firmware::buildFirmwareFile(dsp, arm);
        QCOMPARE(file.size(), std::size_t(616));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(file.data()), 16).toHex(' '),
                 QByteArray("00 00 01 90 00 00 00 00 00 00 00 c8 00 00 00 00"));
        const firmware::FirmwareLayout layout = firmware::inspectFirmware(file);
        QVERIFY(layout.usable());
        QCOMPARE(layout.armLengthField, 200u);
        QCOMPARE(layout.armLength(), std::size_t(200));
    }
};

QTEST_GUILESS_MAIN(TestFirmwareFile)
#include "tst_firmwarefile.moc"
