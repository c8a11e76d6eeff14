// What the tuner window shows about the base itself: the connection sequence
// on the status lamps, the status report, and the title and profile that
// follow the model.
#include "basereports.h"
#include "messageboxwatcher.h"

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace testsupport;

namespace {

// Lamp and status-code looks, compared as whole style-sheet strings.
const QString Grey = QStringLiteral("image: url(://LedGrayThree.png);");
const QString Red = QStringLiteral("image: url(://LedRedThree.png);");
const QString Green = QStringLiteral("image: url(://LedGreenThree.png);");
const QString CodeOff = QStringLiteral("image: url(://LEDGrayG.png);");
const QString CodeNormal = QStringLiteral("image: url(://LedGreen.png);");
const QString CodeFault = QStringLiteral("image: url(://LedRed.png);");

// Lamp 1..4, each the same on all three pages; "" when the copies differ.
QString lampLook(WindowFixture &f, int lamp)
{
    // Rows are lamps 1 to 4; columns are that lamp's copies on the three pages.
    const char *names[4][3] = {{"label_47", "label_125", "label_49"},
                               {"label_50", "label_59", "label_60"},
                               {"label_51", "label_58", "label_61"},
                               {"label_54", "label_56", "label_62"}};
    // The first copy is the reference. A disagreeing copy returns an empty string, which equals no
    // look constant, so the compare fails.
    const QString look = f.child<QLabel>(names[lamp - 1][0])->styleSheet();
    for (const char *name : names[lamp - 1]) {
        if (f.child<QLabel>(name)->styleSheet() != look)
            return QString();
    }
    return look;
}

QStringList lampLooks(WindowFixture &f)
{
    return {lampLook(f, 1), lampLook(f, 2), lampLook(f, 3), lampLook(f, 4)};
}

// A status report with a given effect mask, status code and version; the
// voltage is the pass marker.
void sendStatus(WindowFixture &f, int flags, int code, int version, int marker)
{
    // Header, then four 16-bit fields, low byte first: version 5000 = 0x1388 goes in as 0x88 0x13.
    QByteArray status = QByteArray::fromHex("800a");
    for (int value : {flags, code, version, marker})
        status.append(char(value & 0xFF)).append(char(value >> 8));
    // Zero-padded to 20 bytes.
    status = status.leftJustified(20, '\0');
    f.device->sendInputReport(sim::Bytes(status.begin(), status.end()));
    // Waits up to 5000 ms for the voltage label to show the marker, so the call returns only once
    // this report was applied. Consecutive calls therefore need different markers.
    QVERIFY(QTest::qWaitFor([&] { return f.child<QLabel>("label_33")->text() == QString::number(marker); },
                            5000));
}

} // namespace

