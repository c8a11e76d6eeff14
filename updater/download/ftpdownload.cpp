#include "updater/download/ftpdownload.h"

#include "devicelink/logging.h"

#include <QSaveFile>

#include <curl/curl.h>

namespace download {

namespace {

// Seconds to reach the server, and how long a transfer may stall before it
// is given up: the fetch runs on the GUI thread and must not hang it.
constexpr long ConnectTimeoutSeconds = 10;
constexpr long StallSeconds = 20;

// The output file, opened when the first data arrives.
struct OutputFile {
    QSaveFile file;
    bool opened = false;
    bool failed = false;
    bool tooLarge = false;
    qint64 written = 0;
    const qint64 maximum;

    OutputFile(const QString &path, qint64 maximumBytes)
        : file(path)
        , maximum(maximumBytes)
    {
    }
    bool open()
    {
        if (!opened && !failed) {
            opened = file.open(QIODevice::WriteOnly);
            failed = !opened;
        }
        return opened;
    }
};

size_t writeData(char *data, size_t size, size_t count, void *userData)
{
    auto *output = static_cast<OutputFile *>(userData);
    if (!output->open())
        return 0; // libcurl ends the transfer with a write error
    const qint64 length = qint64(size * count);
    if (output->written + length > output->maximum) {
        output->tooLarge = true;
        output->file.cancelWriting();
        return 0;
    }
    if (output->file.write(data, length) != length)
        return 0;
    output->written += length;
    return size * count;
}

void initialiseCurlOnce()
{
    // Process-wide and not thread-safe: done once, before the first download.
    static const bool initialised = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
    Q_UNUSED(initialised)
}

} // namespace

QString serverUrl(const updater::ServerAddress &server, const QString &serverPath)
{
    QString authority = server.host;
    if (server.port != 21)
        authority += QLatin1Char(':') + QString::number(server.port);
    return QStringLiteral("ftp://%1:%2@%3/%4")
        .arg(QLatin1String(FtpUser), QLatin1String(FtpPassword), authority, serverPath);
}

Result downloadFile(const QString &url, const QString &localPath, qint64 maximumBytes)
{
    initialiseCurlOnce();
    Result result;
    qCDebug(lcUpdater) << "LoadingLocalPath" << localPath;

    CURL *curl = curl_easy_init();
    if (!curl) {
        result.code = CURLE_FAILED_INIT;
        result.message = QString::fromLatin1(curl_easy_strerror(CURLE_FAILED_INIT));
        return result;
    }
    OutputFile output(localPath, maximumBytes);
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray latin1Url = url.toLatin1();
    curl_easy_setopt(curl, CURLOPT_URL, latin1Url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &output);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, StallSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maximumBytes));
    // libcurl's own trace, with the rest of the updater's diagnostics.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, lcUpdater().isDebugEnabled() ? 1L : 0L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);

    result.code = code;
    if (code == CURLE_OK) {
        // A file without any content arrives without any data: it still
        // exists on the server, so it exists here too.
        if (!output.open() || !output.file.commit()) {
            result.code = CURLE_WRITE_ERROR;
            result.message = output.file.errorString();
        } else {
            result.bytes = output.written;
        }
    } else {
        output.file.cancelWriting();
        result.message = QString::fromLocal8Bit(errorText[0] ? errorText : curl_easy_strerror(code));
        if (output.tooLarge)
            result.message = QStringLiteral("the file is larger than %1 bytes").arg(maximumBytes);
        else if (code == CURLE_WRITE_ERROR && output.failed)
            result.message = output.file.errorString();
        qCWarning(lcUpdater, "curl told us %d", int(code));
    }
    return result;
}

} // namespace download
