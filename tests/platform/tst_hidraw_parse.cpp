// The byte and text rules of the hidraw backend: identity from sysfs
// uevents, the feature report length from report descriptors, and the
// device path that travels through enumeration and hot-plug.
#include "platform/hidraw_parse.h"

#include <QtTest>

#include <vector>

using hid::hidraw::buildDevicePath;
using hid::hidraw::featureReportByteLength;
using hid::hidraw::parseDevicePath;
using hid::hidraw::parseUevent;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Exactly as long as the descriptor, so the sanitizer sees any read past it
// (a QByteArray would hide one byte behind its terminating zero).
std::optional<std::uint16_t> lengthOf(const Bytes &descriptor)
{
    const Bytes exact(descriptor);
    return featureReportByteLength(exact.empty() ? nullptr : exact.data(), exact.size());
}

// A wheel base as it describes itself: joystick input report 1 (64 buttons,
// five 16-bit axes, one pad byte: 20 bytes with the ID), a vendor collection
// with input and feature reports 0x80 (19 and 63 data bytes) and a larger
// output report that must not count.
const Bytes wheelBase = {
    0x05, 0x01,             // Usage Page (Generic Desktop)
    0x09, 0x04,             // Usage (Joystick)
    0xA1, 0x01,             // Collection (Application)
    0x85, 0x01,             //   Report ID (1)
    0x05, 0x09,             //   Usage Page (Button)
    0x19, 0x01, 0x29, 0x40, //   Usage Minimum (1), Maximum (64)
    0x15, 0x00, 0x25, 0x01, //   Logical Minimum (0), Maximum (1)
    0x75, 0x01, 0x95, 0x40, //   Report Size (1), Count (64)
    0x81, 0x02,             //   Input (Data, Variable, Absolute)
    0x05, 0x01,             //   Usage Page (Generic Desktop)
    0x09, 0x30, 0x09, 0x31, 0x09, 0x32, 0x09, 0x33, 0x09,
    0x34, 0x16, 0x00, 0x80,                               //   Logical Minimum (-32768)
    0x26, 0xFF, 0x7F,                                     //   Logical Maximum (32767)
    0x75, 0x10, 0x95, 0x05,                               //   Report Size (16), Count (5)
    0x81, 0x02,                                           //   Input
    0x75, 0x08, 0x95, 0x01,                               //   Report Size (8), Count (1)
    0x81, 0x03,                                           //   Input (Constant): padding
    0x06, 0x00, 0xFF,                                     //   Usage Page (Vendor 0xFF00)
    0x09, 0x01,                                           //   Usage (1)
    0x85, 0x80,                                           //   Report ID (0x80)
    0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x13, //   Report Size (8), Count (19)
    0x09, 0x02, 0x81, 0x02,                               //   Input
    0x95, 0x3F,                                           //   Report Count (63)
    0x09, 0x03, 0xB1, 0x02,                               //   Feature
    0x85, 0x02,                                           //   Report ID (2)
    0x96, 0x00, 0x01,                                     //   Report Count (256)
    0x09, 0x04, 0x91, 0x02,                               //   Output
    0xC0,                                                 // End Collection
};

QString matchedText(const QString &path, const QString &key)
{
    // The hot-plug matching: four characters after the separator that
    // follows the first "VID" or "PID", case-insensitively.
    const int at = path.indexOf(key, 0, Qt::CaseInsensitive);
    return path.mid(at + 4, 4);
}

} // namespace

Q_DECLARE_METATYPE(Bytes)

class TstHidrawParse : public QObject
{
    Q_OBJECT

private slots:
    void uevent_data();
    void uevent();
    void featureLength_data();
    void featureLength();
    void featureLengthOfCutDescriptors();
    void devicePathRoundTrip_data();
    void devicePathRoundTrip();
    void devicePathRejects_data();
    void devicePathRejects();
};

