// What kind of report the base sent: the first look every receiver takes at
// 20 bytes from the reader before it decides what to do with them.
#pragma once

#include "protocol/wheelbase.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace protocol {

using InputReport = std::array<std::uint8_t, InputReportLength>;

enum class ReportKind {
    Joystick,  // report ID 1: wheel, axes and buttons
    Block,     // report ID 0x80 with a block code in byte 1
    Unhandled, // anything else, including the ID-0 report of a failed read
};

struct ReportHeader {
    ReportKind kind = ReportKind::Unhandled;
    std::uint8_t blockCode = 0; // meaningful for ReportKind::Block only
};

// Copies at most InputReportLength bytes and zero-fills the rest, the way the
// reader hands every report on.
InputReport toInputReport(const std::uint8_t *bytes, std::size_t length);

ReportHeader classify(const InputReport &report);

// The block codes whose latest report the tuner keeps until its 100 ms step
// handles it; other codes (the read/save echo 0x03, 0x0C, ...) are dropped.
bool isStoredBlock(std::uint8_t blockCode);

} // namespace protocol
