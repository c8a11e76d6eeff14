// The firmware transfer's pacing, tick by tick: which frame goes out when,
// what each reply of the base does, when a phase gives up, and that nothing
// beyond the file is ever sent.
#include "transferrecorder.h"

#include <QtTest>

using firmware::TransferError;
using firmware::TransferTimer;
using protocol::UpdaterCommand;
using protocol::UpdaterReply;
using testsupport::SentFrame;
using testsupport::TransferRecorder;

// Registering TransferError as a metatype lets stallTimeOuts_data carry it in a column and lets
// stallTimeOuts read it back with QFETCH.
Q_DECLARE_METATYPE(firmware::TransferError)

namespace {

// As the tests below read the result, the file is a 16-byte header, then the DSP image, then the
// ARM image. For example, fileOf(400, 200) is 616 bytes, and its ARM image starts at offset 416.
firmware::Bytes fileOf(std::size_t dspLength, std::size_t armLength)
{
    return firmware::buildFirmwareFile(testsupport::patternImage(dspLength, 1),
                                       testsupport::patternImage(armLength, 90));
}

// The file offset a data frame's bytes come from, found in the file.
std::size_t offsetOf(const SentFrame &f, const firmware::Bytes &file, std::size_t from)
{
    // The eight payload bytes of a data frame start at FirmwareChunkOffset inside the frame.
    const auto chunk = f.frame.begin() + protocol::FirmwareChunkOffset;
    // Only 8-aligned offsets from `from` are tried, and the bound keeps the compare inside the
    // file. The first match wins, so if the same eight bytes occur twice, the earlier offset is
    // returned.
    for (std::size_t offset = from; offset + 8 <= file.size(); offset += 8) {
        if (std::equal(chunk, chunk + 8, file.begin() + long(offset)))
            return offset;
    }
    // If no offset matches, the largest size_t is returned. A compared list then shows that value
    // where an offset was expected.
    return std::size_t(-1);
}

// The offsets come out in send order, for frames of `kind` whose tick lies in the closed range
// [fromTick, toTick]. Each frame is looked up from offset 0 of the loaded file.
QList<std::size_t> dataOffsets(const TransferRecorder &r, UpdaterCommand kind, int fromTick, int toTick)
{
    QList<std::size_t> offsets;
    for (const SentFrame &f : r.frames) {
        if (f.command() == kind && f.tick >= fromTick && f.tick <= toTick)
            offsets << offsetOf(f, r.transfer.firmwareData(), 0);
    }
    return offsets;
}

// Both ends are included, in steps of 8. For example, range(16, 208) yields 16, 24, …, 208, which
// is 25 offsets: one batch.
QList<std::size_t> range(std::size_t first, std::size_t last)
{
    QList<std::size_t> offsets;
    for (std::size_t o = first; o <= last; o += 8)
        offsets << o;
    return offsets;
}

// The base's side, as the simulated boot loader plays it: a 'V' for the DSP
// handshake, every 25th DSP frame and the DSP end frame; a 'T' likewise in
// the ARM phase. Replies arrive between ticks.
void answerLikeTheBase(TransferRecorder &r, int &answered, int &dspFrames, int &armFrames)
{
    // `answered` lives in the caller, so each frame is answered once even though this runs before
    // every tick.
    for (; answered < r.frames.size(); ++answered) {
        switch (r.frames[answered].command()) {
        case UpdaterCommand::DspHandshake:
        case UpdaterCommand::DspEnd:
            r.reply(UpdaterReply::DspBatchRequest);
            break;
        case UpdaterCommand::DspData:
            // The counter also lives in the caller. The 25th, 50th and later DSP frames each ask
            // for the next batch, just as the base's batch of 25 frames ends.
            if (++dspFrames % 25 == 0)
                r.reply(UpdaterReply::DspBatchRequest);
            break;
        case UpdaterCommand::ArmHandshake:
        case UpdaterCommand::ArmEnd:
            r.reply(UpdaterReply::ArmBatchRequest);
            break;
        case UpdaterCommand::ArmData:
            if (++armFrames % 25 == 0)
                r.reply(UpdaterReply::ArmBatchRequest);
            break;
        // The upgrade request gets no reply here; runAgainstTheBase plays the 'U' itself.
        default:
            break;
        }
    }
}

// Loads `file`, starts, and plays the base until the transfer completes.
void runAgainstTheBase(TransferRecorder &r, firmware::Bytes file)
{
    // A failing QVERIFY returns only from this helper, so the caller must still check the outcome,
    // as wholeTransfers does with completeCalls.
    QVERIFY(r.transfer.load(std::move(file)).usable());
    r.transfer.reset();
    // The 'U' arrives straight after reset, so the DSP handshake is already sent before the first
    // tick.
    r.reply(UpdaterReply::UpgradeAcknowledged);
    int answered = 0, dspFrames = 0, armFrames = 0;
    // The loop ends on completion, on the first error, or after 100000 ticks. The 64 KB row has
    // 5000 DSP and 3190 ARM frames, far below that bound.
    for (int i = 0; i < 100000 && r.completeCalls == 0 && r.errors.isEmpty(); ++i) {
        // Replies are delivered before each tick, which makes them arrive between ticks as the
        // base's side does.
        answerLikeTheBase(r, answered, dspFrames, armFrames);
        r.tick();
    }
}

} // namespace