void TstHidrawParse::uevent_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("bus");
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");

    QTest::newRow("usb device") << QByteArray("DRIVER=hid-generic\n"
                                              "HID_ID=0003:00000483:00000522\n"
                                              "HID_NAME=Wheel Base\n"
                                              "HID_PHYS=usb-0000:00:14.0-2/input0\n"
                                              "HID_UNIQ=\n"
                                              "MODALIAS=hid:b0003g0001v00000483p00000522\n")
                                << true << 3 << 0x0483 << 0x0522;
    QTest::newRow("upper-case hex") << QByteArray("HID_ID=0005:0000ABCD:0000EF01\n") << true << 5 << 0xABCD
                                    << 0xEF01;
    QTest::newRow("lower-case hex") << QByteArray("HID_ID=0005:0000abcd:0000ef01\n") << true << 5 << 0xABCD
                                    << 0xEF01;
    QTest::newRow("no final newline")
        << QByteArray("HID_NAME=x\nHID_ID=0003:00000483:00000524") << true << 3 << 0x0483 << 0x0524;
    QTest::newRow("key only as a suffix of another") << QByteArray("OLD_HID_ID=0003:00001111:00002222\n"
                                                                   "HID_ID=0003:00000483:00000522\n")
                                                     << true << 3 << 0x0483 << 0x0522;
    QTest::newRow("missing HID_ID") << QByteArray("DRIVER=hid-generic\nHID_NAME=Wheel Base\n") << false << 0
                                    << 0 << 0;
    QTest::newRow("empty") << QByteArray() << false << 0 << 0 << 0;
    QTest::newRow("two fields") << QByteArray("HID_ID=0003:00000483\n") << false << 0 << 0 << 0;
    QTest::newRow("four fields") << QByteArray("HID_ID=0003:00000483:00000522:0\n") << false << 0 << 0 << 0;
    QTest::newRow("empty field") << QByteArray("HID_ID=0003::00000522\n") << false << 0 << 0 << 0;
    QTest::newRow("not hex") << QByteArray("HID_ID=0003:0000048g:00000522\n") << false << 0 << 0 << 0;
    QTest::newRow("vendor wider than 16 bits")
        << QByteArray("HID_ID=0003:00010483:00000522\n") << false << 0 << 0 << 0;
    QTest::newRow("empty value") << QByteArray("HID_ID=\n") << false << 0 << 0 << 0;
}

void TstHidrawParse::uevent()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);

    const auto identity = parseUevent(std::string_view(text.constData(), std::size_t(text.size())));
    QCOMPARE(identity.has_value(), valid);
    if (valid) {
        QTEST(int(identity->busType), "bus");
        QTEST(int(identity->vendorId), "vendor");
        QTEST(int(identity->productId), "product");
    }
}

