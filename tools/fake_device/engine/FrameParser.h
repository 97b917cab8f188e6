// Finds frames in a byte stream that arrives in pieces of any size: hunts for
// 82 82 82 EE, waits for the declared length, checks the end byte and the
// XOR, and hunts again right after the sync of anything that fails, so junk
// or a corrupt frame never hides the next good one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/FrameCodec.h"

namespace fakedev {

class FrameParser {
 public:
  struct Result {
    std::vector<Frame> frames;  // complete, checked frames in arrival order
    size_t rejected = 0;        // frames dropped for their length, end byte or XOR
  };

  Result Feed(const uint8_t* data, size_t size);
  void Reset();

  // Bytes held while waiting for the rest of a frame.
  size_t Buffered() const { return buffer_.size(); }
  size_t RejectedTotal() const { return rejectedTotal_; }
  size_t JunkBytes() const { return junkBytes_; }

 private:
  std::vector<uint8_t> buffer_;
  size_t rejectedTotal_ = 0;
  size_t junkBytes_ = 0;
};

}  // namespace fakedev
