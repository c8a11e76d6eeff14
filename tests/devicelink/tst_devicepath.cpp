// Which device-change notifications concern our wheel base.
#include "devicelink/devicepath.h"

#include <QtTest>

class TestDevicePath : public QObject
{
    Q_OBJECT

private slots:
    void productIdText()
    {
        // The product ID becomes four hex digits with leading zeros kept, matching the text the
        // path keys are compared against.
        QCOMPARE(devicelink::productIdText(0x0522), QStringLiteral("0522"));
        QCOMPARE(devicelink::productIdText(0x0524), QStringLiteral("0524"));
    }

    void matching_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("matches");
        // Each row gives a device path and the product text to look for; matching() always passes
        // WheelVendorText as the vendor.
        QTest::newRow("windows style, upper key") << "\\\\?\\HID#VID_0483&PID_0522#7&2b&0&0000#{4d1e55b2}"
                                                  << "0522" << true;
        QTest::newRow("lower-case key") << "hid#vid_0483&pid_0522#0"
                                        << "0522" << true;
        QTest::newRow("hidraw path") << "hidraw#vid_0483&pid_0522#/dev/hidraw3"
                                     << "0522" << true;
        QTest::newRow("updater's product") << "hid#vid_0483&pid_0524#0"
                                           << "0524" << true;
        // This is the same path as the row above: a match needs the caller's own product, so 0524
        // does not count for a caller asking for 0522.
        QTest::newRow("tuner sees the updater's") << "hid#vid_0483&pid_0524#0"
                                                  << "0522" << false;
        QTest::newRow("other vendor") << "hid#vid_046d&pid_0522#0"
                                      << "0522" << false;
        QTest::newRow("other product") << "hid#vid_0483&pid_5750#0"
                                       << "0522" << false;
        // Key names match in any case, but the ID digits are compared exactly as given, so 052A in
        // the path does not equal 052a.
        QTest::newRow("upper-case hex digits") << "HID#VID_0483&PID_052A#0"
                                               << "052a" << false;
        // The VID and PID keys must both be present; the right digits without their keys do not
        // match.
        QTest::newRow("no VID") << "hid#pid_0522#0483"
                                << "0522" << false;
        QTest::newRow("no PID") << "hid#vid_0483#0522"
                                << "0522" << false;
        QTest::newRow("neither") << "0483 0522"
                                 << "0522" << false;
        QTest::newRow("empty") << ""
                               << "0522" << false;
        // A path that ends inside the vendor ID matches nothing.
        QTest::newRow("cut short") << "hid#vid_04"
                                   << "0522" << false;
    }

    void matching()
    {
        QFETCH(QString, path);
        QFETCH(QString, product);
        QFETCH(bool, matches);
        QCOMPARE(devicelink::pathMatches(path, devicelink::WheelVendorText, product), matches);
    }

    void textsNearStartWithoutKey()
    {
        // No key: the text starts at position 3, well before any ID.
        QCOMPARE(devicelink::idTextAfter(QStringLiteral("abcdefgh"), QStringLiteral("VID")),
                 QStringLiteral("defg"));
        // The key search ignores case: "Vid_" is found, and the four characters after the
        // underscore are returned.
        QCOMPARE(devicelink::idTextAfter(QStringLiteral("x#Vid_0483"), QStringLiteral("VID")),
                 QStringLiteral("0483"));
    }
};

QTEST_GUILESS_MAIN(TestDevicePath)
#include "tst_devicepath.moc"