class TestTransfer : public QObject
{
    Q_OBJECT

private slots:
    void exampleFileBatchByBatch();
    void wholeTransfers_data();
    void wholeTransfers();
    void replies_data();
    void replies();
    void stallTimeOuts_data();
    void stallTimeOuts();
    void sendingTickStartsTheCountAgain();
    void armTickReachingTheLimitWhileReadySends();
    void upgradeUnansweredOnTheTenthTick();
    void refusedFrameIsSentAgainNotSkipped();
    void noFirmwareSendsNothing();
    void unusableFileIsNotKept();
    void resetStartsFromTheFirstFrame();
};

// The 616-byte file: a 400-byte DSP image and a 200-byte ARM image.
void TestTransfer::exampleFileBatchByBatch()
{
    TransferRecorder r;
    QVERIFY(r.transfer.load(fileOf(400, 200)).usable());
    // 416 is the 16-byte header plus the 400-byte DSP image: the offset of the first ARM byte.
    QCOMPARE(r.transfer.state().dspEndOffset, 416);

    // The 'U' sends the handshake at once, not on a tick, and starts the DSP sender.
    r.reply(UpdaterReply::UpgradeAcknowledged);
    QCOMPARE(r.frames.size(), 1);
    QCOMPARE(r.frames[0].command(), UpdaterCommand::DspHandshake);
    QVERIFY(r.isRunning(TransferTimer::Dsp));

    // Without a 'V' the DSP sender idles. These are ticks 0..9 of the recorder's count.
    r.ticks(10); // nothing until the base asks
    QCOMPARE(r.frames.size(), 1);

    r.reply(UpdaterReply::DspBatchRequest);
    // Ticks 10..34 send 25 frames, offsets 16 to 208. Ticks 35..39 send none, because the request
    // was used up.
    r.ticks(30); // ticks 10..39: one frame a tick, then a pause after the 25th
    QCOMPARE(dataOffsets(r, UpdaterCommand::DspData, 10, 34), range(16, 208));
    QCOMPARE(dataOffsets(r, UpdaterCommand::DspData, 35, 39), {});

    r.reply(UpdaterReply::DspBatchRequest);
    r.ticks(30); // ticks 40..69
    // Offset 408 is 416 − 8, the last frame of the 400-byte image, so this batch closes it after
    // 50 frames.
    QCOMPARE(dataOffsets(r, UpdaterCommand::DspData, 40, 64), range(216, 408));
    const QList<SentFrame> ends = r.framesOf(UpdaterCommand::DspEnd);
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends[0].tick, 64); // in the tick of frame 49, right after it
    // The end frame's index is frames.size() − 1. Nothing was sent after it through tick 69.
    QCOMPARE(r.frames.indexOf(ends[0]) - 1, r.frames.size() - 2);
    QVERIFY(r.transfer.state().dspEndSent);
    QCOMPARE(r.framesOf(UpdaterCommand::DspData).size(), 50);

    // The 'V' that answers the end frame switches to the ARM image, once.
    r.reply(UpdaterReply::DspBatchRequest);
    // The switch happens on the reply itself, with no tick needed.
    QVERIFY(!r.isRunning(TransferTimer::Dsp));
    QVERIFY(r.isRunning(TransferTimer::Arm));
    // A second 'V' must not start the ARM phase again.
    r.reply(UpdaterReply::DspBatchRequest);
    QCOMPARE(r.framesOf(UpdaterCommand::ArmHandshake).size(), 1);

    r.ticks(5); // ticks 70..74: waiting for the first 'T'
    QCOMPARE(r.framesOf(UpdaterCommand::ArmData).size(), 0);
    r.reply(UpdaterReply::ArmBatchRequest);
    r.ticks(30); // ticks 75..104
    // 416..608 is all of the 200-byte ARM image: 25 frames, one batch. The end frame follows in
    // tick 99, which is 75 + 24.
    QCOMPARE(dataOffsets(r, UpdaterCommand::ArmData, 75, 104), range(416, 608));
    const QList<SentFrame> armEnds = r.framesOf(UpdaterCommand::ArmEnd);
    QCOMPARE(armEnds.size(), 1);
    QCOMPARE(armEnds[0].tick, 99);
    QCOMPARE(r.endFrameSentCalls, 1);
    QCOMPARE(r.frames.last().command(), UpdaterCommand::ArmEnd);

    // The last 'T' completes the transfer; the ARM sender stops.
    r.reply(UpdaterReply::ArmBatchRequest);
    // The three extra ticks show that nothing is sent after completion.
    r.ticks(3);
    QCOMPARE(r.completeCalls, 1);
    QVERIFY(!r.isRunning(TransferTimer::Arm));
    QCOMPARE(r.frames.last().command(), UpdaterCommand::ArmEnd);
    // Progress starts at 16, the first DSP frame's offset, and ends at 608, the last ARM frame's
    // offset.
    QCOMPARE(r.progress.first(), std::size_t(16));
    QCOMPARE(r.progress.last(), std::size_t(608));
    QVERIFY(r.errors.isEmpty());
}

