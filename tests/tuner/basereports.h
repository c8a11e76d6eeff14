// Reports the simulated base sends a tuner window in the tests, written as
// hex text, and a way to know that the window's 100 ms step has run.
#pragma once

#include "windowfixture.h"

#include <QLabel>

namespace testsupport {

// Sends the report given by its leading bytes; the rest of the 20 is zero.
inline void sendReport(sim::SimDevice &device, const char *leadingBytes)
{
    const QByteArray report = QByteArray::fromHex(leadingBytes).leftJustified(20, '\0', true);
    device.sendInputReport(sim::Bytes(report.begin(), report.end()));
}

// Sends a status report whose voltage is `marker` and waits until the window
// shows it: every report sent before it has then been applied (the reader
// keeps their order), and so has the pass that applied them.
inline bool awaitPass(WindowFixture &f, int marker)
{
    QByteArray status = QByteArray::fromHex("800a 3f00 0000 8813");
    status.append(char(marker & 0xFF)).append(char(marker >> 8));
    status = status.leftJustified(20, '\0');
    f.device->sendInputReport(sim::Bytes(status.begin(), status.end()));
    auto *voltage = f.child<QLabel>("label_33");
    return QTest::qWaitFor([&] { return voltage->text() == QString::number(marker); }, 5000);
}

} // namespace testsupport
