// The text rules of the FTP control and listing connections: where a reply
// ends, its code, the data port of a passive-mode reply, the size of a SIZE
// reply and the entry names of a directory listing. Pure functions: the
// client does the socket work and hands the bytes here.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace ftp {

// Length of the first complete reply at the start of `text` (line ends
// included), or 0 while more bytes are needed. A reply is one line ending in
// LF ("227 ...\r\n"), or, when its first line opens with the code and a
// hyphen ("230-"), every line up to the one that starts with the same code
// and a space.
int completeReplyLength(const QByteArray &text);

// The three-digit code at the start of a reply, followed by a space, a hyphen
// or the line end; -1 when the reply does not start that way.
int replyCode(const QByteArray &reply);

// True when a reply with code `actual` answers a command that expects
// `expected`. A transfer may be announced with 125 (the data connection is
// already open, as it always is in passive mode) as well as with 150.
bool replyAnswers(int expected, int actual);

// Data port of a passive-mode reply, from the six numbers h1,h2,h3,h4,p1,p2
// (each 0 to 255): p1 * 256 + p2. The host numbers are not used: the data
// connection goes to the server the client logged in to. -1 when the reply
// holds no such list or the port is 0.
int passivePort(const QByteArray &reply);

// The size in a SIZE reply ("213 1048576"): the decimal digits after the
// first space up to the line end. -1 when there are none, when anything else
// stands before the line end, or when the number does not fit.
qint64 sizeFromReply(const QByteArray &reply);

// Entry names of a Unix-style listing ("LIST -al"): runs of spaces count as
// one, and the name is the text after the eighth space of a line. Lines with
// fewer fields (such as "total 8") and the entries "." and ".." give no name.
QStringList listingNames(const QByteArray &listing);

} // namespace ftp