void TestTransfer::wholeTransfers_data()
{
    QTest::addColumn<int>("dspLength");
    QTest::addColumn<int>("armLength");
    QTest::newRow("example 400 + 200") << 400 << 200;
    // With 8 + 8, each image is a single frame, so each end frame follows its first and only data
    // frame.
    QTest::newRow("one frame each") << 8 << 8;
    // A 200-byte DSP image is exactly 25 frames. Its end frame must go out in the tick of the
    // batch's last frame, without a further 'V'.
    QTest::newRow("DSP ends on a batch boundary") << 200 << 400;
    // 208 bytes is 26 frames, so the second DSP batch holds one frame followed by the end frame.
    QTest::newRow("DSP one frame past a batch") << 208 << 8;
    // 16 + 40000 + 25520 = 65536 bytes, so the file fills 64 KB.
    QTest::newRow("64 KB") << 40000 << 25520;
}

// Every frame of both images goes out once, in file order, each image closed
// by its end frame in the tick of its last frame, and nothing else is sent.
void TestTransfer::wholeTransfers()
{
    QFETCH(int, dspLength);
    QFETCH(int, armLength);
    const firmware::Bytes file = fileOf(std::size_t(dspLength), std::size_t(armLength));
    TransferRecorder r;
    runAgainstTheBase(r, file);
    QCOMPARE(r.completeCalls, 1);
    QVERIFY(r.errors.isEmpty());

    firmware::Bytes dsp, arm;
    // Each image is rebuilt from its data frames in send order. A skipped, repeated or reordered
    // frame then breaks the equality checks below.
    for (const SentFrame &f : r.frames) {
        const auto chunk = f.frame.begin() + protocol::FirmwareChunkOffset;
        if (f.command() == UpdaterCommand::DspData)
            dsp.insert(dsp.end(), chunk, chunk + 8);
        if (f.command() == UpdaterCommand::ArmData)
            arm.insert(arm.end(), chunk, chunk + 8);
        // Byte 10 of every sent frame, data or not, must be zero.
        QCOMPARE(f.frame[10], std::uint8_t(0));
    }
    QVERIFY(dsp == firmware::Bytes(file.begin() + 16, file.begin() + 16 + dspLength));
    // The ARM image runs to the file's end, so any byte sent past the file would show as a length
    // mismatch.
    QVERIFY(arm == firmware::Bytes(file.begin() + 16 + dspLength, file.end()));

    QCOMPARE(r.framesOf(UpdaterCommand::DspHandshake).size(), 1);
    QCOMPARE(r.framesOf(UpdaterCommand::ArmHandshake).size(), 1);
    for (UpdaterCommand end : {UpdaterCommand::DspEnd, UpdaterCommand::ArmEnd}) {
        const QList<SentFrame> ends = r.framesOf(end);
        QCOMPARE(ends.size(), 1);
        const int at = r.frames.indexOf(ends[0]);
        // The frame just before each end frame was sent in the same tick, and it is a data frame
        // of the same image.
        QCOMPARE(r.frames[at - 1].tick, ends[0].tick);
        QCOMPARE(r.frames[at - 1].command(),
                 end == UpdaterCommand::DspEnd ? UpdaterCommand::DspData : UpdaterCommand::ArmData);
    }
    QCOMPARE(r.frames.last().command(), UpdaterCommand::ArmEnd);
}

