// wheelsim as the base's boot loader, as a person runs it for the updater:
// it reports its version, takes an update and saves what it received.
#include "platform/hidport.h"
#include "protocol/updaterframes.h"
#include "simbus.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

class TestBootLoaderSim : public QObject
{
    Q_OBJECT

private slots:
    void answersTheUpdater();

private:
    static protocol::InputReport exchange(hid::Handle writer, hid::Handle reader,
                                          const protocol::CommandFrame &frame)
    {
        std::vector<std::uint8_t> report(64, 0);
        std::copy(frame.begin(), frame.end(), report.begin());
        protocol::InputReport reply{};
        if (hid::setFeature(writer, report.data(), report.size()))
            hid::read(reader, reply.data(), reply.size());
        return reply;
    }
};

void TestBootLoaderSim::answersTheUpdater()
{
    SimBus bus;
    QTemporaryDir images;
    QProcess wheelsim;
    wheelsim.setProgram(QStringLiteral(WHEELSIM_EXECUTABLE));
    wheelsim.setArguments({QStringLiteral("--pid"), QStringLiteral("0x0524"), QStringLiteral("--firmware"),
                           QStringLiteral("3210"), QStringLiteral("--save-images"), images.path()});
    wheelsim.start();
    QVERIFY(wheelsim.waitForStarted());
    QTRY_COMPARE(hid::enumerate().size(), std::size_t(1));
    QCOMPARE(hid::enumerate().front(), std::string("hid#vid_0483&pid_0524#0"));
    const hid::Handle reader = hid::open(hid::enumerate().front(), hid::Access::Read);
    const hid::Handle writer = hid::open(hid::enumerate().front(), hid::Access::Write);
    QVERIFY(reader != hid::InvalidHandle && writer != hid::InvalidHandle);

    const protocol::InputReport version = exchange(writer, reader, protocol::versionRequest());
    QCOMPARE(protocol::classifyUpdaterReply(version), protocol::UpdaterReply::VersionReply);
    QCOMPARE(protocol::replyFirmwareVersion(version), std::uint16_t(3210));
    QCOMPARE(protocol::classifyUpdaterReply(exchange(writer, reader, protocol::upgradeRequest())),
             protocol::UpdaterReply::UpgradeAcknowledged);
    QCOMPARE(protocol::classifyUpdaterReply(exchange(writer, reader, protocol::dspHandshake())),
             protocol::UpdaterReply::DspBatchRequest);
    const std::uint8_t chunk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<std::uint8_t> data(64, 0);
    const protocol::CommandFrame frame = protocol::dspDataFrame(chunk);
    std::copy(frame.begin(), frame.end(), data.begin());
    QVERIFY(hid::setFeature(writer, data.data(), data.size()));

    wheelsim.terminate();
    QVERIFY(wheelsim.waitForFinished(5000));
    QCOMPARE(wheelsim.exitCode(), 0);
    hid::close(reader);
    hid::close(writer);
    QFile dsp(images.filePath(QStringLiteral("dsp.bin")));
    QVERIFY(dsp.open(QIODevice::ReadOnly));
    QCOMPARE(dsp.readAll(), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
}

QTEST_GUILESS_MAIN(TestBootLoaderSim)
#include "tst_bootloadersim.moc"
