// A change mark of the parameter tree: a setter sets it, and the change poll
// sends the group it stands for and clears it. Setting a mark also counts
// it, in the count of its channel and in the count of every mark made
// anywhere, so that the change poll, which the link worker runs about 90
// times a second while nothing happens, tells from one load that nothing was
// marked since it last looked, and scans only the channels whose count moved.
//
// Threads: any. The mark is stored before it is counted and the poll loads a
// count before it reads the marks, so a poll that sees a count sees the mark
// behind it; a poll that loads the count just before a mark is made finds
// the count moved the next time.
#pragma once

#include <atomic>
#include <cstdint>

class ChangeCount {
 public:
  uint64_t Load() const { return m_count.load(std::memory_order_acquire); }
  void Bump() { m_count.fetch_add(1, std::memory_order_acq_rel); }

 private:
  std::atomic<uint64_t> m_count{0};
};

class DirtyFlag {
 public:
  // `channel`: the count of the channel the mark belongs to, if any.
  explicit DirtyFlag(ChangeCount* channel = nullptr) : m_channel(channel) {}
  DirtyFlag(const DirtyFlag&) = delete;
  DirtyFlag& operator=(const DirtyFlag&) = delete;

  DirtyFlag& operator=(int value) {
    Store(value);
    return *this;
  }
  operator int() const { return Load(); }
  int Load() const { return m_value.load(std::memory_order_relaxed); }
  // Any value but 0 is a mark and is counted; 0 clears.
  void Store(int value) {
    m_value.store(value, std::memory_order_relaxed);
    if (value == 0) return;
    if (ChangeCount* channel = m_channel.load(std::memory_order_relaxed)) channel->Bump();
    AllMarks().Bump();
  }
  void SetChannel(ChangeCount* channel) { m_channel.store(channel, std::memory_order_relaxed); }

  // Every mark made in the process, by any tree.
  static ChangeCount& AllMarks() {
    static ChangeCount all;
    return all;
  }

 private:
  std::atomic<int> m_value{0};
  std::atomic<ChangeCount*> m_channel;
};
