#include "images/painter/pngfile.h"

#include <QByteArray>
#include <QImage>
#include <QSaveFile>

#include <array>

namespace imagetool {

namespace {

quint32 crc32(const QByteArray &bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ static_cast<quint8>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

void appendChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    QByteArray typed(type, 4);
    typed += data;
    appendBigEndian(out, static_cast<quint32>(data.size()));
    out += typed;
    appendBigEndian(out, crc32(typed));
}

} // namespace

bool writeUnfilteredPng(const QImage &image, const QString &path)
{
    // Straight (not premultiplied) RGBA, byte for byte the PNG sample order.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const int rowBytes = rgba.width() * 4;

    QByteArray header;
    appendBigEndian(header, static_cast<quint32>(rgba.width()));
    appendBigEndian(header, static_cast<quint32>(rgba.height()));
    header.append(static_cast<char>(8)); // bits per sample
    header.append(static_cast<char>(6)); // colour type: RGBA
    header.append(3, '\0');              // deflate, adaptive filtering method, no interlace

    QByteArray rows;
    rows.reserve((rowBytes + 1) * rgba.height());
    for (int y = 0; y < rgba.height(); ++y) {
        rows.append('\0'); // filter type None
        rows.append(reinterpret_cast<const char *>(rgba.constScanLine(y)), rowBytes);
    }
    // qCompress puts the uncompressed length in front of a complete zlib
    // stream; the stream alone is what IDAT holds.
    const QByteArray stream = qCompress(rows, 9).mid(4);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", stream);
    appendChunk(png, "IEND", QByteArray());

    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && file.commit();
}

} // namespace imagetool