namespace {
// The flags that are set, the timers that run, and the frames sent since
// `fromFrame`: "active dspReady | dsp upgrade | ARM-handshake".
QString describe(const TransferRecorder &r, int fromFrame)
{
    // The three parts are joined with " | ", so an empty part still leaves its separator. For
    // example, "active | dsp | " means no frames were sent.
    const firmware::TransferState &s = r.transfer.state();
    QStringList flags, timers, sent;
    // Flags appear in this fixed order, so the expected strings in replies_data must list them in
    // the same order.
    const std::pair<const char *, bool> named[] = {{"active", s.transferActive},
                                                   {"dspReady", s.dspReady},
                                                   {"armReady", s.armReady},
                                                   {"dspEndSent", s.dspEndSent},
                                                   {"Y", s.errorReplySeen}};
    for (const auto &[name, set] : named) {
        if (set)
            flags << QLatin1String(name);
    }
    // The index order here (dsp, arm, upgrade) must match the order in which the recorder's
    // running array is indexed by TransferTimer.
    const char *timerNames[] = {"dsp", "arm", "upgrade"};
    for (std::size_t t = 0; t < 3; ++t) {
        if (r.running[t])
            timers << QLatin1String(timerNames[t]);
    }
    // Only the ARM handshake gets a name. Any other frame sent since `fromFrame` shows as "other",
    // which no expected row contains.
    for (int i = fromFrame; i < r.frames.size(); ++i)
        sent << (r.frames[i].command() == UpdaterCommand::ArmHandshake ? QStringLiteral("ARM-handshake")
                                                                       : QStringLiteral("other"));
    return flags.join(QLatin1Char(' ')) + QLatin1String(" | ") + timers.join(QLatin1Char(' '))
           + QLatin1String(" | ") + sent.join(QLatin1Char(' '));
}
} // namespace

