// How the device link reaches the main view without knowing it.
//
// ILinkSink takes the view's custom messages (WindowMessages.h). Any thread
// may call it; it only queues the notice for the UI thread and returns at
// once, so the link worker never waits for the view, and a view that waits
// for the worker to end can never deadlock with it. A notice that refers to
// data carries its own copy of the bytes.
//
// ILinkView adds what the link controller asks of the view on the UI thread
// (message boxes, the status display, the transfer window, menus, the
// answers that decide a transfer). The view implements every one.
// The view also tells the controller when it has loaded a read image into
// the tree (CLinkController::OnImageApplied, from its WM_USER+110 handler).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/TextIds.h"

class ILinkSink {
 public:
  virtual ~ILinkSink() = default;
  virtual void PostViewMessage(unsigned message, uintptr_t wParam, intptr_t lParam,
                               std::vector<uint8_t> data = {}) = 0;
  // The data-transmission bar to a reply's progress value. Same rules as a
  // message: any thread, queued, never waits.
  virtual void SetTransferPosition(int position) { (void)position; }
  // The firmware update dialog's bar, and its status line when the text
  // changes. Same rules as a message; the view hands them to the dialog
  // while it is open.
  virtual void SetFirmwarePosition(int position, int upper) {
    (void)position;
    (void)upper;
  }
  virtual void SetFirmwareText(const TextRef& text) { (void)text; }
};

// One item of the connect button's popup: command id and text.
struct LinkMenuItem {
  int id = 0;
  std::string text;
  bool operator==(const LinkMenuItem&) const = default;
};

class ILinkView : public ILinkSink {
 public:
  // Each is the view's own to show or answer: none has a default, so a view
  // that leaves one out does not compile.
  // The application's message box: text, box type, caption/close code. The
  // text is a string-table id with its values; the view shows it in the
  // language of the moment.
  virtual void MessageBox(const TextRef& text, int type, int code) = 0;
  // Connect button bitmaps and the link indicator.
  virtual void ShowLinkStatus(int connected) = 0;
  // Data-transmission window: shown in its normal or factory-reset form.
  virtual void ShowTransferWindow(int ownerMode) = 0;
  virtual void HideTransferWindow() = 0;
  virtual void StartFactoryResetProgress() = 0;
  // Progress bars to the range 0..counter, position 0: the window's bar, and
  // with `mainBar` also the main form's.
  virtual void SetTransferRange(int counter, bool mainBar) = 0;
  // Progress bar of the main form to 0 and the preset-name display emptied.
  virtual void ClearPresetDisplay() = 0;
  // The connect button's popup below the button; the view routes the chosen
  // id back to the controller.
  virtual void ShowConnectMenu(const std::vector<LinkMenuItem>& items) = 0;
  // The link control of the advanced-settings dialog, when that dialog exists.
  virtual void EnableAdvancedLink(bool enable) = 0;
  // True while the firmware update dialog runs an update.
  virtual bool IsFirmwareUpdateRunning() = 0;
  // Status line of the firmware update dialog, when it is open.
  virtual void SetFirmwareStatus(const TextRef& text) = 0;
  // Asks the user for the all-presets file to write; false when cancelled.
  virtual bool ChooseAllPresetsFile() = 0;
};
