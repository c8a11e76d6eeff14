// Fetching one file from the update server with libcurl. The file appears
// under its local name only when the whole of it has arrived: a transfer that
// breaks off leaves nothing behind that could later be taken for firmware.
#pragma once

#include "updater/settings/serversetting.h"

#include <QString>

namespace download {

// The login the update server gives every updater.
constexpr const char *FtpUser = "ftp";
constexpr const char *FtpPassword = "vkq";

// "ftp://ftp:vkq@<host>[:<port>]/<serverPath>"; the port is named when it is
// not 21.
QString serverUrl(const updater::ServerAddress &server, const QString &serverPath);

struct Result {
    int code = 0;    // 0 or libcurl's result code
    QString message; // why it failed, for the user; empty on success
    qint64 bytes = 0;

    bool ok() const { return code == 0; }
};

// Downloads `url` into `localPath` (whose folder must exist). Synchronous; a
// server that stops answering is given up after a bounded wait, and a file
// larger than `maximumBytes` is refused.
Result downloadFile(const QString &url, const QString &localPath, qint64 maximumBytes);

} // namespace download
