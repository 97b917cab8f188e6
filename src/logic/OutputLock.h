// The output lock: set with a password, opened with the same password or by
// "reset" (factory output blocks, each output keeping its speaker type), and
// the form brought in line with the lock after a file load (WM_USER+501) or
// an image read. While locked the form hides its pages and strips.
//
// Set mode takes only six printable ASCII characters with no blank at either
// end; unlock compares whatever is typed, so locks stored elsewhere keep
// opening. The password read back from an image is bytes 290..295 of output
// block 0 up to the first zero byte, untrimmed.
//
// UI thread only.
#pragma once

#include <string>

class StripRelays;
class ViewContext;

class OutputLock {
 public:
  OutputLock(ViewContext& view, StripRelays& relays);

  // True for a password the set mode accepts.
  static bool IsValidNewPassword(const std::string& text);

  // 1 sets the lock, 0 opens it.
  void ToggleOutputLock(int lock);
  // Button 1415: the lock button started the dialog.
  void OnLockButton();
  // WM_USER+501.
  void OnFileLoaded();

 private:
  void ResetOutputs();
  // Shows or hides the pages and strips by the lock state.
  void ApplyToForm(bool locked);
  // Lock flag of every output and the marks that send group 36.
  void MarkOutputs(bool locked);

  ViewContext& m_view;
  StripRelays& m_relays;
};
