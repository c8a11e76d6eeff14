// The update server's catalogue: which model a firmware version belongs to,
// where the model's version file and firmware files are, and what a version
// file may name.
//
//   <model>/<model>.txt    first line: the newest firmware version
//   <model>/<version>.bin  the firmware file of that version
#pragma once

#include <QString>
#include <QStringList>

namespace catalogue {

// The model folder of a firmware version ("QXC" for 3000 to 3199), empty
// when the version belongs to no model.
QString modelForVersion(quint16 version);
// Every model folder, in the order of their version ranges.
QStringList modelFolders();

// "QXC" -> "QXC/QXC.txt"
QString versionFilePath(const QString &model);
// ("QXC", "3106") -> "QXC/3106.bin"
QString firmwarePath(const QString &model, const QString &version);
// The leading folder of a server path: "QXC/QXC.txt" -> "QXC".
QString modelOfPath(const QString &serverPath);

// A version named by a version file becomes part of a server path and of a
// local file name, so only a plain decimal number is taken: no signs, spaces,
// separators or "..", at most this many digits.
constexpr int MaximumVersionLength = 10;
// Missing: no lines, or an empty first line.
enum class VersionLine { Usable, Missing, NotPlainDecimal, TooLong };
VersionLine checkVersionLine(const QStringList &lines);

// Whether the server's version is newer than the device's. The two are
// compared as text, character by character: numbers of the same digit count
// order as numbers.
bool isNewer(const QString &deviceVersion, const QString &serverVersion);

} // namespace catalogue