void TestTransfer::replies_data()
{
    QTest::addColumn<QString>("setup"); // "started", "dsp end sent", "arm phase"
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("expected"); // empty: nothing changes

    // Each reply is hex for three bytes: the report ID, a second byte, and the ASCII status letter
    // from the row name. Only report ID 0x80 is accepted. Second byte 0x0C works for every letter,
    // 0x0F only for 'T', and 0x0D for none.
    QTest::newRow("0C T opens an ARM batch")
        << "arm phase" << QByteArray("800c54") << "active dspReady armReady | arm upgrade | ";
    QTest::newRow("0F T opens an ARM batch")
        << "arm phase" << QByteArray("800f54") << "active dspReady armReady | arm upgrade | ";
    // The second 'U' still stops the upgrade timer, but no second handshake goes out.
    QTest::newRow("second U: no second handshake") << "started" << QByteArray("800c55") << "active | dsp | ";
    // Before the end frame, 'V' only sets dspReady; the upgrade timer keeps running.
    QTest::newRow("V before the end frame")
        << "started" << QByteArray("800c56") << "active dspReady | dsp upgrade | ";
    // After the end frame, 'V' moves the sender from dsp to arm and sends the ARM handshake.
    // dspReady stays set.
    QTest::newRow("V after the end frame")
        << "dsp end sent" << QByteArray("800c56") << "active dspReady | arm upgrade | ARM-handshake";
    // 'Y' only records the fault. Timers and readiness stay as they were.
    QTest::newRow("Y") << "started" << QByteArray("800c59") << "active Y | dsp upgrade | ";
    // Rows with an empty expected string require the description to stay exactly as it was before
    // the reply.
    QTest::newRow("0F V") << "dsp end sent" << QByteArray("800f56") << "";
    QTest::newRow("0F U") << "started" << QByteArray("800f55") << "";
    QTest::newRow("0F Y") << "started" << QByteArray("800f59") << "";
    QTest::newRow("0D V") << "started" << QByteArray("800d56") << "";
    QTest::newRow("0C, unknown status") << "started" << QByteArray("800c58") << "";
    QTest::newRow("V in report ID 1") << "started" << QByteArray("010c56") << "";
    QTest::newRow("T in report ID 0") << "arm phase" << QByteArray("000c54") << "";
}

void TestTransfer::replies()
{
    QFETCH(QString, setup);
    QFETCH(QByteArray, reply);
    QFETCH(QString, expected);

    TransferRecorder r;
    QVERIFY(r.transfer.load(fileOf(400, 200)).usable());
    r.reply(UpdaterReply::UpgradeAcknowledged);
    // Two DSP batches of 25 ticks send all 50 frames of the 400-byte image and its end frame.
    if (setup != QLatin1String("started")) {
        for (int batch = 0; batch < 2; ++batch) {
            r.reply(UpdaterReply::DspBatchRequest);
            r.ticks(25);
        }
        QVERIFY(r.transfer.state().dspEndSent);
    }
    if (setup == QLatin1String("arm phase")) {
        // The 'V' that answers the end frame opens the ARM phase. The five ticks send nothing,
        // because no 'T' has come yet.
        r.reply(UpdaterReply::DspBatchRequest);
        r.ticks(5);
        QVERIFY(r.isRunning(TransferTimer::Arm));
    }
    // The upgrade timer is forced on so that a reply that stops it changes the description.
    r.running[std::size_t(TransferTimer::Upgrade)] = true; // so that stopping it shows
    const int framesBefore = r.frames.size();
    // The snapshot counts frames from framesBefore, so only frames sent by the reply itself can
    // appear.
    const QString before = describe(r, framesBefore);

    const QByteArray bytes = QByteArray::fromHex(reply);
    // The raw bytes take the same parsing path a real input report does: toInputReport, then
    // classifyUpdaterReply.
    r.reply(protocol::classifyUpdaterReply(
        protocol::toInputReport(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                std::size_t(bytes.size()))));
    QCOMPARE(describe(r, framesBefore), expected.isEmpty() ? before : expected);
}

