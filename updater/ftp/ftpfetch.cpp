/*
 * Fetches one file from the update server with the FTP client: log in, check that it has a size,
 * then download it into localDir.
 */
#include "updater/ftp/ftpfetch.h"

namespace updater {

FtpFetchResult fetchWithFtpClient(const QString &host, quint16 port, const QString &fileName,
                                  const QString &localDir, const FtpTiming &timing)
{
    FtpClient client;
    client.setTiming(timing);
    client.setLoginInfo(host, QLatin1String(UpdateServerUser), QLatin1String(UpdateServerPassword), port);
    if (client.connectAndLogin() != 0)
        return FtpFetchResult::LoginFailed;
    // An empty firmware file is no firmware: nothing is fetched.
    if (client.fileSize(fileName) <= 0)
        return FtpFetchResult::NoFile;
    // Only a return of exactly 1 from download counts as success.
    return client.download(fileName, localDir) == 1 ? FtpFetchResult::Done : FtpFetchResult::DownloadFailed;
}

} // namespace updater
