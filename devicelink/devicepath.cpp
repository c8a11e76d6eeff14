/*
 * Compares device paths with vendor and product texts by taking the four characters after the VID
 * and PID keys.
 */
#include "devicelink/devicepath.h"

namespace devicelink {

QString productIdText(std::uint16_t productId)
{
    return QStringLiteral("0") + QString::number(productId, 16);
}

QString idTextAfter(const QString &devicePath, const QString &key)
{
    const int at = devicePath.indexOf(key, 0, Qt::CaseInsensitive);
    // A missing key gives -1, so the text is mid(3, 4).
    return devicePath.mid(at + 4, 4);
}

bool pathMatches(const QString &devicePath, const QString &vendorText, const QString &productText)
{
    return idTextAfter(devicePath, QStringLiteral("VID")) == vendorText
           && idTextAfter(devicePath, QStringLiteral("PID")) == productText;
}

} // namespace devicelink
