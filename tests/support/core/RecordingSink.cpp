/*
 * Each view call becomes a record under one mutex: posted messages go to their own list and wake
 * waiters, other UI calls are reduced to short texts by Call, and boxes keep the sentence they
 * showed. Readers get copies or counts taken under the lock, and WaitFor sleeps on the condition
 * variable that PostViewMessage and Call signal. Clear returns every record to its start state.
 */
#include "support/core/RecordingSink.h"

#include <algorithm>

#include "res/core/StringTable.h"

void RecordingSink::PostViewMessage(unsigned message, uintptr_t wParam, intptr_t lParam,
                                    std::vector<uint8_t> data) {
  // Notified under the lock: a reader that saw the message may destroy the
  // sink at once, and must not find this thread still inside it.
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.push_back({message, wParam, lParam, std::move(data)});
  changed_.notify_all();
}

// Only stored: WaitFor watches messages alone, so nothing is notified; LastTransferPosition reads
// it back.
void RecordingSink::SetTransferPosition(int position) {
  std::lock_guard<std::mutex> lock(mutex_);
  transferPosition_ = position;
}

void RecordingSink::Call(std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(std::move(text));
  changed_.notify_all();
}

void RecordingSink::MessageBox(const TextRef& text, int type, int code) {
  const Box box{text, CStringTable::Text(text), type, code};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    boxes_.push_back(box);
  }
  // Called after the inner block has released the lock, since Call locks the same non-recursive
  // mutex; the box then shows in both Boxes() and Calls() as "box <code>".
  Call("box " + std::to_string(code));
  // The hook runs with no lock held, so it may read the sink or make further view calls, as a
  // modal box's loop would, without deadlocking.
  if (onBox) onBox(box);
}

void RecordingSink::ShowLinkStatus(int connected) { Call("status " + std::to_string(connected)); }
void RecordingSink::ShowTransferWindow(int ownerMode) {
  Call("window " + std::to_string(ownerMode));
}
void RecordingSink::HideTransferWindow() { Call("hide window"); }
void RecordingSink::StartFactoryResetProgress() { Call("factory progress"); }
void RecordingSink::SetTransferRange(int counter, bool mainBar) {
  // For counter 17 on the main bar this records "range 17 1".
  Call("range " + std::to_string(counter) + (mainBar ? " 1" : " 0"));
}
void RecordingSink::ClearPresetDisplay() { Call("clear preset"); }
void RecordingSink::ShowConnectMenu(const std::vector<LinkMenuItem>& items) {
  std::string text = "menu";
  for (const auto& item : items) text += " " + std::to_string(item.id) + ":" + item.text;
  Call(text);
}
void RecordingSink::EnableAdvancedLink(bool enable) { Call(enable ? "advanced 1" : "advanced 0"); }
void RecordingSink::SetFirmwareStatus(const TextRef& text) {
  Call("firmware status " + CStringTable::Text(text));
}

std::vector<RecordingSink::Message> RecordingSink::Messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

std::vector<unsigned> RecordingSink::MessageIds() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<unsigned> ids;
  for (const auto& m : messages_) ids.push_back(m.message);
  return ids;
}

std::vector<RecordingSink::Box> RecordingSink::Boxes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return boxes_;
}

std::vector<std::string> RecordingSink::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

int RecordingSink::Count(unsigned message) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(std::count_if(messages_.begin(), messages_.end(),
                                        [&](const Message& m) { return m.message == message; }));
}

int RecordingSink::LastTransferPosition() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return transferPosition_;
}

// Counts every matching message since the last Clear, not only those after this call: with two
// already recorded, WaitFor(m, 2) returns true at once. The predicate form rechecks after each
// wakeup and returns its last result on time-out.
bool RecordingSink::WaitFor(unsigned message, int count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    return std::count_if(messages_.begin(), messages_.end(),
                         [&](const Message& m) { return m.message == message; }) >= count;
  });
}

void RecordingSink::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.clear();
  boxes_.clear();
  calls_.clear();
  // -1 is also the member's start value, so LastTransferPosition gives -1 until a new position
  // arrives.
  transferPosition_ = -1;
}
