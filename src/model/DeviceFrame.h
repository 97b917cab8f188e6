// The frame every message to and from the signal processor travels in, the
// same on USB, TCP and the serial port and in both directions:
//   82 82 82 EE | kind address preset type channel group link 0 | u16 n |
//   payload (n) | XOR of kind..last payload byte | AA
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/DeviceCommands.h"
namespace frame {

constexpr uint8_t kSync = 0x82;
constexpr uint8_t kSyncEnd = 0xEE;
constexpr uint8_t kEnd = 0xAA;

constexpr uint8_t kWrite = 0xA1;
constexpr uint8_t kReadRequest = 0xA2;
constexpr uint8_t kAcknowledge = 0x51;
constexpr uint8_t kRepeat = 0x52;
constexpr uint8_t kData = 0x53;

// The data types under the frame's names (the list is model/DeviceCommands.h).
constexpr uint8_t kTypeMic = device::kTypeMic;
constexpr uint8_t kTypeEffect = device::kTypeEffect;
constexpr uint8_t kTypeMusic = device::kTypeMusic;
constexpr uint8_t kTypeOutput = device::kTypeOutput;
constexpr uint8_t kTypeSystem = device::kTypeSystem;
constexpr int kTypeIdlePoll = device::kTypeIdlePoll;

constexpr int kHeaderSize = 14;
constexpr int kOverhead = 16;         // header, checksum and end byte
constexpr int kMaxPayload = 300;
constexpr int kMaxFrame = kMaxPayload + kOverhead;

// Header bytes 4..11 of a frame.
struct Header {
  uint8_t kind = kWrite;
  uint8_t address = 1;
  uint8_t preset = 0;
  uint8_t type = 0;
  uint8_t channel = 0;
  uint8_t group = 0;
  uint8_t link = 0;
};

// A whole frame: header, `n` payload bytes (may be null when n is 0),
// checksum and end byte. Empty when n exceeds kMaxPayload.
std::vector<uint8_t> Make(const Header& h, const uint8_t* payload, size_t n);

// Writes the checksum and the end byte of a frame of `total` bytes whose
// header and payload are already in place. False when the buffer is missing
// or too short to be a frame.
bool FinishFrame(uint8_t* frame, size_t total);

// XOR of bytes [from, to) of `bytes`.
uint8_t Checksum(const uint8_t* bytes, size_t from, size_t to);

// A frame read back from bytes: its header fields and a view of its payload.
struct Parsed {
  Header header;
  const uint8_t* payload = nullptr;
  size_t length = 0;  // payload length n
  size_t total = 0;   // n + kOverhead
};

// Reads one complete frame at the start of `bytes`: sync, length, checksum
// and end byte are all checked against `size`, so short or corrupt input
// gives no frame. The payload view points into `bytes`.
std::optional<Parsed> Parse(const uint8_t* bytes, size_t size);

}  // namespace frame
