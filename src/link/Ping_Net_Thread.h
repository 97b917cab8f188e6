// The reachability thread: while its timer runs, it asks its network link
// every tick whether the device answers (CNet_Socket::CheckReachable).
// Ticks that fall due while a check is still running are merged into one,
// so a slow probe never builds a backlog.
//
// Threads: StartTimer, StopTimer and the destructor are called from the UI
// thread (or the link worker's full stop); the checks run on the thread's
// own std::thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/RunFlag.h"

class CNet_Socket;

class CPing_Net_Thread {
 public:
  explicit CPing_Net_Thread(CNet_Socket* link);
  // Stops the timer and ends the thread.
  ~CPing_Net_Thread();
  CPing_Net_Thread(const CPing_Net_Thread&) = delete;
  CPing_Net_Thread& operator=(const CPing_Net_Thread&) = delete;

  // Starts ticking every ms; returns the timer id (changes on every start).
  int StartTimer(int ms);
  // Stops ticking and waits for a check in progress to end.
  void StopTimer();
  // Ends the thread (stopping the timer first).
  void Quit();

  bool IsRunning() const { return m_running.IsRunning(); }
  bool IsBusy() const { return m_busy.load(); }
  int TimerId() const { return m_timerId.load(); }
  // Checks run so far (tests).
  int CheckCount() const { return m_checks.load(); }

 private:
  void Run();
  void OnTimer(int id);

  CNet_Socket* m_link;
  // The flag the checks watch and sleep on; stopped by StopTimer.
  RunFlag m_running{false};
  std::atomic<bool> m_busy{false};
  std::atomic<int> m_timerId{0};
  std::atomic<int> m_checks{0};
  int m_periodMs = 500;
  int m_nextId = 0;
  bool m_quit = false;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::thread m_thread;
};
