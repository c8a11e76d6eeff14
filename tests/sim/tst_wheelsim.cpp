// The wheelsim program as a person runs it: it appears on the bus as the
// wheel base, streams joystick reports, answers commands and leaves cleanly.
#include "platform/hidport.h"
#include "simbus.h"

#include <QProcess>
#include <QtTest>

using namespace testsupport;

class TestWheelsim : public QObject
{
    Q_OBJECT

private slots:
    void servesTheWheelBase()
    {
        SimBus bus; // an empty bus; wheelsim plugs itself in
        QProcess wheelsim;
        wheelsim.setProgram(QStringLiteral(WHEELSIM_EXECUTABLE));
        wheelsim.setArguments({QStringLiteral("--rate"), QStringLiteral("500"),
                               QStringLiteral("--feature-length"), QStringLiteral("33")});
        wheelsim.start();
        QVERIFY(wheelsim.waitForStarted());
        QTRY_COMPARE(hid::enumerate().size(), std::size_t(1));
        const std::string path = hid::enumerate().front();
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
        std::uint8_t command[33] = {0x80, 0x24};
        QVERIFY(hid::setFeature(writer, command, sizeof command));

        wheelsim.terminate(); // unplugged: the socket goes, the stream ends
        QVERIFY(wheelsim.waitForFinished(5000));
        QCOMPARE(wheelsim.exitCode(), 0);
        QVERIFY(hid::enumerate().empty());
        std::uint8_t report[20];
        hid::ReadResult r;
        do
            r = hid::read(reader, report, sizeof report);
        while (r.status == hid::ReadStatus::Report);
        QCOMPARE(r.status, hid::ReadStatus::Gone);
        hid::close(reader);
        hid::close(writer);
    }

    void rejectsBadOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("negative rate") << QStringList{"--rate", "-5"};
        QTest::newRow("rate not a number") << QStringList{"--rate", "fast"};
        QTest::newRow("product ID too large") << QStringList{"--pid", "0x10000"};
        QTest::newRow("no feature report") << QStringList{"--feature-length", "0"};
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
