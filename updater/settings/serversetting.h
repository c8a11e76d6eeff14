// Where the update server is: the [Server] group of updater.ini beside the
// updater. Both the libcurl downloads and the own FTP client read it.
#pragma once

#include <QString>
#include <QVariant>

namespace updater {

struct ServerAddress {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 21;
};

// The setting as read: an address to use, or why there is none. A missing
// file or key stands for the default; a value that is there but unusable is
// an error, so that a typing mistake does not quietly send the updater to a
// server nobody chose.
struct ServerSetting {
    ServerAddress address;
    QString error; // empty when the address can be used

    bool isValid() const { return error.isEmpty(); }
};

constexpr const char *SettingsFileName = "updater.ini";

// Judges the values of Host and Port as QSettings returns them (an invalid
// QVariant for a missing key; a string list when the text holds a comma).
ServerSetting parseServerSetting(const QVariant &host, const QVariant &port);

// Reads `iniPath`. A file that exists but cannot be read or parsed is an
// error as well.
ServerSetting readServerSetting(const QString &iniPath);

// Strict dotted IPv4: four decimal numbers 0 to 255 without signs, spaces or
// leading zeros (a leading zero would mean octal to some readers).
bool isDottedIPv4(const QString &text);

} // namespace updater
