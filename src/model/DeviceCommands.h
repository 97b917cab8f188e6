// The signal processor's numbers in one list: the data types a frame names,
// the system commands (the channel byte of a data-type-9 frame), the firmware
// steps, the fixed channel counts, the USB report size and the one device
// identity this program accepts. The model, the link and the app name these;
// no other file spells the raw values. The fake device keeps a list of its
// own on purpose, so that each side checks the other.
#pragma once

#include <cstdint>

namespace device {

// Data type byte of a frame.
enum DataType : int {
  kTypeMic = 1,
  kTypeEffect = 2,
  kTypeMusic = 3,
  kTypeOutput = 4,
  kTypeSystem = 9,
};

// Not a device data type: asks BuildGroupPacket for the idle poll.
inline constexpr int kTypeIdlePoll = 7;

// System commands: the channel byte of a data-type-9 frame. Each write
// carries the system block of the same number whole unless noted.
enum Command : int {
  kCmdPresetName = 0,      // 16-byte name of the preset named by the preset byte
  kCmdSourceLevels = 2,    // block 2: input source, AUX mode, master levels
  kCmdStatus = 3,          // read only: the 35-byte status (the idle poll)
  kCmdVersion = 4,         // read only: the 11-byte version text
  kCmdMaster = 5,          // block 5: master level, mute, noise gate
  kCmdSpeakerTypes1 = 6,   // block 6: speaker types of outputs 0..7
  kCmdSpeakerTypes2 = 7,   // block 7: speaker types of outputs 8..11
  kCmdSetup = 8,           // block 8: power-up source, mixer source
  kCmdInfoText = 18,       // read only: 48 bytes, bytes 8..47 the about text
  kCmdCurrentPreset = 52,  // one byte: the selected preset 0..6
  kCmdProgramMode = 64,    // block 64: 98 bytes of mode records
  kCmdWifiDefault = 65,    // 8 zero bytes: the network module's factory default
  kCmdFactoryReset = 96,   // 8 zero bytes: the device's factory reset
  kCmdFirmwareProbe = 204, // read only: a one-byte 0 when normal firmware runs
};

// Firmware update steps: the channel byte of a firmware frame and the command
// tag of its record.
enum FirmwareStep : int {
  kFwApply = 0x36,       // the device restarts into its update mode
  kFwMcuStart = 0x37,
  kFwMcuData = 0x38,
  kFwMcuEnd = 0x39,      // the last frame of every update
  kFwDspRequest = 0x3A,  // the DSP erase
  kFwDspData = 0x3B,
  kFwDspEnd = 0x3C,      // never built; the progress routine knows it
  kFwWake = 0xFF,        // sent as raw reports, never as a frame
};

// Channel counts.
inline constexpr int kOutputCount = 12;
inline constexpr int kInputCount = 4;
inline constexpr int kMixInputCount = 16;

// Whether `o` names one of the outputs.
constexpr bool IsOutput(int o) { return o >= 0 && o < kOutputCount; }

// The longest delay an output takes, as the device's delay code.
inline constexpr int kMaxDelayCode = 1920;

// A USB report: the report id byte and 64 frame bytes.
inline constexpr int kReportSize = 65;

// The one device this program talks to: USB identity (all three must
// match) and the version text it reports to command 4 (11 characters).
inline constexpr uint16_t kUsbVendorId = 0x0483;
inline constexpr uint16_t kUsbProductId = 0x5750;
inline constexpr uint16_t kUsbVersionNumber = 0x0200;
inline constexpr const char* kExpectedVersion = "MPZW-BV3.00";

}  // namespace device
