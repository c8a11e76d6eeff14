#pragma once

#include <QByteArray>
#include <QEvent>

// One input report of the wheel base, posted from the reader thread to the
// window that handles it.
class USBEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(QEvent::User + 1);
    static constexpr int ReportLength = 20;

    // The report is cut or zero-padded to ReportLength bytes.
    explicit USBEvent(const QByteArray &bytes)
        : QEvent(EventType)
        , report(bytes.left(ReportLength).leftJustified(ReportLength, '\0'))
        , reportId(static_cast<uchar>(report.at(0)))
    {
    }

    const QByteArray report;
    const uchar reportId;
};
