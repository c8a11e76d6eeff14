// The firmware update's frames byte for byte, and what each reply of the
// boot loader means.
#include "protocol/updaterframes.h"
#include "reportbytes.h"

#include <QtTest>

using protocol::CommandFrame;
using protocol::UpdaterCommand;
using protocol::UpdaterReply;

// Both enums are registered so they can be QTest data columns.
Q_DECLARE_METATYPE(protocol::UpdaterReply)
Q_DECLARE_METATYPE(protocol::UpdaterCommand)

namespace {
QByteArray bytesOf(const CommandFrame &f)
{
    return QByteArray(reinterpret_cast<const char *>(f.data()), static_cast<int>(f.size()));
}
// Distinct bytes, so the hex shows that a data frame keeps the chunk's order.
const std::uint8_t Chunk[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
} // namespace

class TestUpdaterFrames : public QObject
{
    Q_OBJECT

private slots:
    void frames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<UpdaterCommand>("command");

        // These bytes equal the tuner's read request readSaveRequest(1, 0), and the boot loader
        // takes them as a VersionRequest.
        QTest::newRow("version request")
            << bytesOf(protocol::versionRequest()) << QByteArray::fromHex("8003 01 00 00000000000000")
            << UpdaterCommand::VersionRequest;
        QTest::newRow("upgrade request")
            << bytesOf(protocol::upgradeRequest()) << QByteArray::fromHex("800c 54 02 00000000000000")
            << UpdaterCommand::UpgradeRequest;
        QTest::newRow("DSP handshake")
            << bytesOf(protocol::dspHandshake()) << QByteArray::fromHex("800c 23 01 00000000000000")
            << UpdaterCommand::DspHandshake;
        QTest::newRow("DSP end") << bytesOf(protocol::dspEndFrame())
                                 << QByteArray::fromHex("800c 21 03 00000000000000")
                                 << UpdaterCommand::DspEnd;
        QTest::newRow("ARM handshake")
            << bytesOf(protocol::armHandshake()) << QByteArray::fromHex("800f 25 01 00000000000000")
            << UpdaterCommand::ArmHandshake;
        QTest::newRow("ARM end") << bytesOf(protocol::armEndFrame())
                                 << QByteArray::fromHex("800f 01 03 00000000000000")
                                 << UpdaterCommand::ArmEnd;
        // The eight chunk bytes follow 80 0d in order, and one zero byte fills the frame to
        // eleven.
        QTest::newRow("DSP data") << bytesOf(protocol::dspDataFrame(Chunk))
                                  << QByteArray::fromHex("800d 1122334455667788 00")
                                  << UpdaterCommand::DspData;
        QTest::newRow("ARM data") << bytesOf(protocol::armDataFrame(Chunk))
                                  << QByteArray::fromHex("800e 1122334455667788 00")
                                  << UpdaterCommand::ArmData;
        // This is the same code 03 as the version request, but with 00 24 in the next two bytes,
        // which the boot loader takes as no updater command.
        QTest::newRow("tuner's save request")
            << bytesOf(protocol::readSaveRequest(0, 0x24)) << QByteArray::fromHex("8003 00 24 00000000000000")
            << UpdaterCommand::Unknown;
    }
    void frames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, expected);
        QFETCH(UpdaterCommand, command);
        QCOMPARE(frame.toHex(' '), expected.toHex(' '));
        // What the boot loader makes of it, also sent at a longer report length.
        QByteArray padded = frame + QByteArray(53, '\0');
        // 11 frame bytes plus 53 zeros make 64, and the result must match the unpadded
        // classification.
        QCOMPARE(protocol::classifyUpdaterCommand(reinterpret_cast<const std::uint8_t *>(padded.constData()),
                                                  std::size_t(padded.size())),
                 command);
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<UpdaterReply>("reply");
        // The third byte names the reply, and its meaning depends on the code: under 0c the bytes
        // 55, 56, 54 and 59 all count, while under 0f only 54 does.
        QTest::newRow("0C U") << QByteArray("800c55") << UpdaterReply::UpgradeAcknowledged;
        QTest::newRow("0C V") << QByteArray("800c56") << UpdaterReply::DspBatchRequest;
        QTest::newRow("0C T") << QByteArray("800c54") << UpdaterReply::ArmBatchRequest;
        QTest::newRow("0F T") << QByteArray("800f54") << UpdaterReply::ArmBatchRequest;
        QTest::newRow("0C Y") << QByteArray("800c59") << UpdaterReply::TransferFault;
        // The version reply is code 0a, and its last two bytes here are the version.
        QTest::newRow("version") << QByteArray("800a0000000036 0c") << UpdaterReply::VersionReply;
        QTest::newRow("0F U") << QByteArray("800f55") << UpdaterReply::Ignored;
        QTest::newRow("0F V") << QByteArray("800f56") << UpdaterReply::Ignored;
        QTest::newRow("0F Y") << QByteArray("800f59") << UpdaterReply::Ignored;
        QTest::newRow("0C other status") << QByteArray("800c41") << UpdaterReply::Ignored;
        // Code 0d, the DSP data frame's code, gives no reply even with 55 after it.
        QTest::newRow("0D U") << QByteArray("800d55") << UpdaterReply::Ignored;
        // Any first byte other than 80 is ignored, including 00 from a failed read.
        QTest::newRow("report ID 1") << QByteArray("010c55") << UpdaterReply::Ignored;
        QTest::newRow("report ID 0, failed read") << QByteArray("000c56") << UpdaterReply::Ignored;
        QTest::newRow("version kind, report ID 1")
            << QByteArray("010a0000000036 0c") << UpdaterReply::Ignored;
    }
    void replies()
    {
        QFETCH(QByteArray, hex);
        QFETCH(UpdaterReply, reply);
        QCOMPARE(protocol::classifyUpdaterReply(reportFromHex(hex)), reply);
    }

    void versionReplyCarriesTheVersionLittleEndian()
    {
        const protocol::InputReport reply = protocol::updaterVersionReply(3106);
        // 3106 = 0x0C22 sits low byte first as 22 0c after four zero bytes; 23 characters cover
        // the first eight bytes in spaced hex.
        QCOMPARE(hexOf(reply).left(23), QByteArray("80 0a 00 00 00 00 22 0c"));
        QCOMPARE(protocol::replyFirmwareVersion(reply), std::uint16_t(3106));
        // ffff reads back as 65535, so the version is taken as unsigned.
        QCOMPARE(protocol::replyFirmwareVersion(reportFromHex("800a 0000 0000 ffff")), std::uint16_t(65535));
    }
};

QTEST_GUILESS_MAIN(TestUpdaterFrames)
#include "tst_updaterframes.moc"
