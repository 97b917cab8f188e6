// How the device link reaches the main view without knowing it.
//
// ILinkSink takes the view's custom messages (WindowMessages.h). Any thread
// may call it; it only queues the notice for the UI thread and returns at
// once, so the link worker never waits for the view, and a view that waits
// for the worker to end can never deadlock with it. A notice that refers to
// data carries its own copy of the bytes.
//
// ILinkView adds what the link controller asks of the view on the UI thread
// (message boxes, the status display, the transfer window, menus). Every
// operation has a harmless default, so a view implements what it shows.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ILinkSink {
 public:
  virtual ~ILinkSink() = default;
  virtual void PostViewMessage(unsigned message, uintptr_t wParam, intptr_t lParam,
                               std::vector<uint8_t> data = {}) = 0;
  // The data-transmission bar to a reply's progress value. Same rules as a
  // message: any thread, queued, never waits.
  virtual void SetTransferPosition(int position) { (void)position; }
};

// One item of the connect button's popup: command id and text.
struct LinkMenuItem {
  int id = 0;
  std::string text;
  bool operator==(const LinkMenuItem&) const = default;
};

class ILinkView : public ILinkSink {
 public:
  // The application's message box: text, box type, caption/close code.
  virtual void MessageBox(const std::string& text, int type, int code) {
    (void)text, (void)type, (void)code;
  }
  // Connect button bitmaps and the link indicator.
  virtual void ShowLinkStatus(int connected) { (void)connected; }
  // Data-transmission window: shown in its normal or factory-reset form.
  virtual void ShowTransferWindow(int ownerMode) { (void)ownerMode; }
  virtual void HideTransferWindow() {}
  virtual void StartFactoryResetProgress() {}
  // Progress bars to the range 0..counter, position 0: the window's bar, and
  // with `mainBar` also the main form's.
  virtual void SetTransferRange(int counter, bool mainBar) { (void)counter, (void)mainBar; }
  // Progress bar of the main form to 0 and the preset-name display emptied.
  virtual void ClearPresetDisplay() {}
  // The connect button's popup below the button; the view routes the chosen
  // id back to the controller.
  virtual void ShowConnectMenu(const std::vector<LinkMenuItem>& items) { (void)items; }
  // The link control of the advanced-settings dialog, when that dialog exists.
  virtual void EnableAdvancedLink(bool enable) { (void)enable; }
  // True while the firmware update dialog runs an update.
  virtual bool IsFirmwareUpdateRunning() { return false; }
  // Status line of the firmware update dialog, when it is open.
  virtual void SetFirmwareStatus(const std::string& text) { (void)text; }
  // Asks the user for the all-presets file to write; false when cancelled.
  virtual bool ChooseAllPresetsFile() { return true; }
};
