// A recorder of the view operations the output pages call, for their
// tests: each call as one line, in order, and whether another thread could
// take ModelMutex() and DeviceLock() while it was made.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "model/ProcessState.h"
#include "model/SendData.h"
#include "pages/output/core/OutputPageOwner.h"

struct RecordingOwner : IOutputPageOwner {
  std::vector<std::string> calls;
  bool lockHeld = false;
  // True when another thread can take both ModelMutex() and DeviceLock().
  static bool LocksFree() {
    return std::async(std::launch::async, [] {
             const bool m = ModelMutex().try_lock();
             if (m) ModelMutex().unlock();
             const bool d = DeviceLock().try_lock();
             if (d) DeviceLock().unlock();
             return m && d;
           })
        .get();
  }
  // Another thread must be able to take both locks during any view call.
  void Note(const std::string& s) {
    if (!LocksFree()) lockHeld = true;
    calls.push_back(s);
  }
  void SendOutputOff(int o) override { Note("off " + std::to_string(o)); }
  void SendOutputChannelMutedNoLock(int o) override { Note("mutednolock " + std::to_string(o)); }
  void SendOutputChannelMuted(int o) override { Note("muted " + std::to_string(o)); }
  void SendOutputEqDefaults() override { Note("eqdefaults"); }
  void SetStripsDelayUnit(intptr_t, int unit) override { Note("unit " + std::to_string(unit)); }
  void SetBlock5Pending(int on) override { Note("block5 " + std::to_string(on)); }
  void StartBusyTimer() override { Note("busy"); }
  void CopyOutputChannelGuarded(int a, int b) override {
    Note("copy " + std::to_string(a) + " " + std::to_string(b));
  }
  void CopyOutputChannel(int a, int b) override { calls.push_back("copyplain " + std::to_string(a) + " " + std::to_string(b)); }
  void Enqueue(std::unique_ptr<CSendData> frame) override {
    calls.push_back("enqueue");
    frames.push_back(std::move(frame));
  }
  void SyncLinkedStrips(int s, int mask) override {
    calls.push_back("sync " + std::to_string(s) + " " + std::to_string(mask));
  }
  std::vector<std::unique_ptr<CSendData>> frames;
  void PostViewMessage(unsigned m, intptr_t w, intptr_t l) override {
    Note("post " + std::to_string(m) + " " + std::to_string(w) + " " + std::to_string(l));
  }
};
