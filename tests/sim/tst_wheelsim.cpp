// The wheelsim program as a person runs it: it appears on the bus as the
// wheel base, streams joystick reports, answers commands and leaves cleanly.
#include "platform/hidport.h"
#include "protocol/blockreports.h"
#include "simbus.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

using namespace testsupport;

class TestWheelsim : public QObject
{
    Q_OBJECT

private slots:
    // With --status-rate 0 no status reports are mixed in, so each of the ten reads is a 20-byte
    // report with ID 1, and the 33 given to --feature-length comes back from
    // getFeatureReportLength.
    void servesTheWheelBase()
    {
        SimBus bus; // an empty bus; wheelsim plugs itself in
        QProcess wheelsim;
        wheelsim.setProgram(QStringLiteral(WHEELSIM_EXECUTABLE));
        wheelsim.setArguments({QStringLiteral("--rate"), QStringLiteral("500"),
                               QStringLiteral("--status-rate"), QStringLiteral("0"),
                               QStringLiteral("--feature-length"), QStringLiteral("33")});
        wheelsim.start();
        QVERIFY(wheelsim.waitForStarted());
        // The process can plug itself into the bus after waitForStarted returns, so QTRY_COMPARE
        // polls until the device is listed.
        QTRY_COMPARE(hid::enumerate().size(), std::size_t(1));
        const std::string path = hid::enumerate().front();
        // The path names vendor 0x0483 and product 0x0522 with index 0, the IDs wheelsim takes
        // when no --pid is given.
        QCOMPARE(path, std::string("hid#vid_0483&pid_0522#0"));

        const hid::Handle reader = hid::open(path, hid::Access::Read);
        const hid::Handle writer = hid::open(path, hid::Access::Write);
        QVERIFY(reader != hid::InvalidHandle && writer != hid::InvalidHandle);
        std::uint16_t featureLength = 0;
        QVERIFY(hid::getFeatureReportLength(writer, featureLength));
        QCOMPARE(featureLength, std::uint16_t(33));
        for (int i = 0; i < 10; ++i) {
            std::uint8_t report[20] = {};
            const hid::ReadResult r = hid::read(reader, report, sizeof report);
            QCOMPARE(r.status, hid::ReadStatus::Report);
            QCOMPARE(r.length, std::size_t(20));
            QCOMPARE(int(report[0]), 1);
        }
        // A command of the full 33-byte feature length with block code 0x24; setFeature must still
        // succeed.
        std::uint8_t command[33] = {0x80, 0x24};
        QVERIFY(hid::setFeature(writer, command, sizeof command));

        // QProcess::terminate sends SIGTERM; exit code 0 and an empty bus show the program
        // unplugged itself before it ended.
        wheelsim.terminate(); // unplugged: the socket goes, the stream ends
        QVERIFY(wheelsim.waitForFinished(5000));
        QCOMPARE(wheelsim.exitCode(), 0);
        QVERIFY(hid::enumerate().empty());
        std::uint8_t report[20];
        hid::ReadResult r;
        // Reports already queued can still be read; once they are drained the read must end with
        // Gone, not any other status.
        do
            r = hid::read(reader, report, sizeof report);
        while (r.status == hid::ReadStatus::Report);
        QCOMPARE(r.status, hid::ReadStatus::Gone);
        hid::close(reader);
        hid::close(writer);
    }

    void takesCommandsWhileRunning()
    {
        SimBus bus;
        QProcess wheelsim;
        wheelsim.setProgram(QStringLiteral(WHEELSIM_EXECUTABLE));
        // With --control - the program takes line commands on its standard input, which the writes
        // below feed; the status options land in DeviceStatus as effects 0x21, fault 3, firmware
        // 4999 and voltage 12.
        wheelsim.setArguments({"--rate", "0", "--status-rate", "100", "--fault", "3", "--firmware", "4999",
                               "--effects", "0x21", "--voltage", "12", "--control", "-"});
        wheelsim.start();
        QVERIFY(wheelsim.waitForStarted());
        QTRY_COMPARE(hid::enumerate().size(), std::size_t(1));
        const std::string path = hid::enumerate().front();
        hid::Handle reader = hid::open(path, hid::Access::Read);
        // Skips every report but the status block; 0xEEEE in all four fields marks a stream that
        // ended.
        const auto nextStatus = [&reader] {
            protocol::InputReport r{};
            do {
                if (hid::read(reader, r.data(), r.size()).status != hid::ReadStatus::Report)
                    return protocol::DeviceStatus{0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE};
            } while (r[0] != protocol::ParameterReportId || r[1] != protocol::StatusBlock);
            return protocol::decodeStatusReport(r);
        };
        QVERIFY(nextStatus() == (protocol::DeviceStatus{0x21, 3, 4999, 12}));

        wheelsim.write("fault 4\neffects 0x40\n");
        QVERIFY(wheelsim.waitForBytesWritten());
        wheelsim.write("firmware 5000\nvoltage 24\n");
        QVERIFY(wheelsim.waitForBytesWritten());
        const protocol::DeviceStatus changed{0x40, 4, 5000, 24};
        protocol::DeviceStatus status;
        // The four settings arrive in two writes and may show up in different status reports, so
        // up to 200 reports are read until all four appear together.
        for (int i = 0; i < 200 && !(status == changed); ++i)
            status = nextStatus();
        QVERIFY(status == changed);

        wheelsim.write("unplug\n");
        QVERIFY(wheelsim.waitForBytesWritten());
        QTRY_VERIFY(hid::enumerate().empty());
        QCOMPARE(nextStatus().statusCode, std::uint16_t(0xEEEE)); // the stream ended with the device
        hid::close(reader);
        wheelsim.write("plug\n");
        QVERIFY(wheelsim.waitForBytesWritten());
        QTRY_COMPARE(hid::enumerate(), std::vector<std::string>{path});

        // A signal plugs it out and back in by itself.
        ::kill(static_cast<pid_t>(wheelsim.processId()), SIGUSR1);
        // The first wait sees the device gone, the second sees it back under the same path; the
        // reader is then opened anew, since the stream ended with the unplug.
        QTRY_VERIFY(hid::enumerate().empty());
        QTRY_COMPARE(hid::enumerate(), std::vector<std::string>{path});
        reader = hid::open(path, hid::Access::Read);
        QCOMPARE(nextStatus().statusCode, std::uint16_t(4)); // the status stays as set
        hid::close(reader);

        wheelsim.write("nonsense 1\n");
        QVERIFY(wheelsim.waitForBytesWritten());
        QByteArray log;
        // readAllStandardError empties the buffer on each call, so the output is gathered across
        // QTRY's polls; the log must also report status code 4 set earlier.
        QTRY_VERIFY((log += wheelsim.readAllStandardError()).contains("not understood: nonsense 1"));
        QVERIFY(log.contains("status code 4"));
        wheelsim.terminate();
        QVERIFY(wheelsim.waitForFinished(5000));
        QCOMPARE(wheelsim.exitCode(), 0);
    }