void TstHidrawParse::featureLength_data()
{
    QTest::addColumn<Bytes>("descriptor");
    QTest::addColumn<int>("expected"); // -1: refused

    QTest::newRow("wheel base") << wheelBase << 64;
    QTest::newRow("no report IDs still count the ID byte")
        << Bytes{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75,
                 0x08, 0x95, 0x08, 0x09, 0x02, 0x81, 0x02, // Input, 8 bytes
                 0x95, 0x20, 0x09, 0x03, 0xB1, 0x02,       // Feature, 32 bytes
                 0xC0}
        << 33;
    QTest::newRow("largest of several feature reports")
        << Bytes{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08,
                 0x85, 0x02, 0x95, 0x07, 0x09, 0x02, 0xB1, 0x02, // ID 2: 7 bytes
                 0x85, 0x03, 0x95, 0x20, 0x09, 0x03, 0xB1, 0x02, // ID 3: 32 bytes
                 0x85, 0x04, 0x95, 0x02, 0x09, 0x04, 0xB1, 0x02, // ID 4: 2 bytes
                 0xC0}
        << 33;
    QTest::newRow("one report from bit fields across collections")
        << Bytes{0x85, 0x05, 0x75, 0x01, 0x95, 0x03, 0xB1, 0x02, // ID 5: 3 bits
                 0xA1, 0x02,                                     // Collection (Logical)
                 0x85, 0x06, 0x75, 0x08, 0x95, 0x01, 0xB1, 0x02, //   ID 6: 8 bits
                 0x85, 0x05, 0xB1, 0x02,                         //   ID 5: 8 bits more
                 0xC0, 0x75, 0x01, 0xB1, 0x03}                   // ID 5: 1 bit, 12 in all
        << 3;
    QTest::newRow("pop restores size, count and report ID")
        << Bytes{0x75, 0x08, 0x95, 0x04, 0x85, 0x01,
                 0xA4,                                           // Push
                 0x85, 0x02, 0x75, 0x10, 0x95, 0x0A, 0xB1, 0x02, // ID 2: 20 bytes
                 0xB4,                                           // Pop
                 0xB1, 0x02}                                     // ID 1: 4 bytes
        << 21;
    QTest::newRow("long item data is skipped")
        << Bytes{0x75, 0x08, 0x95, 0x02, 0xFE, 0x05,
                 0x10, 0x95, 0xFF, 0xB1, 0x02, 0x00, // long item, 5 bytes that look like items
                 0xB1, 0x02}
        << 3;
    QTest::newRow("four-byte item data")
        << Bytes{0x75, 0x08, 0x97, 0x00, 0x01, 0x00, 0x00, // Report Count (256)
                 0x0B, 0x01, 0x00, 0x00, 0xB1,             // Usage (0xB1000001): last byte looks like Feature
                 0xB1, 0x02}
        << 257;
    QTest::newRow("zero padding after the last item")
        << Bytes{0x75, 0x08, 0x95, 0x02, 0xB1, 0x02, 0x00, 0x00} << 3;
    QTest::newRow("largest length that fits") << Bytes{0x75, 0x08, 0x96, 0xFE, 0xFF, 0xB1, 0x02} << 65535;
    QTest::newRow("input and output only") << Bytes{0x75, 0x08, 0x95, 0x10, 0x81, 0x02, 0x91, 0x02} << 0;
    QTest::newRow("empty") << Bytes{} << 0;

    QTest::newRow("one byte too long") << Bytes{0x75, 0x08, 0x96, 0xFF, 0xFF, 0xB1, 0x02} << -1;
    QTest::newRow("sizes that overflow a 64-bit sum")
        << Bytes{0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0xB1, 0x02, 0xB1, 0x02} << -1;
    // 2^33 - 2 bits, then 9, then (2^32 - 1)^2: a 64-bit sum wraps to 8 bits.
    QTest::newRow("sizes whose sum wraps to a small length")
        << Bytes{0x75, 0x02, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0xB1, 0x02, 0x75, 0x09, 0x95, 0x01, 0xB1,
                 0x02, 0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0xB1, 0x02}
        << -1;
    QTest::newRow("short item cut off") << Bytes{0x75, 0x08, 0x95} << -1;
    QTest::newRow("four-byte item cut off") << Bytes{0x75, 0x08, 0x97, 0x00, 0x01} << -1;
    QTest::newRow("long item header cut off") << Bytes{0xB1, 0x02, 0xFE, 0x05} << -1;
    QTest::newRow("long item data cut off") << Bytes{0xFE, 0x05, 0x10, 0x00, 0x00} << -1;
    QTest::newRow("pop without push") << Bytes{0x75, 0x08, 0xB4, 0x95, 0x01, 0xB1, 0x02} << -1;
    QTest::newRow("report ID 0") << Bytes{0x85, 0x00, 0x75, 0x08, 0x95, 0x01, 0xB1, 0x02} << -1;
    QTest::newRow("report ID 256") << Bytes{0x86, 0x00, 0x01, 0x75, 0x08, 0x95, 0x01, 0xB1, 0x02} << -1;
}

