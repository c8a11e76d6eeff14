// One file from the update server over the own FTP client: log in, ask its
// size, fetch it when it has one. Shared by the window's LoadFile and the
// fetch thread.
#pragma once

#include "updater/ftp/ftpclient.h"

#include <QString>

namespace updater {

// The login of the update server.
constexpr const char *UpdateServerUser = "ftp";
constexpr const char *UpdateServerPassword = "vkq";

enum class FtpFetchResult {
    Done,           // the whole file is at localDir + "/" + fileName
    LoginFailed,    // the server cannot be reached or refused the login
    NoFile,         // the server has no such file, or it is empty
    DownloadFailed, // the transfer broke off; no partial file was left
};

FtpFetchResult fetchWithFtpClient(const QString &host, quint16 port, const QString &fileName,
                                  const QString &localDir, const FtpTiming &timing = FtpTiming());

} // namespace updater
