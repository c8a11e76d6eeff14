#pragma once

#include <cstddef>
#include <cstdint>

class QWidget;

namespace devicelink {

// The updater's send: without a device it tells the user so in a warning box
// instead of failing silently; sends are not held back by one in flight.
// Returns -1 when not sent, else whether the device accepted the report.
int sendFeatureReportOrWarn(QWidget *parent, const std::uint8_t *command, std::size_t commandLength,
                            bool deviceFound);

} // namespace devicelink
