#include "platform/EventGroup.h"

#include <errno.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>

namespace {

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) &&
                  std::atomic<uint32_t>::is_always_lock_free,
              "the futex sleeps on the atomic word itself");

uint32_t* Word(std::atomic<uint32_t>& bits) { return reinterpret_cast<uint32_t*>(&bits); }

// Sleeps while the word still reads `seen`, until `until` on the monotonic
// clock (steady_clock's own) or for ever when none; a change of the word, a
// wake-up for one of the events in `mask`, a signal or the deadline ends it.
// False once the deadline passed.
bool SleepWhileUnchanged(std::atomic<uint32_t>& bits, uint32_t seen, uint32_t mask, const timespec* until) {
  return syscall(SYS_futex, Word(bits), FUTEX_WAIT_BITSET_PRIVATE, seen, until, nullptr,
                 mask ? mask : FUTEX_BITSET_MATCH_ANY) == 0 ||
         errno != ETIMEDOUT;
}

// Wakes the waiters that wait for `bit` only: a thread pausing on one event
// sleeps on while others are set.
void WakeWaitersOf(std::atomic<uint32_t>& bits, uint32_t bit) {
  syscall(SYS_futex, Word(bits), FUTEX_WAKE_BITSET_PRIVATE, INT_MAX, nullptr, nullptr, bit);
}

timespec ToTimespec(std::chrono::steady_clock::time_point t) {
  using namespace std::chrono;
  const auto since = std::max(t.time_since_epoch(), steady_clock::duration::zero());
  const auto secs = duration_cast<seconds>(since);
  return {static_cast<time_t>(secs.count()), static_cast<long>(duration_cast<nanoseconds>(since - secs).count())};
}

int Lowest(uint32_t bits) { return bits ? std::countr_zero(bits) : EventGroup::kTimeout; }

}  // namespace

EventGroup::EventGroup(int count) : m_count(std::clamp(count, 0, kMaxEvents)) {}

void EventGroup::Set(int index) {
  const uint32_t bit = Bit(index);
  if (!bit) return;
  const uint32_t before = m_bits.fetch_or(bit, std::memory_order_seq_cst);
  // Either a waiter counted itself before this reads the count, and is woken,
  // or it reads the word after the bit went in and does not sleep.
  if (!(before & bit) && m_waiters.load(std::memory_order_seq_cst) > 0) WakeWaitersOf(m_bits, bit);
}

void EventGroup::Reset(int index) { m_bits.fetch_and(~Bit(index), std::memory_order_release); }

void EventGroup::ResetAll() { m_bits.store(0, std::memory_order_release); }

bool EventGroup::IsSet(int index) const {
  const uint32_t bit = Bit(index);
  // Sequentially consistent, as Set is: a caller that marks itself and then
  // looks here, against a setter that sets and then looks at the mark, needs
  // no fence of its own for one of the two to see the other.
  return bit && (m_bits.load(std::memory_order_seq_cst) & bit);
}

int EventGroup::WaitMask(uint32_t mask, const Deadline* deadline) {
  mask &= AllBits();
  uint32_t seen = m_bits.load(std::memory_order_acquire);
  // Nothing could end a wait for ever on no event.
  if ((seen & mask) || (!mask && !deadline)) return Lowest(seen & mask);
  if (deadline && std::chrono::steady_clock::now() >= *deadline) return kTimeout;
  timespec until{};
  if (deadline) until = ToTimespec(*deadline);
  m_waiters.fetch_add(1, std::memory_order_seq_cst);
  for (;;) {
    seen = m_bits.load(std::memory_order_seq_cst);
    if (seen & mask) break;
    // Woken by a change elsewhere in the word, a word that never settles
    // must not hold the wait past its deadline. At the deadline an event set
    // meanwhile still counts.
    if (!SleepWhileUnchanged(m_bits, seen, mask, deadline ? &until : nullptr) ||
        (deadline && std::chrono::steady_clock::now() >= *deadline)) {
      seen = m_bits.load(std::memory_order_seq_cst);
      break;
    }
  }
  m_waiters.fetch_sub(1, std::memory_order_relaxed);
  return Lowest(seen & mask);
}

int EventGroup::WaitAny(int timeoutMs) {
  if (timeoutMs < 0) return WaitMask(~0u, nullptr);
  const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  return WaitMask(~0u, &deadline);
}

int EventGroup::WaitAnyUntil(unsigned mask, std::chrono::steady_clock::time_point deadline) {
  return WaitMask(mask, &deadline);
}

bool EventGroup::Wait(int index, int timeoutMs) {
  const uint32_t bit = Bit(index);
  if (!bit) return false;
  if (timeoutMs < 0) return WaitMask(bit, nullptr) != kTimeout;
  const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  return WaitMask(bit, &deadline) != kTimeout;
}
