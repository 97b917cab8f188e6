// What the device's answer to the idle poll means to the form: the entries
// it adopts (0 the input source, 2..7 the source levels, 14 the master on
// flag) and how they compare with the system blocks the form shows them
// from. The link asks before it tells the window of an answer, so an idle
// poll whose answer changes nothing shown costs the window nothing; the
// form adopts what differs. One comparison serves both.
//
// Threads: any, with ModelMutex() held (the system blocks are the image's).
#pragma once

#include <cstddef>
#include <cstdint>

namespace devicestatus {

// The entries of `status` (its first `n` bytes) that differ from what the
// form shows. A source beyond the last one the form knows is never adopted.
struct Difference {
  bool source = false;
  int sourceValue = 0;
  bool levels = false;  // the levels or the master on flag
  bool Any() const { return source || levels; }
};
Difference Compare(const uint8_t* status, size_t n);

// Takes the differing entries into the system blocks (and the source into
// g_CurSource).
void Adopt(const uint8_t* status, size_t n, const Difference& difference);

}  // namespace devicestatus