void TestTransfer::stallTimeOuts_data()
{
    QTest::addColumn<QString>("phase"); // "dsp" or "arm"
    QTest::addColumn<bool>("endFrameSent");
    QTest::addColumn<bool>("faultReported");
    QTest::addColumn<TransferError>("error");
    QTest::addColumn<bool>("stillActive");

    // Mid-image, a stall always ends the transfer, whether or not 'Y' was seen.
    QTest::newRow("DSP, mid-image") << "dsp" << false << false << TransferError::DspStalled << false;
    QTest::newRow("DSP, mid-image after Y") << "dsp" << false << true << TransferError::DspStalled << false;
    // After an end frame with no 'Y', the error is EndUnanswered and the transfer stays active.
    // Once 'Y' has been seen, the phase's own stall error ends it.
    QTest::newRow("DSP, end unanswered") << "dsp" << true << false << TransferError::EndUnanswered << true;
    QTest::newRow("DSP, end then Y") << "dsp" << true << true << TransferError::DspStalled << false;
    QTest::newRow("ARM, mid-image") << "arm" << false << false << TransferError::ArmStalled << false;
    QTest::newRow("ARM, mid-image after Y") << "arm" << false << true << TransferError::ArmStalled << false;
    QTest::newRow("ARM, end unanswered") << "arm" << true << false << TransferError::EndUnanswered << true;
    QTest::newRow("ARM, end then Y") << "arm" << true << true << TransferError::ArmStalled << false;
}

// The time-out comes on exactly the 2500th tick without a sending tick.
void TestTransfer::stallTimeOuts()
{
    QFETCH(QString, phase);
    QFETCH(bool, endFrameSent);
    QFETCH(bool, faultReported);
    QFETCH(TransferError, error);
    QFETCH(bool, stillActive);

    // Two batches of each image: one batch leaves the phase mid-image.
    TransferRecorder r;
    // Each 400-byte image is 50 frames, so one batch stops mid-image and two batches reach the end
    // frame.
    QVERIFY(r.transfer.load(fileOf(400, 400)).usable());
    r.reply(UpdaterReply::UpgradeAcknowledged);
    const bool arm = phase == QLatin1String("arm");
    // The ARM phase needs the DSP image finished, so it always gets both DSP batches.
    const int dspBatches = arm || endFrameSent ? 2 : 1;
    for (int batch = 0; batch < dspBatches; ++batch) {
        r.reply(UpdaterReply::DspBatchRequest);
        r.ticks(25);
    }
    QCOMPARE(r.transfer.state().dspEndSent, dspBatches == 2);
    if (arm) {
        // This 'V' answers the DSP end frame and switches to the ARM phase.
        r.reply(UpdaterReply::DspBatchRequest);
        for (int batch = 0; batch < (endFrameSent ? 2 : 1); ++batch) {
            r.reply(UpdaterReply::ArmBatchRequest);
            r.ticks(25);
        }
        QCOMPARE(r.transfer.state().armDone, endFrameSent);
    }
    // The 'Y' arrives before the quiet ticks, so the time-out sees it.
    if (faultReported)
        r.reply(UpdaterReply::TransferFault);
    const TransferTimer timer = arm ? TransferTimer::Arm : TransferTimer::Dsp;
    const int sentBefore = r.frames.size();

    // The last sending tick counted as 0; 2499 quiet ticks follow.
    const int quiet = int(firmware::StallTicks) - 1;
    while (r.errors.isEmpty()
           && (arm ? r.transfer.state().armTickCount : r.transfer.state().dspTickCount) < quiet)
        r.tick();
    QVERIFY(r.errors.isEmpty());
    // One tick short of the limit, there is no error and the phase's timer still runs.
    QVERIFY(r.isRunning(timer));
    r.tick();
    // The very next tick raises exactly one error and stops that timer.
    QCOMPARE(r.errors, QList<TransferError>{error});
    QVERIFY(!r.isRunning(timer));
    QCOMPARE(r.transfer.state().transferActive, stillActive);
    // Nothing is sent during the quiet ticks or on the failing tick.
    QCOMPARE(r.frames.size(), sentBefore);
}