class TestStatus : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QTRY_COMPARE(hid::openHandleCount(), std::size_t(0)); }

    void connectionSequence()
    {
        WindowFixture f(true);
        QVERIFY(f.window->statusLampTimer->isActive());
        // With a base the sequence starts at once, one step per 1000 ms.
        QCOMPARE(f.window->statusLampTimer->interval(), 1000);
        const QList<QStringList> steps = {
            {Red, Grey, Grey, Grey},
            {Grey, Red, Grey, Grey},
            {Grey, Grey, Red, Grey},
            {Grey, Grey, Grey, Green},
        };
        // The counter is checked before each step and the lamps after it: step 0 lights lamp 1
        // red, and step 3 turns lamp 4 green.
        for (int step = 0; step < steps.size(); ++step) {
            QCOMPARE(int(f.window->statusLampStep), step);
            f.window->usbStatuLedShow();
            QCOMPARE(lampLooks(f), steps[step]);
        }
        // The fourth step wraps the counter to 0 and stops the timer.
        QCOMPARE(int(f.window->statusLampStep), 0);
        QVERIFY(!f.window->statusLampTimer->isActive());
    }

    void sequenceRunsOnItsTimer()
    {
        WindowFixture f(true);
        // Four 1000 ms steps take about 4 s; 8000 ms leaves room.
        QTRY_COMPARE_WITH_TIMEOUT(lampLook(f, 4), Green, 8000);
        QVERIFY(!f.window->statusLampTimer->isActive());
    }

    void noSequenceWithoutBase()
    {
        WindowFixture f(false);
        // Without a base no sequence starts, and lamp 4 stays grey.
        QVERIFY(!f.window->statusLampTimer->isActive());
        QCOMPARE(lampLook(f, 4), Grey);
    }

    void statusCodeLamps_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("litLamp"); // 0-based, -1 for none
        QTest::addColumn<QString>("look");
        // Codes 0 to 8 each light the lamp of the same index, green for 0 and red otherwise. Code
        // 9 and 0x0100 light none.
        QTest::newRow("0: normal") << 0 << 0 << CodeNormal;
        QTest::newRow("1: over-current") << 1 << 1 << CodeFault;
        QTest::newRow("4: over-voltage") << 4 << 4 << CodeFault;
        QTest::newRow("8: no zero point") << 8 << 8 << CodeFault;
        QTest::newRow("9: none lit") << 9 << -1 << QString();
        QTest::newRow("0x0100: none lit") << 0x0100 << -1 << QString();
    }
    void statusCodeLamps()
    {
        QFETCH(int, code);
        QFETCH(int, litLamp);
        QFETCH(QString, look);
        WindowFixture f(true);
        sendStatus(f, 0x3F, 4, 5000, 1); // another code first: the lamps must follow
        sendStatus(f, 0x3F, code, 5000, 2);
        for (int lamp = 0; lamp < 9; ++lamp) {
            // imagePilot1 to imagePilot9 stand for codes 0 to 8.
            const QString sheet =
                f.child<QLabel>(QStringLiteral("imagePilot%1").arg(lamp + 1).toLatin1().constData())
                    ->styleSheet();
            QCOMPARE(sheet, lamp == litLamp ? look : CodeOff);
        }
    }

    void effectFlags_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QList<bool>>("enabled"); // constant, periodic, spring, damper, friction, inertia
        // 0x40 lies outside 0x3F yet enables the periodic row, while 0x18 enables the fourth and
        // fifth rows.
        QTest::newRow("0x0040: periodic only")
            << 0x0040 << QList<bool>{false, true, false, false, false, false};
        QTest::newRow("0: none") << 0 << QList<bool>{false, false, false, false, false, false};
        QTest::newRow("0x003F: all") << 0x003F << QList<bool>{true, true, true, true, true, true};
        QTest::newRow("0x0018: damper, friction")
            << 0x0018 << QList<bool>{false, false, false, true, true, false};
    }
    void effectFlags()
    {
        QFETCH(int, flags);
        QFETCH(QList<bool>, enabled);
        WindowFixture f(true);
        // The first report sets the opposite state, so every row must actually change for the test
        // to pass.
        const int opposite = flags == 0x3F ? 0 : 0x3F;
        sendStatus(f, opposite, 0, 5000, 1);
        sendStatus(f, flags, 0, 5000, 2);
        const char *rows[][2] = {{"lineGamesconstant", "SliderGamesconstant"},
                                 {"lineGamesSinOne", "SliderGamesSinOne"},
                                 {"lineGamesJump", "SliderGamesJump"},
                                 {"lineGamesDamping", "SliderGamesDamping"},
                                 {"lineGamesFriction", "SliderGamesFriction"},
                                 {"lineGamesInertia", "SliderGamesInertia"}};
        for (int row = 0; row < 6; ++row) {
            QCOMPARE(f.edit(rows[row][0])->isEnabled(), enabled[row]);
            QCOMPARE(f.slider(rows[row][1])->isEnabled(), enabled[row]);
        }
    }

    void versionAndVoltage()
    {
        WindowFixture f(true);
        // Counts ServoVersion emissions, one per applied status report.
        QSignalSpy versions(f.window.get(), &Widget::ServoVersion);
        QVERIFY(versions.isValid());
        sendStatus(f, 0x3F, 0, 0x1388, 24); // bytes 0x88 0x13
        QCOMPARE(f.child<QLabel>("label_16")->text(), QStringLiteral("5000"));
        QCOMPARE(f.child<QLabel>("label_33")->text(), QStringLiteral("24"));
        QCOMPARE(versions.size(), 1);
        QCOMPARE(versions.at(0).at(0).value<quint16>(), quint16(5000));
        QCOMPARE(f.window->slot_VersionCheck(5000), 0);
        // Every status report is applied, the same one too.
        sendStatus(f, 0x3F, 0, 0xFFFF, 25);
        QCOMPARE(f.child<QLabel>("label_16")->text(), QStringLiteral("65535"));
        QCOMPARE(versions.size(), 2);
    }

    void productTitle_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("title");
        // 5000 through 5999 give the longer title; 4999 and 6000 give the plain one.
        QTest::newRow("4999") << 4999 << "Korvane";
        QTest::newRow("5000") << 5000 << "Korvane Pro";
        QTest::newRow("5999") << 5999 << "Korvane Pro";
        QTest::newRow("6000") << 6000 << "Korvane";
    }
    void productTitle()
    {
        QFETCH(int, version);
        QFETCH(QString, title);
        // No base is attached, so only this call sets the titles.
        WindowFixture f(false);
        // Reachable by name only, as the base's version would reach it.
        QVERIFY(QMetaObject::invokeMethod(f.window.get(), "slot_AppWindowName",
                                          Q_ARG(quint16, quint16(version))));
        for (const char *header : {"label_57", "label_53", "label_126"})
            QCOMPARE(f.child<QLabel>(header)->text(), title);
    }

    void profileByModel()
    {
        WindowFixture f(false);
        // The parent of the profile folder, plus /servo, is where this model's profiles go.
        const QString folder = QFileInfo(f.profileFolder()).path() + QStringLiteral("/servo");
        int result = 0;
        {
            // Answers each message box with Ok and records its title and text.
            MessageBoxWatcher boxes(QMessageBox::Ok);
            QVERIFY(QMetaObject::invokeMethod(f.window.get(), "slot_GameModelServoOrSteper",
                                              Q_RETURN_ARG(int, result), Q_ARG(QString, "servo"),
                                              Q_ARG(QString, "race.ini")));
            // A missing file gives −1 and one information box, yet the folder is still created and
            // the path still recorded.
            QCOMPARE(result, -1);
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].title, QStringLiteral("information"));
            QCOMPARE(boxes.seen[0].text, QStringLiteral("File Not Exists"));
        }
        QVERIFY(QDir(folder).exists());
        QCOMPARE(f.window->currentProfilePath, folder + QStringLiteral("/race.ini"));

        // An empty file is enough: once it exists the call returns 0 and shows no box.
        QFile file(folder + QStringLiteral("/race.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        MessageBoxWatcher boxes(QMessageBox::Ok);
        QCOMPARE(f.window->slot_GameModelServoOrSteper(QStringLiteral("servo"), QStringLiteral("race.ini")),
                 0);
        QVERIFY(boxes.seen.isEmpty());
    }
};

QTEST_MAIN(TestStatus)
#include "tst_status.moc"
