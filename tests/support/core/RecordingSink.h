// A view stand-in that records everything the link tells it, for tests and
// benchmarks. Thread-safe: the link worker posts while a test thread waits.
// A box may run a hook while it is "open", as a modal box's own message loop
// would run the view's handlers. Texts arrive as string-table ids; the sink
// keeps the id and shows it through the tables in the language of the moment,
// as the view would, so tests assert the sentence the user reads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "link/LinkSink.h"

class RecordingSink : public ILinkView {
 public:
  struct Message {
    unsigned message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    std::vector<uint8_t> data;
  };
  struct Box {
    TextRef ref;       // as the link passed it
    std::string text;  // as shown when the box opened
    int type = 0;
    int code = 0;
  };

  void PostViewMessage(unsigned message, uintptr_t wParam, intptr_t lParam,
                       std::vector<uint8_t> data = {}) override;
  void SetTransferPosition(int position) override;

  void MessageBox(const TextRef& text, int type, int code) override;
  void ShowLinkStatus(int connected) override;
  void ShowTransferWindow(int ownerMode) override;
  void HideTransferWindow() override;
  void StartFactoryResetProgress() override;
  void SetTransferRange(int counter, bool mainBar) override;
  void ClearPresetDisplay() override;
  void ShowConnectMenu(const std::vector<LinkMenuItem>& items) override;
  void EnableAdvancedLink(bool enable) override;
  bool IsFirmwareUpdateRunning() override { return firmwareUpdateRunning; }
  void SetFirmwareStatus(const TextRef& text) override;
  bool ChooseAllPresetsFile() override { return chooseFileAnswer; }

  // Copies of what was recorded so far.
  std::vector<Message> Messages() const;
  std::vector<unsigned> MessageIds() const;
  std::vector<Box> Boxes() const;
  // UI calls in order, as short texts ("status 1", "window 0", "range 17 1").
  std::vector<std::string> Calls() const;
  int Count(unsigned message) const;
  int LastTransferPosition() const;

  // Waits until `count` messages `message` have arrived in all; false on
  // time-out.
  bool WaitFor(unsigned message, int count = 1,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  void Clear();

  // Answers the view gives.
  bool firmwareUpdateRunning = false;
  bool chooseFileAnswer = true;
  // Runs on the caller's thread while a box is open, after it was recorded.
  std::function<void(const Box&)> onBox;

 private:
  void Call(std::string text);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Message> messages_;
  std::vector<Box> boxes_;
  std::vector<std::string> calls_;
  int transferPosition_ = -1;
};