void TestTransfer::sendingTickStartsTheCountAgain()
{
    TransferRecorder r;
    QVERIFY(r.transfer.load(fileOf(400, 200)).usable());
    r.reply(UpdaterReply::UpgradeAcknowledged);
    // 2000 quiet ticks stay below the limit, so no error yet.
    r.ticks(2000);
    r.reply(UpdaterReply::DspBatchRequest);
    r.tick(); // sends: the count starts again
    QCOMPARE(r.transfer.state().dspTickCount, std::uint16_t(0));
    // 24 more sending ticks finish the batch, each resetting the count to 0. Then 2499 quiet ticks
    // reach the last tick before the limit.
    r.ticks(24 + 2499);
    QVERIFY(r.errors.isEmpty());
    // This is the 2500th quiet tick after the batch's last frame, so the DSP phase stalls.
    r.tick();
    QCOMPARE(r.errors, QList<TransferError>{TransferError::DspStalled});
}

void TestTransfer::armTickReachingTheLimitWhileReadySends()
{
    TransferRecorder r;
    QVERIFY(r.transfer.load(fileOf(400, 200)).usable());
    r.reply(UpdaterReply::UpgradeAcknowledged);
    // Two batches finish the DSP image. The third 'V' answers its end frame and starts the ARM
    // phase, so the 25 ticks after it send nothing.
    for (int batch = 0; batch < 3; ++batch) {
        r.reply(UpdaterReply::DspBatchRequest);
        r.ticks(25);
    }
    QVERIFY(r.isRunning(TransferTimer::Arm));
    while (r.transfer.state().armTickCount < firmware::StallTicks - 1)
        r.tick();
    r.reply(UpdaterReply::ArmBatchRequest);
    // On the tick that would reach the limit, a pending 'T' is served first. The frame goes out
    // and the count restarts, so no ARM stall is raised.
    r.tick(); // the 2500th tick finds the base asking: it sends
    QVERIFY(r.errors.isEmpty());
    QCOMPARE(r.framesOf(UpdaterCommand::ArmData).size(), 1);
    QCOMPARE(r.transfer.state().armTickCount, std::uint16_t(0));
}

void TestTransfer::upgradeUnansweredOnTheTenthTick()
{
    TransferRecorder r;
    QVERIFY(r.transfer.load(fileOf(400, 200)).usable());
    // No 'U' is played and the timer is marked running by hand, so each call stands for one
    // unanswered second of waiting.
    r.running[std::size_t(TransferTimer::Upgrade)] = true;
    for (int i = 0; i < 9; ++i)
        r.transfer.upgradeWaitTick();
    QVERIFY(r.errors.isEmpty());
    r.transfer.upgradeWaitTick();
    // The tenth call reports once, stops the timer, and zeroes the wait count.
    QCOMPARE(r.errors, QList<TransferError>{TransferError::UpgradeUnanswered});
    QVERIFY(!r.isRunning(TransferTimer::Upgrade));
    QCOMPARE(r.transfer.state().upgradeWaitCount, std::uint8_t(0));

    // A late 'U' still starts the transfer.
    r.reply(UpdaterReply::UpgradeAcknowledged);
    QVERIFY(r.transfer.state().transferActive);
    QCOMPARE(r.framesOf(UpdaterCommand::DspHandshake).size(), 1);
}

