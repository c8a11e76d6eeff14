// Reports written as hex text in the tests, zero-filled to 20 bytes.
#pragma once

#include "protocol/inputreport.h"

#include <QByteArray>

inline protocol::InputReport reportFromHex(const QByteArray &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    return protocol::toInputReport(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size()));
}

inline QByteArray hexOf(const protocol::InputReport &report)
{
    return QByteArray(reinterpret_cast<const char *>(report.data()), static_cast<int>(report.size()))
        .toHex(' ');
}
