// The device's own frame coding, written apart from the host's so that each
// checks the other:
//   82 82 82 EE | kind address preset type command group link 0 | u16 n |
//   payload (n) | XOR of kind..last payload byte | AA
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fakedev {

inline constexpr uint8_t kSync = 0x82;
inline constexpr uint8_t kSyncEnd = 0xEE;
inline constexpr uint8_t kEndByte = 0xAA;

inline constexpr uint8_t kKindWrite = 0xA1;
inline constexpr uint8_t kKindRead = 0xA2;
inline constexpr uint8_t kKindAck = 0x51;
inline constexpr uint8_t kKindRepeat = 0x52;
inline constexpr uint8_t kKindData = 0x53;

inline constexpr size_t kFrameOverhead = 16;  // sync, header, length, checksum, end
inline constexpr size_t kHeaderBytes = 14;    // bytes before the payload
// Far above anything the host sends (an output block is 296 bytes); a larger
// declared length is junk, not a frame to wait for.
inline constexpr size_t kMaxPayload = 512;

struct Frame {
  uint8_t kind = kKindWrite;
  uint8_t address = 1;
  uint8_t preset = 0;
  uint8_t type = 0;
  uint8_t command = 0;  // channel for types 1..4, system command for type 9
  uint8_t group = 0;
  uint8_t link = 0;
  uint8_t reserved = 0;
  std::vector<uint8_t> payload;

  bool operator==(const Frame&) const = default;
};

// XOR of bytes 4 .. 13 + n of an encoded frame of `total` bytes.
uint8_t FrameChecksum(const uint8_t* bytes, size_t total);

// The whole frame; empty when the payload is longer than kMaxPayload.
std::vector<uint8_t> EncodeFrame(const Frame& frame);

// Exactly one frame filling `size` bytes, every field checked; nothing when
// anything is off.
std::optional<Frame> DecodeFrame(const uint8_t* bytes, size_t size);

// "A2 9/3 p0 g0 n8": a short text for logs and test messages.
std::string DescribeFrame(const Frame& frame);

}  // namespace fakedev
