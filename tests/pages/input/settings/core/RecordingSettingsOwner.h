// Records the settings dialogs' calls into the view, in order, and checks
// that neither lock is held at a call.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "model/ProcessState.h"
#include "pages/input/settings/core/SettingsOwner.h"

class RecordingSettingsOwner : public ISettingsOwner {
 public:
  void SendCommand(int command, int index) override {
    ExpectNoLockHeld();
    calls.push_back("send " + std::to_string(command) + " " + std::to_string(index));
  }
  void SetBlock5Pending(int on) override {
    ExpectNoLockHeld();
    calls.push_back("block5 " + std::to_string(on));
  }

  // Another thread can take both locks: the caller holds neither. A live
  // link worker takes ModelMutex() for moments, so the other thread tries
  // again until a deadline; a lock this thread held would never come free
  // while it waits in join().
  static void ExpectNoLockHeld() {
    bool model = false, device = false;
    std::thread([&] {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!(model && device) && std::chrono::steady_clock::now() < end) {
        if (!model && (model = ModelMutex().try_lock())) ModelMutex().unlock();
        if (!device && (device = DeviceLock().try_lock())) DeviceLock().unlock();
        if (!(model && device)) std::this_thread::yield();
      }
    }).join();
    EXPECT_TRUE(model) << "ModelMutex() held";
    EXPECT_TRUE(device) << "DeviceLock() held";
  }

  std::vector<std::string> calls;
};
