/*
 * Encodes, decodes and describes the device's frames. EncodeFrame and DecodeFrame both use
 * FrameChecksum, so the XOR covers the same bytes in both directions.
 */
#include "engine/FrameCodec.h"

#include <cstdio>

namespace fakedev {

uint8_t FrameChecksum(const uint8_t* bytes, size_t total) {
  uint8_t x = 0;
  // Below 16 bytes there is no header to cover. The loop starts after the four sync bytes and
  // stops before the checksum and end bytes; for an empty payload, i runs from 4 to 13.
  if (total < kFrameOverhead) return 0;
  for (size_t i = 4; i + 2 < total; ++i) x ^= bytes[i];
  return x;
}

std::vector<uint8_t> EncodeFrame(const Frame& f) {
  const size_t n = f.payload.size();
  if (n > kMaxPayload) return {};
  std::vector<uint8_t> out;
  out.reserve(n + kFrameOverhead);
  // The payload length goes out little-endian: n = 296 gives 0x28 then 0x01.
  out.insert(out.end(), {kSync, kSync, kSync, kSyncEnd, f.kind, f.address, f.preset, f.type,
                         f.command, f.group, f.link, f.reserved, static_cast<uint8_t>(n & 0xFF),
                         static_cast<uint8_t>(n >> 8)});
  out.insert(out.end(), f.payload.begin(), f.payload.end());
  // The checksum slot holds 0 until the whole frame is built. The i + 2 < total bound keeps that
  // slot out of its own XOR.
  out.push_back(0);
  out.push_back(kEndByte);
  out[out.size() - 2] = FrameChecksum(out.data(), out.size());
  return out;
}

std::optional<Frame> DecodeFrame(const uint8_t* b, size_t size) {
  if (b == nullptr || size < kFrameOverhead) return std::nullopt;
  if (b[0] != kSync || b[1] != kSync || b[2] != kSync || b[3] != kSyncEnd) return std::nullopt;
  const size_t n = static_cast<size_t>(b[12]) | (static_cast<size_t>(b[13]) << 8);
  // The declared length must account for exactly `size` bytes, so both a truncated buffer and
  // trailing bytes fail.
  if (n > kMaxPayload || n + kFrameOverhead != size) return std::nullopt;
  if (b[size - 1] != kEndByte || b[size - 2] != FrameChecksum(b, size)) return std::nullopt;
  Frame f;
  f.kind = b[4];
  f.address = b[5];
  f.preset = b[6];
  f.type = b[7];
  f.command = b[8];
  f.group = b[9];
  f.link = b[10];
  f.reserved = b[11];
  f.payload.assign(b + kHeaderBytes, b + kHeaderBytes + n);
  return f;
}

std::string DescribeFrame(const Frame& f) {
  char text[64];
  std::snprintf(text, sizeof text, "%02X %u/%u p%u g%u n%zu", f.kind, f.type, f.command, f.preset,
                f.group, f.payload.size());
  return text;
}

}  // namespace fakedev
