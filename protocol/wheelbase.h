// Who the wheel base is on the bus and the sizes of what it exchanges: the
// numbers every program, the device link and the simulated base agree on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace protocol {

constexpr std::uint16_t VendorId = 0x0483;
// The tuner and the channel setter talk to the base in its normal mode; the
// updater talks to its boot loader, which shows up as another product.
constexpr std::uint16_t WheelProductId = 0x0522;
constexpr std::uint16_t UpdaterProductId = 0x0524;

// Hot-plug notifications are matched on text taken from the device path.
constexpr const char *VendorIdText = "0483";

// Every input report the base sends is this long, report ID included.
constexpr std::size_t InputReportLength = 20;
// Every command the programs build: report ID, code, nine payload bytes. It
// goes out zero-filled to the device's feature report length.
constexpr std::size_t CommandLength = 11;

// Report IDs (byte 0).
constexpr std::uint8_t JoystickReportId = 0x01;
constexpr std::uint8_t ParameterReportId = 0x80;

// Block codes (byte 1 of a 0x80 report or command).
enum BlockCode : std::uint8_t {
    MachineBlock = 0x01,
    GameBlock = 0x02,
    ReadSaveBlock = 0x03,
    ModeBlock = 0x04,
    Axis1Block = 0x05,
    Axis2Block = 0x06,
    Axis3Block = 0x07, // also the channel report of the channel setter
    Axis4Block = 0x08,
    Axis5Block = 0x09,
    StatusBlock = 0x0A, // also the version reply the updater asks for
    Axis6Block = 0x0B,
    StoredBlock = 0x10, // kept by the tuner, never interpreted
};

} // namespace protocol