void TstHidrawParse::featureLength()
{
    QFETCH(Bytes, descriptor);
    QFETCH(int, expected);

    const auto length = lengthOf(descriptor);
    QCOMPARE(length ? int(*length) : -1, expected);
}

void TstHidrawParse::featureLengthOfCutDescriptors()
{
    // A descriptor cut anywhere is read within its bounds and never claims
    // more than the whole one; some cut must be refused as such.
    bool someRefused = false;
    for (std::size_t size = 0; size < wheelBase.size(); ++size) {
        const auto length = lengthOf(Bytes(wheelBase.begin(), wheelBase.begin() + std::ptrdiff_t(size)));
        someRefused = someRefused || !length;
        if (length)
            QVERIFY2(*length <= 64, qPrintable(QString("cut at %1").arg(size)));
    }
    QVERIFY(someRefused);
}

void TstHidrawParse::devicePathRoundTrip_data()
{
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    QTest::addColumn<QString>("devnode");
    QTest::addColumn<QString>("path");

    QTest::newRow("wheel base") << 0x0483 << 0x0522 << "/dev/hidraw3"
                                << "hidraw#vid_0483&pid_0522#/dev/hidraw3";
    QTest::newRow("updater") << 0x0483 << 0x0524 << "/dev/hidraw12"
                             << "hidraw#vid_0483&pid_0524#/dev/hidraw12";
    QTest::newRow("letters in lower case") << 0xABCD << 0x00EF << "/dev/hidraw0"
                                           << "hidraw#vid_abcd&pid_00ef#/dev/hidraw0";
    QTest::newRow("zero identity") << 0 << 0 << "/dev/hidraw1"
                                   << "hidraw#vid_0000&pid_0000#/dev/hidraw1";
}

void TstHidrawParse::devicePathRoundTrip()
{
    QFETCH(int, vendor);
    QFETCH(int, product);
    QFETCH(QString, devnode);
    QFETCH(QString, path);

    const std::string built =
        buildDevicePath(std::uint16_t(vendor), std::uint16_t(product), devnode.toStdString());
    QCOMPARE(QString::fromStdString(built), path);

    const auto parsed = parseDevicePath(built);
    QVERIFY(parsed.has_value());
    QCOMPARE(int(parsed->vendorId), vendor);
    QCOMPARE(int(parsed->productId), product);
    QCOMPARE(QString::fromStdString(parsed->devnode), devnode);

    // The hot-plug matching reads the same identity out of the path.
    QCOMPARE(matchedText(path, "VID"), QString("%1").arg(vendor, 4, 16, QChar('0')));
    QCOMPARE(matchedText(path, "PID"), QString("%1").arg(product, 4, 16, QChar('0')));
}

void TstHidrawParse::devicePathRejects_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("empty") << "";
    QTest::newRow("bare device node") << "/dev/hidraw3";
    QTest::newRow("simulated device") << "hid#vid_0483&pid_0522#0";
    QTest::newRow("upper-case hex") << "hidraw#vid_ABCD&pid_00ef#/dev/hidraw1";
    QTest::newRow("three-digit vendor") << "hidraw#vid_483&pid_0522#/dev/hidraw3";
    QTest::newRow("wrong separator") << "hidraw#vid_0483-pid_0522#/dev/hidraw3";
    QTest::newRow("cut after vendor") << "hidraw#vid_048";
    QTest::newRow("no device node") << "hidraw#vid_0483&pid_0522#";
    QTest::newRow("relative device node") << "hidraw#vid_0483&pid_0522#hidraw3";
    QTest::newRow("node outside /dev") << "hidraw#vid_0483&pid_0522#/tmp/hidraw3";
    QTest::newRow("only the /dev folder") << "hidraw#vid_0483&pid_0522#/dev/";
}

void TstHidrawParse::devicePathRejects()
{
    QFETCH(QString, path);
    QVERIFY(!parseDevicePath(path.toStdString()).has_value());
}

QTEST_GUILESS_MAIN(TstHidrawParse)
#include "tst_hidraw_parse.moc"
