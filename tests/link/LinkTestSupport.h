// Shared pieces of the link tests: a clean process state with short time
// limits, a throw-away settings store for the USB claims, hand-made device
// replies, and a pump that plays the view's part on the test thread.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "link/DeviceClaim.h"
#include "link/LinkController.h"
#include "link/LinkFlags.h"
#include "link/LinkTiming.h"
#include "support/core/RecordingSink.h"
#include "link/WindowMessages.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/ImageDefaults.h"
#include "model/ProcessState.h"
#include "platform/SettingsStore.h"

namespace linktest {

// The link tests' start: time limits cut by `divisor` from their start
// values, the device address loopback, never the factory address. Every
// other value is fresh already: the test main resets the process before
// each test.
inline void UseShortLimits(int divisor = 20) {
  ResetLinkTiming();
  ScaleLinkTiming(divisor);
  g_DeviceIp.Set("127.0.0.1");
}

// Each of `limits` raised to at least `floorMs`.
inline void RaiseLimits(std::initializer_list<int*> limits, int floorMs) {
  for (int* ms : limits) *ms = std::max(*ms, floorMs);
}

// The firmware steps' answer allowances, each at least `floorMs`, on top of
// UseShortLimits. Scaled down they are a few hundred ms, and a loaded machine
// (two cores, the suite at twice their parallelism) can take that long to
// carry one reply through the fake device's thread; a step then fails that
// the test expects answered. The floor keeps them a generous bound, while the
// pauses and silences the tests wait out stay short. The worker's slack for a
// serial exchange is raised with them: it only ever ends a hung port.
inline void AllowFirmwareAnswersUnderLoad(int floorMs = 1000) {
  RaiseLimits({&g_LinkTiming.serialFirmwareWaitMs, &g_LinkTiming.serialExchangeSlackMs,
               &g_LinkTiming.fwUsbRestartMs, &g_LinkTiming.fwNetApplyMs,
               &g_LinkTiming.fwNetStartMs, &g_LinkTiming.fwNetDataMs, &g_LinkTiming.fwNetEraseMs,
               &g_LinkTiming.fwNetDspDataMs, &g_LinkTiming.fwNetDspEndMs},
              floorMs);
  // A USB step has two slices at the fewest.
  g_LinkTiming.fwUsbSliceMs = std::max(g_LinkTiming.fwUsbSliceMs, floorMs / 2);
}

// The same for a serial exchange the device answers: its step waits and a
// frame's write and read limits, each at least `floorMs`. Scaled down a step
// wait is 50 ms; under a sanitizer on two loaded cores the fake device's
// thread can take longer to answer through the pty, and the port reads
// again, resends or gives up, so the device sees more frames than the test
// expects, or the exchange fails. Tests that time a silent device's schedule
// keep the short waits: there nothing answers, so nothing can come late.
inline void AllowSerialAnswersUnderLoad(int floorMs = 1000) {
  RaiseLimits({&g_LinkTiming.serialStepWaitMs, &g_LinkTiming.serialLastRecordWaitMs,
               &g_LinkTiming.serialFirmwareWaitMs, &g_LinkTiming.serialWriteLimitMs,
               &g_LinkTiming.serialReadLimitMs, &g_LinkTiming.serialExchangeSlackMs},
              floorMs);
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
// A read request for exactly the place a reply names, in range or not.
inline std::unique_ptr<CSendData> RawRead(uint8_t preset, uint8_t type, uint8_t channel,
                                          uint8_t group) {
  frame::Header h;
  h.kind = frame::kReadRequest;
  h.preset = preset;
  h.type = type;
  h.channel = channel;
  h.group = group;
  const uint8_t zeros[8] = {};
  auto record = std::make_unique<CSendData>();
  record->SetData(frame::Make(h, zeros, sizeof zeros));
  return record;
}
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

  // Runs until `count` notices `message` have been handled in all, and stops
  // right after the last of them: what the link posted behind it waits for
  // the next run, so the test sees the state that notice left. Counting what
  // the sink holds instead would race: a notice posted after the last
  // dispatch would end the run before the view had acted on it (the tree
  // loaded after the test's next edit, overwriting it).
  bool RunUntilMessage(unsigned message, int count = 1,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    int seen = 0;
    {
      const auto messages = sink_.Messages();
      for (size_t i = 0; i < next_ && i < messages.size(); ++i)
        if (messages[i].message == message) ++seen;
    }
    for (;;) {
      if (seen >= count) return true;
      const auto messages = sink_.Messages();
      while (next_ < messages.size()) {
        const bool awaited = messages[next_].message == message;
        Dispatch(messages[next_]);
        ++next_;
        if (awaited && ++seen >= count) return true;
      }
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  void DispatchNew() {
    const auto messages = sink_.Messages();
    for (; next_ < messages.size(); ++next_) Dispatch(messages[next_]);
  }

  std::function<void(const RecordingSink::Message&)> onMessage;

 private:
  void Dispatch(const RecordingSink::Message& m) {
    if (m.message == UM_TRANSFER_DONE) g_TransferBusy = 0;
    if (onMessage) onMessage(m);
    if (m.message == UM_IMAGE_RECEIVED) {
      // The view's handler: the tree is loaded (onMessage), then the
      // controller hears of it.
      g_TransferBusy = 0;
      controller_.OnImageApplied();
    }
    EXPECT_FALSE(controller_.HandleMessage(m.message, m.wParam, m.lParam) &&
                 m.message == UM_IMAGE_RECEIVED);
  }

  RecordingSink& sink_;
  CLinkController& controller_;
  size_t next_ = 0;
};

}  // namespace linktest
