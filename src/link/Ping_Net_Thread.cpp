/*
 * Runs reachability checks on a thread of its own, driven by a restartable periodic timer.
 * StartTimer and StopTimer change the shared state under m_mutex and signal m_wake. Run sleeps
 * until the next due time, then calls CheckReachable with the lock released. While a check runs,
 * m_busy is set, and StopTimer waits for it to clear.
 */
#include "link/Ping_Net_Thread.h"

#include <chrono>

#include "link/Net_Socket.h"
#include "platform/ThreadName.h"

CPing_Net_Thread::CPing_Net_Thread(CNet_Socket* link) : m_link(link) {
  m_thread = std::thread([this] {
    NameThisThread("reachability");
    Run();
  });
}

CPing_Net_Thread::~CPing_Net_Thread() { Quit(); }

int CPing_Net_Thread::StartTimer(int ms) {
  std::lock_guard lock(m_mutex);
  // A period of zero or less becomes 1 ms. The new id makes Run restart the schedule from now.
  m_periodMs = ms > 0 ? ms : 1;
  m_running.Start();
  m_timerId = ++m_nextId;
  m_wake.notify_all();
  return m_timerId.load();
}

void CPing_Net_Thread::StopTimer() {
  std::unique_lock lock(m_mutex);
  m_running.Stop();
  m_timerId = 0;
  m_wake.notify_all();
  // The check in progress sees the cleared flag and ends within a few ms.
  m_wake.wait(lock, [this] { return !m_busy.load(); });
}

void CPing_Net_Thread::Quit() {
  StopTimer();
  {
    std::lock_guard lock(m_mutex);
    m_quit = true;
    m_wake.notify_all();
  }
  // A thread cannot join itself.
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void CPing_Net_Thread::OnTimer(int id) {
  (void)id;
  if (m_link) m_link->CheckReachable(m_running);
  m_checks.fetch_add(1);
}

void CPing_Net_Thread::Run() {
  using Clock = std::chrono::steady_clock;
  std::unique_lock lock(m_mutex);
  int activeId = 0;
  Clock::time_point due;
  while (!m_quit) {
    if (!m_running.IsRunning()) {
      m_wake.wait(lock, [this] { return m_quit || m_running.IsRunning(); });
      continue;
    }
    if (m_timerId.load() != activeId) {
      activeId = m_timerId.load();
      due = Clock::now() + std::chrono::milliseconds(m_periodMs);
    }
    const int id = activeId;
    m_wake.wait_until(lock, due, [&] { return m_quit || !m_running.IsRunning() || m_timerId.load() != id; });
    if (m_quit || !m_running.IsRunning() || m_timerId.load() != id || Clock::now() < due) continue;
    // Ticks that fell due during a long check collapse into the next one.
    due += std::chrono::milliseconds(m_periodMs);
    m_busy = true;
    lock.unlock();
    OnTimer(id);
    lock.lock();
    m_busy = false;
    m_wake.notify_all();
    // After a check overruns, due lies in the past and is moved to now. For example, with a 500 ms
    // period and a check ending 700 ms late, the next check runs at once and the 500 ms rhythm
    // resumes.
    if (due < Clock::now()) due = Clock::now();
  }
}
