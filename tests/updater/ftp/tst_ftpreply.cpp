// The FTP text rules, with the replies of real servers and hostile ones.
#include "updater/ftp/ftpreply.h"

#include <QtTest>

// Calls the ftp:: text functions directly on byte arrays, with no sockets and no application
// object.
class TstFtpReply : public QObject
{
    Q_OBJECT

private slots:
    void completeReplyLength_data();
    void completeReplyLength();
    void replyCode_data();
    void replyCode();
    void transferMayOpenWith125();
    void passivePort_data();
    void passivePort();
    void sizeFromReply_data();
    void sizeFromReply();
    void listingNames_data();
    void listingNames();
};

void TstFtpReply::completeReplyLength_data()
{
    QTest::addColumn<QByteArray>("text");
    // The length column is the byte count of the first complete reply at the front of the buffer,
    // or 0 while it is not yet complete.
    QTest::addColumn<int>("length");

    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("one line") << QByteArray("220 ready\r\n") << 11;
    QTest::newRow("line end still missing") << QByteArray("227 Entering Passive Mode (1,2") << 0;
    QTest::newRow("only the code so far") << QByteArray("22") << 0;
    // "150 go\r\n" is 8 bytes, so the 226 stays in the buffer for the next call.
    QTest::newRow("150 and 226 together: the 150") << QByteArray("150 go\r\n226 done\r\n") << 8;
    QTest::newRow("bare line feed") << QByteArray("200 ok\n") << 7;
    // 11 + 10 + 8 = 29: only the line "230 " with a space closes the reply that "230-" opened.
    QTest::newRow("multi-line, closed") << QByteArray("230-Hello\r\n230-More\r\n230 ok\r\n") << 29;
    QTest::newRow("multi-line, closer missing") << QByteArray("230-Hello\r\n230-More\r\n") << 0;
    QTest::newRow("multi-line, closer unfinished") << QByteArray("230-Hello\r\n230 ok") << 0;
    // A line with a leading space or another code does not close it. 11 + 17 + 14 + 8 = 50 ends at
    // "230 ok".
    QTest::newRow("multi-line, inner line with another code")
        << QByteArray("230-Hello\r\n 226 not an end\r\n226 nor this\r\n230 ok\r\n") << 50;
    // 7 + 7 = 14. The 227 after the closing line belongs to the next reply.
    QTest::newRow("multi-line with what follows") << QByteArray("230-a\r\n230 b\r\n227 c\r\n") << 14;
    // A line with no code is taken as a whole reply of its own, 7 bytes, so the buffer cannot
    // stall on it.
    QTest::newRow("garbage line ends the reply") << QByteArray("hello\r\n220 ready\r\n") << 7;
}

void TstFtpReply::completeReplyLength()
{
    QFETCH(QByteArray, text);
    QFETCH(int, length);
    QCOMPARE(ftp::completeReplyLength(text), length);
}

void TstFtpReply::replyCode_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("code");

    // These rows accept three leading digits followed by a space, a dash, a line end or nothing.
    // They reject fewer or more digits, letters, a leading space and NUL bytes.
    QTest::newRow("final line") << QByteArray("230 Login successful.\r\n") << 230;
    QTest::newRow("multi-line opener") << QByteArray("230-Welcome\r\n230 ok\r\n") << 230;
    QTest::newRow("code alone") << QByteArray("221\r\n") << 221;
    QTest::newRow("code without line end") << QByteArray("226") << 226;
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("two digits") << QByteArray("22 ready\r\n") << -1;
    QTest::newRow("four digits") << QByteArray("2200 ready\r\n") << -1;
    QTest::newRow("letters") << QByteArray("abc ready\r\n") << -1;
    QTest::newRow("leading space") << QByteArray(" 220 ready\r\n") << -1;
    QTest::newRow("digit then letter") << QByteArray("22x ready\r\n") << -1;
    QTest::newRow("zero bytes") << QByteArray("\0\0\0\0", 4) << -1;
}

void TstFtpReply::replyCode()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, code);
    QCOMPARE(ftp::replyCode(reply), code);
}

void TstFtpReply::transferMayOpenWith125()
{
    // The first argument is the code expected and the second the code received. 125 can stand in
    // for 150 but not for 226, and -1, meaning no code, answers nothing.
    QVERIFY(ftp::replyAnswers(150, 150));
    QVERIFY(ftp::replyAnswers(150, 125));
    QVERIFY(ftp::replyAnswers(226, 226));
    QVERIFY(!ftp::replyAnswers(226, 125));
    QVERIFY(!ftp::replyAnswers(150, 550));
    QVERIFY(!ftp::replyAnswers(230, -1));
}

