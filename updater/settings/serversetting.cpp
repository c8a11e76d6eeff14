/*
 * Turns the [Server] Host and Port values of updater.ini into a ServerSetting. readServerSetting
 * checks that the file exists and can be read and parsed. parseServerSetting checks each value
 * that is present, keeps the defaults for missing ones and uses isDottedIPv4 as the strict host
 * test. The first problem found becomes the error, which readServerSetting prefixes with the file
 * path.
 */
#include "updater/settings/serversetting.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace updater {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ServerSetting", text);
}

bool isDecimal(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A comma makes QSettings split the text into a list; join it back so the
// message shows what the file says.
QString asText(const QVariant &value)
{
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace

bool isDottedIPv4(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        if (!isDecimal(part) || part.size() > 3 || (part.size() > 1 && part.startsWith(QLatin1Char('0'))))
            return false;
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

ServerSetting parseServerSetting(const QVariant &host, const QVariant &port)
{
    ServerSetting setting;
    if (host.isValid()) {
        const QString text = asText(host);
        // A host holding a comma arrives as a string list and fails the type test, while the
        // message still shows the joined text.
        if (host.type() != QVariant::String || !isDottedIPv4(text)) {
            setting.error = tr("Host \"%1\" is not an IPv4 address such as 192.168.1.20.").arg(text);
            return setting;
        }
        setting.address.host = text;
    }
    if (port.isValid()) {
        const QString text = asText(port);
        // The five-digit limit comes before toInt, so a long digit run cannot overflow; "0" and
        // "70000" then fail the range check.
        const bool number = port.type() == QVariant::String && isDecimal(text) && text.size() <= 5;
        const int value = number ? text.toInt() : 0;
        if (value < 1 || value > 65535) {
            setting.error = tr("Port \"%1\" is not a port number from 1 to 65535.").arg(text);
            return setting;
        }
        setting.address.port = static_cast<quint16>(value);
    }
    return setting;
}

ServerSetting readServerSetting(const QString &iniPath)
{
    if (!QFileInfo::exists(iniPath))
        return ServerSetting();
    ServerSetting setting;
    if (!QFileInfo(iniPath).isReadable()) {
        setting.error = tr("The file cannot be read.");
    } else {
        const QSettings settings(iniPath, QSettings::IniFormat);
        if (settings.status() != QSettings::NoError)
            setting.error = tr("The file is not a valid settings file.");
        else
            setting = parseServerSetting(settings.value(QStringLiteral("Server/Host")),
                                         settings.value(QStringLiteral("Server/Port")));
    }
    // Only an error gets the path prefix; a missing file has already returned the default.
    if (!setting.isValid())
        setting.error = tr("The update server setting in %1 is not usable. %2").arg(iniPath, setting.error);
    return setting;
}

} // namespace updater