    // The channel a person starts it with comes in the answer to the read
    // request; a channel the host sets is kept and reported back.
    void servesTheChannel()
    {
        SimBus bus;
        QProcess wheelsim;
        wheelsim.start(QStringLiteral(WHEELSIM_EXECUTABLE),
                       {"--rate", "0", "--status-rate", "0", "--channel", "77"});
        QVERIFY(wheelsim.waitForStarted());
        QTRY_COMPARE(hid::enumerate().size(), std::size_t(1));
        const std::string path = hid::enumerate().front();
        const hid::Handle reader = hid::open(path, hid::Access::Read);
        const hid::Handle writer = hid::open(path, hid::Access::Write);
        QVERIFY(reader != hid::InvalidHandle && writer != hid::InvalidHandle);

        // Each command is 64 zeroed bytes after report ID 0x80, the block code and one value; code
        // 0x03 with 0x01 is the read request, 0x07 sets the channel.
        const auto send = [writer](std::uint8_t code, std::uint8_t value) {
            std::uint8_t command[64] = {0x80, code, value};
            return hid::setFeature(writer, command, sizeof command);
        };
        // Byte 2 of the next block-7 report; -1 when the stream ended first.
        const auto nextChannel = [reader] {
            protocol::InputReport r{};
            do {
                if (hid::read(reader, r.data(), r.size()).status != hid::ReadStatus::Report)
                    return -1;
            } while (r[0] != protocol::ParameterReportId || r[1] != 0x07);
            return int(r[2]);
        };
        QVERIFY(send(0x03, 0x01));
        QCOMPARE(nextChannel(), 77);
        QVERIFY(send(0x07, 16));
        QCOMPARE(nextChannel(), 16);
        // Channel 0 is refused, so setFeature fails, and the read request after it still reports
        // 16.
        QVERIFY(!send(0x07, 0)); // no such channel
        QVERIFY(send(0x03, 0x01));
        QCOMPARE(nextChannel(), 16);

        hid::close(reader);
        hid::close(writer);
        wheelsim.terminate();
        QVERIFY(wheelsim.waitForFinished(5000));
    }

    // Each row must make wheelsim exit with code 2 and a bad option message, never appearing on
    // the bus.
    void rejectsBadOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("negative rate") << QStringList{"--rate", "-5"};
        QTest::newRow("rate not a number") << QStringList{"--rate", "fast"};
        // 0x10000 and 65536 are one past the 16-bit maximum; channels 0 and 128 lie just outside 1
        // to 127, the range the channel model stores.
        QTest::newRow("product ID too large") << QStringList{"--pid", "0x10000"};
        QTest::newRow("no feature report") << QStringList{"--feature-length", "0"};
        QTest::newRow("status code too large") << QStringList{"--fault", "65536"};
        QTest::newRow("effect flags not a number") << QStringList{"--effects", "all"};
        QTest::newRow("channel 0") << QStringList{"--channel", "0"};
        QTest::newRow("channel 128") << QStringList{"--channel", "128"};
    }

    void rejectsBadOptions()
    {
        QFETCH(QStringList, arguments);
        SimBus bus;
        QProcess wheelsim;
        wheelsim.start(QStringLiteral(WHEELSIM_EXECUTABLE), arguments);
        QVERIFY(wheelsim.waitForFinished(5000));
        QCOMPARE(wheelsim.exitCode(), 2);
        QVERIFY(wheelsim.readAllStandardError().contains("bad option"));
        QVERIFY(hid::enumerate().empty());
    }
};

QTEST_GUILESS_MAIN(TestWheelsim)
#include "tst_wheelsim.moc"
