// The channel's bytes: the two commands, the command as the base reads it,
// and which reports carry a channel.
#include "protocol/channel.h"

#include <QtTest>

namespace {
// Copies a built frame into a QByteArray so it can sit in a data column and be compared as hex.
QByteArray bytesOf(const protocol::CommandFrame &f)
{
    return QByteArray(reinterpret_cast<const char *>(f.data()), static_cast<int>(f.size()));
}

// Views a QByteArray's storage as unsigned bytes for the protocol calls; the pointer is valid only
// while that array lives unchanged.
const std::uint8_t *data(const QByteArray &bytes)
{
    return reinterpret_cast<const std::uint8_t *>(bytes.constData());
}
} // namespace

class TestChannel : public QObject
{
    Q_OBJECT

private slots:
    void commands_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("expected");
        // Each expected frame is eleven bytes: 80, the command code, the channel byte, then eight
        // zero bytes.
        QTest::newRow("read request")
            << bytesOf(protocol::channelReadRequest()) << QByteArray::fromHex("8003 01 0000000000000000");
        QTest::newRow("first channel")
            << bytesOf(protocol::setChannelCommand(1)) << QByteArray::fromHex("8007 01 0000000000000000");
        QTest::newRow("last channel")
            << bytesOf(protocol::setChannelCommand(127)) << QByteArray::fromHex("8007 7f 0000000000000000");
        // 200 comes out as c8, so setChannelCommand passes a channel past 127 through unchanged.
        QTest::newRow("beyond the list, as given")
            << bytesOf(protocol::setChannelCommand(200)) << QByteArray::fromHex("8007 c8 0000000000000000");
    }
    void commands()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, expected);
        // Spaced hex strings make a failing comparison print the bytes in pairs.
        QCOMPARE(frame.toHex(' '), expected.toHex(' '));
    }

    void requested_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<int>("channel"); // -1: not a set-channel command
        // A command zero-filled to 64 bytes still gives 0x2a = 42, so the bytes after the channel
        // do not matter.
        QTest::newRow("zero-filled to a feature report")
            << QByteArray::fromHex("8007 2a").leftJustified(64, '\0') << 42;
        QTest::newRow("just the three bytes") << QByteArray::fromHex("8007 7f") << 127;
        QTest::newRow("the built command") << bytesOf(protocol::setChannelCommand(9)) << 9;
        // Channel 0 comes back as a present value of 0, so only an empty result maps to -1.
        QTest::newRow("channel 0 is still a request") << QByteArray::fromHex("8007 00") << 0;
        // Two bytes lack the channel byte, so nothing is decoded.
        QTest::newRow("cut short") << QByteArray::fromHex("8007") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
        // Code 03 instead of 07 is not a set-channel command.
        QTest::newRow("read request") << bytesOf(protocol::channelReadRequest()) << -1;
        QTest::newRow("another report ID") << QByteArray::fromHex("0107 05") << -1;
    }
    void requested()
    {
        QFETCH(QByteArray, command);
        QFETCH(int, channel);
        const auto decoded =
            protocol::requestedChannel(data(command), static_cast<std::size_t>(command.size()));
        // An empty optional becomes -1 so it can be compared against the int column.
        QCOMPARE(decoded ? int(*decoded) : -1, channel);
    }

    void reported_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<int>("channel"); // -1: carries no channel
        QTest::newRow("channel 12") << QByteArray::fromHex("8007 0c") << 12;
        // c8 reads back as 200, not as a negative number: the channel byte is taken as unsigned.
        QTest::newRow("above 127, unsigned") << QByteArray::fromHex("8007 c8") << 200;
        QTest::newRow("255") << QByteArray::fromHex("8007 ff") << 255;
        // Bytes after the channel are ignored; 0x21 gives 33.
        QTest::newRow("with the third axis's fields")
            << QByteArray::fromHex("8007 21 01 0000 ff0f").leftJustified(20, '\0') << 33;
        // Only code 07 behind 80 carries a channel; codes 03 and 0a and other first bytes give
        // none.
        QTest::newRow("read/save echo") << QByteArray::fromHex("8003 0c") << -1;
        QTest::newRow("status block") << QByteArray::fromHex("800a 0c") << -1;
        QTest::newRow("joystick report") << QByteArray::fromHex("0107 0c") << -1;
        QTest::newRow("another report ID") << QByteArray::fromHex("8107 0c") << -1;
        QTest::newRow("failed read") << QByteArray(20, '\0') << -1;
    }
    void reported()
    {
        QFETCH(QByteArray, report);
        QFETCH(int, channel);
        // reportedChannel reads a fixed-length InputReport, so the short test input goes through
        // toInputReport, which zero-fills it.
        const auto decoded = protocol::reportedChannel(
            protocol::toInputReport(data(report), static_cast<std::size_t>(report.size())));
        QCOMPARE(decoded ? int(*decoded) : -1, channel);
    }
};

QTEST_GUILESS_MAIN(TestChannel)
#include "tst_channel.moc"
