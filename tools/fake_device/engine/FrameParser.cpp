#include "engine/FrameParser.h"

#include <algorithm>

namespace fakedev {

namespace {

// Index of the first 82 82 82 EE in [from, end), or of the longest tail that
// may still become one, so a sync split across pieces is kept.
size_t FindSync(const std::vector<uint8_t>& b, size_t from) {
  for (size_t i = from; i < b.size(); ++i) {
    if (b[i] != kSync) continue;
    size_t k = 1;
    while (k < 3 && i + k < b.size() && b[i + k] == kSync) ++k;
    if (i + k == b.size()) return i;  // ran out of bytes inside the sync
    if (k == 3 && b[i + 3] == kSyncEnd) return i;
  }
  return b.size();
}

}  // namespace

FrameParser::Result FrameParser::Feed(const uint8_t* data, size_t size) {
  Result result;
  if (data != nullptr && size > 0) buffer_.insert(buffer_.end(), data, data + size);

  size_t pos = 0;
  for (;;) {
    const size_t sync = FindSync(buffer_, pos);
    junkBytes_ += sync - pos;
    pos = sync;
    if (buffer_.size() - pos < kHeaderBytes) break;
    if (buffer_[pos + 3] != kSyncEnd) break;  // a partial sync at the end
    const size_t n = static_cast<size_t>(buffer_[pos + 12]) |
                     (static_cast<size_t>(buffer_[pos + 13]) << 8);
    if (n > kMaxPayload) {
      ++result.rejected;
      pos += 1;
      continue;
    }
    const size_t total = n + kFrameOverhead;
    if (buffer_.size() - pos < total) break;
    if (auto frame = DecodeFrame(buffer_.data() + pos, total)) {
      result.frames.push_back(std::move(*frame));
      pos += total;
    } else {
      ++result.rejected;
      pos += 1;
    }
  }
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos));
  rejectedTotal_ += result.rejected;
  return result;
}

void FrameParser::Reset() { buffer_.clear(); }

}  // namespace fakedev
