// Fetching a 1 MB firmware file from a local FTP server: the updater's own
// client (as LoadFile uses it, and its download alone) beside libcurl, in the
// same run and for the same file. The own client pauses before every reply
// (300 ms before the greeting, 50 ms before each reply); the same fetch with
// those pauses at zero shows how much of its time they take. What is left
// beside libcurl is mostly the flush to disk that makes a downloaded file
// replace the old one only when complete (libcurl's callback just writes),
// and the 1000-byte chunks.
#include "updater/ftp/ftpfetch.h"

#include "localftpserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int FileSize = 1024 * 1024;
constexpr int Runs = 5;
const QString FileName = QStringLiteral("QXC/3106.bin");

double medianMs(const std::function<bool()> &fetch)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!fetch()) {
            std::fprintf(stderr, "a fetch failed\n");
            return -1;
        }
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

size_t writeToFile(char *data, size_t size, size_t count, void *file)
{
    return static_cast<size_t>(static_cast<QFile *>(file)->write(data, static_cast<qint64>(size * count)));
}

bool curlFetch(quint16 port, const QString &localPath)
{
    QFile file(localPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    CURL *curl = curl_easy_init();
    if (!curl)
        return false;
    const QByteArray url = "ftp://ftp:vkq@127.0.0.1:" + QByteArray::number(port) + "/" + FileName.toLatin1();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return result == CURLE_OK && file.size() == FileSize;
}

bool sameAs(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir serverRoot;
    QTemporaryDir localRoot;
    QDir(serverRoot.path()).mkpath(QStringLiteral("QXC"));
    QDir(localRoot.path()).mkpath(QStringLiteral("QXC"));
    QByteArray firmware(FileSize, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char &byte : firmware)
        byte = static_cast<char>(random.bounded(256));
    {
        QFile file(serverRoot.filePath(FileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(firmware) != FileSize)
            return 1;
    }
    testsupport::LocalFtpServer server(serverRoot.path());
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error()));
        return 1;
    }
    curl_global_init(CURL_GLOBAL_ALL);
    const QString localPath = localRoot.filePath(FileName);

    const FtpTiming product;
    FtpTiming noPauses;
    noPauses.greetingPauseMs = 0;
    noPauses.replyPauseMs = 0;

    const auto fetch = [&](const FtpTiming &timing) {
        return updater::fetchWithFtpClient(QStringLiteral("127.0.0.1"), server.port(), FileName,
                                           localRoot.path(), timing)
                   == updater::FtpFetchResult::Done
               && sameAs(localPath, firmware);
    };
    // The download alone, on a connection that is already logged in.
    const auto downloadOnly = [&](const FtpTiming &timing) {
        FtpClient client;
        client.setTiming(timing);
        client.setLoginInfo(QStringLiteral("127.0.0.1"), QStringLiteral("ftp"), QStringLiteral("vkq"),
                            server.port());
        if (client.connectAndLogin() != 0)
            return -1.0;
        QElapsedTimer timer;
        timer.start();
        const bool done = client.download(FileName, localRoot.path()) == 1;
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        return done && sameAs(localPath, firmware) ? ms : -1.0;
    };
    const auto medianOf = [](const std::function<double()> &measure) {
        std::vector<double> times;
        for (int i = 0; i < Runs; ++i)
            times.push_back(measure());
        std::sort(times.begin(), times.end());
        return times.front() < 0 ? -1.0 : times[times.size() / 2];
    };

    const double curlMs =
        medianMs([&] { return curlFetch(server.port(), localPath) && sameAs(localPath, firmware); });
    const double ownMs = medianMs([&] { return fetch(product); });
    const double ownNoPausesMs = medianMs([&] { return fetch(noPauses); });
    const double downloadMs = medianOf([&] { return downloadOnly(product); });
    const double downloadNoPausesMs = medianOf([&] { return downloadOnly(noPauses); });
    curl_global_cleanup();
    if (curlMs < 0 || ownMs < 0 || ownNoPausesMs < 0 || downloadMs < 0 || downloadNoPausesMs < 0)
        return 1;

    const auto mbPerS = [](double ms) { return (FileSize / 1e6) / (ms / 1000.0); };
    // Replies read per fetch: greeting, USER, PASS, TYPE, PASV, LIST 150 and
    // 226 when logging in; SIZE; PASV, SIZE, RETR 150 and 226 for the file.
    // A 226 that arrives with its 150 is read without a pause.
    std::printf("ftp_fetch_1mb_libcurl_ms %.1f (%.1f MB/s)\n", curlMs, mbPerS(curlMs));
    std::printf("ftp_fetch_1mb_own_client_ms %.1f (%.1f MB/s)\n", ownMs, mbPerS(ownMs));
    std::printf("ftp_fetch_1mb_own_client_without_pauses_ms %.1f (%.1f MB/s)\n", ownNoPausesMs,
                mbPerS(ownNoPausesMs));
    std::printf("ftp_fetch_1mb_own_over_libcurl_ratio %.1f\n", ownMs / curlMs);
    std::printf("ftp_fetch_1mb_own_without_pauses_over_libcurl_ratio %.2f\n", ownNoPausesMs / curlMs);
    std::printf("ftp_download_1mb_own_client_ms %.1f (%.1f MB/s; PASV, SIZE, RETR, 226)\n", downloadMs,
                mbPerS(downloadMs));
    std::printf("ftp_download_1mb_own_client_without_pauses_ms %.1f (%.1f MB/s)\n", downloadNoPausesMs,
                mbPerS(downloadNoPausesMs));
    std::printf("ftp_fetch_1mb_own_client_pause_share %.0f%% (of the fetch time)\n",
                100.0 * (ownMs - ownNoPausesMs) / ownMs);
    return 0;
}
