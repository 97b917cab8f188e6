/*
 * Turns trace-area names into the bit mask that Trace::On tests, reads TARVEX_TRACE only while the
 * mask still holds the unread bit, and sends each line to the installed sink or to standard error.
 * One mutex guards the sink both while it is replaced and while it is called, so lines never
 * interleave.
 */
#include "platform/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

struct AreaEntry {
  const char* name;
  Trace::Area area;
};
constexpr AreaEntry kAreas[] = {{"link", Trace::kLink},
                                {"model", Trace::kModel},
                                {"files", Trace::kFiles},
                                {"view", Trace::kView}};

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

Trace::Sink& CurrentSink() {
  static Trace::Sink sink;
  return sink;
}

}  // namespace

// Splits on commas and trims spaces around each name, so "link, view" gives 1 | 8 = 9. An empty
// list or a trailing comma yields an empty name, which matches nothing. "all" never carries the
// unread bit, so On does not read the environment again.
uint32_t Trace::Parse(const std::string& list) {
  uint32_t mask = 0;
  size_t at = 0;
  while (at <= list.size()) {
    size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    std::string name = list.substr(at, end - at);
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name == "all") mask = ~kUnread;
    for (const auto& entry : kAreas)
      if (name == entry.name) mask |= entry.area;
    at = end + 1;
  }
  return mask;
}

uint32_t Trace::ReadEnvironment() {
  const char* env = std::getenv("TARVEX_TRACE");
  const uint32_t mask = env ? Parse(env) : 0;
  // Another thread may have set areas meanwhile: theirs win.
  uint32_t expected = kUnread;
  if (s_mask.compare_exchange_strong(expected, mask, std::memory_order_relaxed)) return mask;
  return expected;
}

void Trace::SetAreas(const std::string& list) { s_mask.store(Parse(list), std::memory_order_relaxed); }

void Trace::SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  CurrentSink() = std::move(sink);
}

const char* Trace::AreaName(Area area) {
  for (const auto& entry : kAreas)
    if (entry.area == area) return entry.name;
  return "trace";
}

void Trace::Write(Area area, const std::string& text) {
  const std::string line = std::string(AreaName(area)) + ": " + text;
  // The sink runs while this non-recursive lock is held, so a sink must not call Write or SetSink
  // itself.
  std::lock_guard<std::mutex> lock(SinkMutex());
  if (CurrentSink()) {
    CurrentSink()(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}
