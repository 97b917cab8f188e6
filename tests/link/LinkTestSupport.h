// Shared pieces of the link tests: a clean process state with short time
// limits, a throw-away settings store for the USB claims, hand-made device
// replies, and a pump that plays the view's part on the test thread.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "link/DeviceClaim.h"
#include "link/LinkController.h"
#include "link/LinkFlags.h"
#include "link/LinkTiming.h"
#include "link/RecordingSink.h"
#include "link/WindowMessages.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/ImageDefaults.h"
#include "model/ProcessState.h"
#include "platform/SettingsStore.h"

namespace linktest {

// A fresh process as far as the link is concerned. Time limits are cut by
// `divisor`; the device address is loopback, never the factory address.
inline void ResetAll(int divisor = 20) {
  ResetDeviceImage();
  ResetSessionState();
  ResetLinkFlags();
  ResetLinkTiming();
  ScaleLinkTiming(divisor);
  g_DeviceIp.Set("127.0.0.1");
}

// Claims go into a store of their own under the system's temp folder.
class TempClaims {
 public:
  TempClaims() {
    char pattern[] = "/tmp/tarvex-link-XXXXXX";
    const char* dir = mkdtemp(pattern);
    root_ = dir ? dir : "/tmp/tarvex-link-fallback";
    DeviceClaim::SetStore(std::make_shared<SettingsStore>(root_));
  }
  ~TempClaims() {
    DeviceClaim::SetStore(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
};

// A reply frame as the device sends it.
inline std::vector<uint8_t> Reply(uint8_t kind, uint8_t preset, uint8_t type, uint8_t channel,
                                  uint8_t group, const std::vector<uint8_t>& payload) {
  frame::Header h;
  h.kind = kind;
  h.preset = preset;
  h.type = type;
  h.channel = channel;
  h.group = group;
  return frame::Make(h, payload.empty() ? nullptr : payload.data(), payload.size());
}

inline std::vector<uint8_t> Ack() { return Reply(frame::kAcknowledge, 0, 9, 0, 0, {}); }
inline std::vector<uint8_t> Repeat() { return Reply(frame::kRepeat, 0, 9, 0, 0, {}); }
inline std::vector<uint8_t> SystemData(uint8_t command, const std::vector<uint8_t>& payload,
                                       uint8_t preset = 0) {
  return Reply(frame::kData, preset, frame::kTypeSystem, command, 0, payload);
}

// Plays the view: hands the link's notices to the controller in arrival
// order, ends transfers on their completion notice, and stops when `done`
// holds or the time is up.
class Pump {
 public:
  Pump(RecordingSink& sink, CLinkController& controller) : sink_(sink), controller_(controller) {}

  bool RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      DispatchNew();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Runs until `count` notices `message` have been seen in all.
  bool RunUntilMessage(unsigned message, int count = 1,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    return RunUntil([&] { return sink_.Count(message) >= count; }, timeout);
  }

  void DispatchNew() {
    const auto messages = sink_.Messages();
    for (; next_ < messages.size(); ++next_) {
      const auto& m = messages[next_];
      if (m.message == UM_TRANSFER_DONE) g_TransferBusy = 0;
      if (m.message == UM_IMAGE_RECEIVED) {
        g_DeviceSynced = 1;
        g_TransferBusy = 0;
      }
      if (onMessage) onMessage(m);
      controller_.HandleMessage(m.message, m.wParam, m.lParam);
    }
  }

  std::function<void(const RecordingSink::Message&)> onMessage;

 private:
  RecordingSink& sink_;
  CLinkController& controller_;
  size_t next_ = 0;
};

}  // namespace linktest
