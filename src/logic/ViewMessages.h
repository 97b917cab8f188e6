// The view's table of custom messages and commands for the operations
// without Qt: the view offers each message it does not handle itself (after
// CLinkController::HandleMessage) and each menu command to Handle and
// OnCommand, which route them to the PC file commands, the output lock, the
// selectors, the strip relays and the small handlers here.
//
// Message values are checked by the operations. WM_USER+8031 carries the
// matrix cell as values (logic/MatrixCell.h); lParam the level.
// WM_USER+209..224 are a strip's mix-input switches 0..15: wParam the
// output, lParam on. WM_USER+8025 (the master panel's
// delay-unit selector, hidden) is taken and ignored; the output page sets the
// strips' unit through StripRelays::SetStripsDelayUnit.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <vector>

class ChannelCopy;
class OutputLock;
class PcFileCommands;
class SourceSelectors;
class StripRelays;
class ViewContext;

class ViewMessages {
 public:
  // Commands of the menus and the lock button.
  static constexpr int kLoadPresetFile = 723;
  static constexpr int kLoadAllPresetsFile = 724;
  static constexpr int kSavePresetFile = 725;
  static constexpr int kReadAllPresets = 726;
  static constexpr int kLockButton = 1415;
  static constexpr int kFactoryReset = 32775;
  static constexpr int kPowerUpSource = 32776;

  ViewMessages(ViewContext& view, PcFileCommands& files, OutputLock& lock,
               SourceSelectors& selectors, StripRelays& relays);

  // True when the message is one of this table's (handled or ignored).
  bool Handle(unsigned message, uintptr_t wParam, intptr_t lParam,
              const std::vector<uint8_t>& data = {});
  // True when the command is one of this table's.
  bool OnCommand(int id);

  // WM_USER+113: the status poll's payload (the event's copy) and its length.
  void OnStatusPoll(intptr_t length, const std::vector<uint8_t>& payload);
  // WM_USER+119.
  void OnReloadEffect();
  // WM_USER+600: that many bytes of the received data to the command channel.
  void OnNetDataMessage(intptr_t count, const std::vector<uint8_t>& data);

 private:
  ViewContext& m_view;
  PcFileCommands& m_files;
  OutputLock& m_lock;
  SourceSelectors& m_selectors;
  StripRelays& m_relays;
};