void TstFtpReply::passivePort_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("port");

    // The port is the fifth number * 256 + the sixth: 19*256+137 = 5001. The four host numbers do
    // not change it.
    QTest::newRow("19,137 is 5001") << QByteArray("227 Entering Passive Mode (127,0,0,1,19,137).\r\n")
                                    << 5001;
    QTest::newRow("foreign host numbers")
        << QByteArray("227 Entering Passive Mode (10,9,8,7,19,137)\r\n") << 5001;
    // Without parentheses the six numbers are still found: 4*256+1 = 1025.
    QTest::newRow("no parentheses") << QByteArray("227 Entering Passive Mode 127,0,0,1,4,1\r\n") << 1025;
    QTest::newRow("highest port") << QByteArray("227 =127,0,0,1,255,255\r\n") << 65535;
    // The numbers "2" and "3" in the text come before the list and are skipped, so the result is
    // 200*256+10 = 51210.
    QTest::newRow("numbers in the text first")
        << QByteArray("227 Mode 2 of 3 (192,168,1,2,200,10)\r\n") << 200 * 256 + 10;
    QTest::newRow("no list") << QByteArray("227 Entering Passive Mode\r\n") << -1;
    // The rows from here must give -1: fewer than six numbers, an empty field, a value over 255 or
    // with four digits, an overflowing or negative value, and port 0.
    QTest::newRow("five numbers") << QByteArray("227 (127,0,0,1,19)\r\n") << -1;
    QTest::newRow("empty field") << QByteArray("227 (127,0,0,1,,137)\r\n") << -1;
    QTest::newRow("number over 255") << QByteArray("227 (127,0,0,1,256,1)\r\n") << -1;
    QTest::newRow("four-digit number") << QByteArray("227 (127,0,0,1,0019,137)\r\n") << -1;
    QTest::newRow("huge number") << QByteArray("227 (127,0,0,1,99999999999999999999,1)\r\n") << -1;
    QTest::newRow("negative") << QByteArray("227 (127,0,0,1,-1,137)\r\n") << -1;
    QTest::newRow("port zero") << QByteArray("227 (127,0,0,1,0,0)\r\n") << -1;
    QTest::newRow("empty") << QByteArray() << -1;
}

void TstFtpReply::passivePort()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, port);
    QCOMPARE(ftp::passivePort(reply), port);
}

void TstFtpReply::sizeFromReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<qint64>("size");

    QTest::newRow("one megabyte") << QByteArray("213 1048576\r\n") << qint64(1048576);
    QTest::newRow("zero") << QByteArray("213 0\r\n") << qint64(0);
    QTest::newRow("no line end") << QByteArray("213 42") << qint64(42);
    // 5000000000 does not fit in 32 bits, so the size must be parsed as a 64-bit value.
    QTest::newRow("beyond 4 GB") << QByteArray("213 5000000000\r\n") << qint64(5000000000LL);
    QTest::newRow("no digits") << QByteArray("213 \r\n") << qint64(-1);
    QTest::newRow("words") << QByteArray("213 unknown\r\n") << qint64(-1);
    // Text after the digits, a missing space, a minus sign or an overflowing number all give -1,
    // not a partial value.
    QTest::newRow("digits then text") << QByteArray("213 12 bytes\r\n") << qint64(-1);
    QTest::newRow("negative") << QByteArray("213 -5\r\n") << qint64(-1);
    QTest::newRow("no space") << QByteArray("213\r\n") << qint64(-1);
    QTest::newRow("too large") << QByteArray("213 99999999999999999999999\r\n") << qint64(-1);
    // A refusal gives -1 even though its text contains no number.
    QTest::newRow("refusal text") << QByteArray("550 a.bin: No such file.\r\n") << qint64(-1);
}

void TstFtpReply::sizeFromReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(qint64, size);
    QCOMPARE(ftp::sizeFromReply(reply), size);
}

void TstFtpReply::listingNames_data()
{
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<QStringList>("names");

    // The "total" line and the "." and ".." entries are dropped, and the rest of each line after
    // the date and time field is the name.
    QTest::newRow("server listing") << QByteArray("total 8\r\n"
                                                  "drwxr-xr-x   2 ftp  ftp     4096 Mar 01 10:00 .\r\n"
                                                  "drwxr-xr-x   3 ftp  ftp     4096 Mar 01 10:00 ..\r\n"
                                                  "-rw-r--r--   1 ftp  ftp  1048576 Mar 01 10:00 3106.bin\r\n"
                                                  "-rw-r--r--   1 ftp  ftp        5 Mar 01  2023 QXC.txt\r\n")
                                    << QStringList{"3106.bin", "QXC.txt"};
    // The two spaces inside the name come back as one.
    QTest::newRow("name with spaces") << QByteArray("-rw-r--r-- 1 o g 1 Jan 1 10:00 new  firmware.bin\r\n")
                                      << QStringList{"new firmware.bin"};
    QTest::newRow("bare line feeds") << QByteArray("-rw-r--r-- 1 o g 1 Jan 1 10:00 a\n"
                                                   "-rw-r--r-- 1 o g 1 Jan 1 10:00 b\n")
                                     << QStringList{"a", "b"};
    QTest::newRow("UTF-8 name") << QByteArray("-rw-r--r-- 1 o g 1 Jan 1 10:00 \xe5\x9b\xba\xe4\xbb\xb6\r\n")
                                << QStringList{QString::fromUtf8("\xe5\x9b\xba\xe4\xbb\xb6")};
    // A last line that has no line end is left out.
    QTest::newRow("last line unfinished")
        << QByteArray("-rw-r--r-- 1 o g 1 Jan 1 10:00 a\r\n-rw-r--r-- 1 o g") << QStringList{"a"};
    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("only spaces") << QByteArray("                \r\n") << QStringList();
    // Bytes that form no listing line give no names rather than garbage names.
    QTest::newRow("not a listing") << QByteArray("\0\xff\r\n\r\n", 6) << QStringList();
}

void TstFtpReply::listingNames()
{
    QFETCH(QByteArray, listing);
    QFETCH(QStringList, names);
    QCOMPARE(ftp::listingNames(listing), names);
}

// No application object is needed for pure text functions.
QTEST_APPLESS_MAIN(TstFtpReply)
#include "tst_ftpreply.moc"
