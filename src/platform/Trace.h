// Diagnostic trace lines, off unless asked for. TARVEX_TRACE names the areas
// to trace, separated by commas ("link,model", or "all"); each event is one
// line on standard error, "area: text". A test can take the lines instead
// (SetSink) and switch areas on and off (SetAreas).
//
// Cost when an area is off: one relaxed atomic load and a branch. Callers
// build their text only after On() said yes.
//
// Threads: every member may be called from any thread; lines are written
// whole, one at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class Trace {
 public:
  enum Area : uint32_t {
    kLink = 1u << 0,
    kModel = 1u << 1,
    kFiles = 1u << 2,
    kView = 1u << 3,
  };
  using Sink = std::function<void(const std::string& line)>;

  static bool On(Area area) {
    uint32_t mask = s_mask.load(std::memory_order_relaxed);
    if (mask & kUnread) [[unlikely]]
      mask = ReadEnvironment();
    return (mask & area) != 0;
  }
  // One line: "area: text", without a trailing newline of the caller's.
  static void Write(Area area, const std::string& text);

  // The areas from a list as TARVEX_TRACE gives it; unknown names are
  // skipped. An empty list switches everything off.
  static void SetAreas(const std::string& list);
  // Back to what TARVEX_TRACE says (read again at the next On()).
  static void ResetAreas() { s_mask.store(kUnread, std::memory_order_relaxed); }
  // Where lines go; an empty sink restores standard error.
  static void SetSink(Sink sink);

  static const char* AreaName(Area area);

 private:
  static constexpr uint32_t kUnread = 1u << 31;
  static uint32_t ReadEnvironment();
  static uint32_t Parse(const std::string& list);

  static inline std::atomic<uint32_t> s_mask{kUnread};
};