// A data frame the base did not take goes out again when the base asks next,
// so the image it receives has no hole; meanwhile the phase waits.
void TestTransfer::refusedFrameIsSentAgainNotSkipped()
{
    TransferRecorder r;
    // refuseDataFrame is set before anything is sent, so the recorder refuses a frame during the
    // first batch.
    r.refuseDataFrame = 2;
    QVERIFY(r.transfer.load(fileOf(400, 200)).usable());
    r.reply(UpdaterReply::UpgradeAcknowledged);
    r.reply(UpdaterReply::DspBatchRequest);
    r.ticks(10);
    // After the refusal nothing more goes out in the ten ticks, and dspReady is cleared.
    QCOMPARE(dataOffsets(r, UpdaterCommand::DspData, 0, 100), (QList<std::size_t>{16, 24}));
    QVERIFY(!r.transfer.state().dspReady);
    r.reply(UpdaterReply::DspBatchRequest);
    r.ticks(2);
    // The next request continues at 32. The frame list has no gap and no repeat.
    QCOMPARE(dataOffsets(r, UpdaterCommand::DspData, 0, 100), (QList<std::size_t>{16, 24, 32, 40}));
}

void TestTransfer::noFirmwareSendsNothing()
{
    TransferRecorder r;
    // No file was loaded, so the 'U' and the 'V' together raise one NoFirmware error and start
    // nothing.
    r.reply(UpdaterReply::UpgradeAcknowledged);
    r.reply(UpdaterReply::DspBatchRequest);
    QCOMPARE(r.errors, QList<TransferError>{TransferError::NoFirmware});
    QVERIFY(!r.transfer.state().transferActive);
    QVERIFY(!r.isRunning(TransferTimer::Dsp));
    // Here dspTick() returns −1.
    QCOMPARE(r.transfer.dspTick(), -1);
    QVERIFY(r.frames.isEmpty());
}

void TestTransfer::unusableFileIsNotKept()
{
    TransferRecorder r;
    QVERIFY(r.transfer.load(fileOf(400, 200)).usable());
    firmware::Bytes damaged = fileOf(400, 200);
    // The comment's claim holds through the check below: the load reports DspPastEnd.
    damaged[0] = 0x01; // DSP length past the end
    QCOMPARE(r.transfer.load(damaged).problem, firmware::FileProblem::DspPastEnd);
    // A refused file also drops the good file loaded before it.
    QVERIFY(!r.transfer.hasFirmware());
    QVERIFY(r.transfer.firmwareData().empty());
    r.reply(UpdaterReply::UpgradeAcknowledged);
    // The 'U' now finds no firmware, reports it, and sends nothing.
    QCOMPARE(r.errors, QList<TransferError>{TransferError::NoFirmware});
    QVERIFY(r.frames.isEmpty());
}

void TestTransfer::resetStartsFromTheFirstFrame()
{
    TransferRecorder r;
    QVERIFY(r.transfer.load(fileOf(400, 200)).usable());
    r.reply(UpdaterReply::UpgradeAcknowledged);
    r.reply(UpdaterReply::DspBatchRequest);
    // Thirty ticks leave the DSP phase partway through its first batch.
    r.ticks(30);
    r.transfer.reset();
    // A value-initialised array is all false, so reset has stopped all three timers.
    QCOMPARE(r.running, (std::array<bool, 3>{}));
    QCOMPARE(r.transfer.state().dspFrameCount, 0);
    // Clearing the record lets frame indexes and offsets below start from the new run.
    r.frames.clear();
    r.reply(UpdaterReply::UpgradeAcknowledged);
    r.reply(UpdaterReply::DspBatchRequest);
    r.ticks(2);
    QCOMPARE(r.frames[0].command(), UpdaterCommand::DspHandshake);
    // The new run starts again at the handshake and at offset 16, not where the old run stopped.
    QCOMPARE(dataOffsets(r, UpdaterCommand::DspData, 0, 100), (QList<std::size_t>{16, 24}));
}

QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
