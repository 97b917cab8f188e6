/*
 * Builds and checks device frames. A frame is three sync bytes, a sync-end byte, a header from
 * byte 4, a u16 payload length at byte 12, the payload at kHeaderSize, then an XOR checksum and an
 * end byte. Parse accepts only frames that pass the same layout Make writes.
 */
#include "model/DeviceFrame.h"

#include <cstring>

#include "model/DeviceImage.h"

namespace frame {

uint8_t Checksum(const uint8_t* bytes, size_t from, size_t to) {
  uint8_t x = 0;
  for (size_t i = from; i < to; ++i) x ^= bytes[i];
  return x;
}

bool FinishFrame(uint8_t* f, size_t total) {
  if (f == nullptr || total < static_cast<size_t>(kOverhead)) return false;
  // The checksum covers every byte from 4 up to the checksum byte: the header after the sync
  // bytes, plus the payload.
  f[total - 2] = Checksum(f, 4, total - 2);
  f[total - 1] = kEnd;
  return true;
}

std::vector<uint8_t> Make(const Header& h, const uint8_t* payload, size_t n) {
  // An oversized payload, or a null payload with n above 0, gives an empty vector rather than a
  // frame.
  if (n > static_cast<size_t>(kMaxPayload) || (n > 0 && payload == nullptr)) return {};
  std::vector<uint8_t> f(n + kOverhead, 0);
  f[0] = f[1] = f[2] = kSync;
  f[3] = kSyncEnd;
  f[4] = h.kind;
  f[5] = h.address;
  f[6] = h.preset;
  f[7] = h.type;
  f[8] = h.channel;
  f[9] = h.group;
  f[10] = h.link;
  f[11] = 0;
  image::PutU16(f.data() + 12, static_cast<uint16_t>(n));
  if (n > 0) std::memcpy(f.data() + kHeaderSize, payload, n);
  FinishFrame(f.data(), f.size());
  return f;
}

std::optional<Parsed> Parse(const uint8_t* b, size_t size) {
  if (b == nullptr || size < static_cast<size_t>(kOverhead)) return std::nullopt;
  if (b[0] != kSync || b[1] != kSync || b[2] != kSync || b[3] != kSyncEnd) return std::nullopt;
  const size_t n = image::GetU16(b + 12);
  if (n > static_cast<size_t>(kMaxPayload)) return std::nullopt;
  const size_t total = n + kOverhead;
  // Bytes after the frame are ignored; total tells the caller where the frame ends.
  if (size < total) return std::nullopt;
  if (b[total - 1] != kEnd || b[total - 2] != Checksum(b, 4, total - 2)) return std::nullopt;
  Parsed p;
  p.header = Header{b[4], b[5], b[6], b[7], b[8], b[9], b[10]};
  // payload points into b, so it is valid only while b's bytes live.
  p.payload = b + kHeaderSize;
  p.length = n;
  p.total = total;
  return p;
}

}  // namespace frame
