#pragma once

#include <cstddef>
#include <cstdint>

namespace devicelink {

// Length of every command frame the programs build.
constexpr std::size_t CommandLength = 11;

enum class InFlightGuard { On, Off };

// Sends one command as a feature report of the device's feature report
// length, zero-filled after the command bytes.
//   -1  not sent: no device, no write handle, another send in flight (with the
//       guard on), or a device whose feature reports cannot hold the command
//    0  the device did not accept it
//    1  sent
int sendFeatureReport(const std::uint8_t *command, std::size_t commandLength, bool deviceFound,
                      InFlightGuard guard);

} // namespace devicelink
