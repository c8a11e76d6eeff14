// Every decoder of the reports the base sends takes any 20 bytes; what a
// decoder reads, its encoder writes back so that it reads the same again.
#include "fuzzcheck.h"

#include "protocol/blockreports.h"
#include "protocol/channel.h"
#include "protocol/inputreport.h"
#include "protocol/joystickreport.h"
#include "protocol/updaterframes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // toInputReport shapes any input length into the report the decoders take, so every decoder
    // below sees the same bytes.
    const protocol::InputReport report = protocol::toInputReport(data, size);
    const protocol::ReportHeader header = protocol::classify(report);
    // The result is not used; the call only runs the block-code check on fuzzed codes.
    protocol::isStoredBlock(header.blockCode);

    const protocol::JoystickState joystick = protocol::decodeJoystickReport(report);
    // States are compared, not bytes, so report bytes that the decoder ignores need not come back
    // from the encoder.
    FUZZ_CHECK(protocol::decodeJoystickReport(protocol::encodeJoystickReport(joystick)) == joystick);
    for (int button = 0; button < 66; ++button)
        protocol::buttonPressed(joystick, button);
    // Bytes 2 and 3 join big-endian: 0x12 and 0x34 give 0x1234.
    protocol::wheelAngle(static_cast<std::uint16_t>(report[2] << 8 | report[3]), joystick.wheelPosition);

    protocol::decodeMachineReport(report);
    protocol::decodeGameReport(report);
    const protocol::ModeSelection mode = protocol::decodeModeReport(report);
    FUZZ_CHECK(protocol::decodeModeReport(protocol::encodeModeReport(mode)) == mode);
    // The axis round trip runs only when byte 1 names an axis block, because the encoder needs
    // that axis.
    if (const auto axis = protocol::axisOfBlock(report[1])) {
        const protocol::AxisCalibration calibration = protocol::decodeAxisReport(report);
        FUZZ_CHECK(protocol::decodeAxisReport(protocol::encodeAxisReport(*axis, calibration)) == calibration);
    }
    const protocol::DeviceStatus status = protocol::decodeStatusReport(report);
    FUZZ_CHECK(protocol::decodeStatusReport(protocol::encodeStatusReport(status)) == status);

    // The channel and updater parsers also get the raw data and size, so lengths other than the
    // report's are fed to them.
    protocol::reportedChannel(report);
    protocol::requestedChannel(data, size);
    protocol::classifyUpdaterReply(report);
    protocol::replyFirmwareVersion(report);
    protocol::classifyUpdaterCommand(data, size);
    return 0;
}
