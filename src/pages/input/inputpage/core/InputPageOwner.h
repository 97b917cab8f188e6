// What the input page needs of the main view: its system-command and
// input-block sends, the re-show of the form's two source selectors and
// the notice to the levels-and-delays page. The view implements it; tests
// record the calls. Everything is passed by value; the page holds no
// pointer into the view.
//
// UI thread only. The page never holds ModelMutex() across these calls.
#pragma once

class IInputPageOwner {
 public:
  virtual ~IInputPageOwner() = default;
  // System block `command` (2, 5 or 8) whole to the device when connected.
  virtual void SendCommand(int command, int index) = 0;
  // Music input `input`'s whole block, the input and the master muted around.
  virtual void SendInputChannel(int input) = 0;
  // Music input `input`'s bands back to their defaults, flat and bypassed,
  // and the block sent.
  virtual void SendInputEqDefaults(int input) = 0;
  // The page stored block 2 byte 0 or block 8 byte 4: the form shows its
  // input selector (the code, no send) and its mixer list again.
  virtual void ShowSourceSelectors(int source) = 0;
  // WM_USER+601 to the levels-and-delays page, when there is one: its
  // previous grey-out flag and source, both before the change.
  virtual void NotifyPeer(int greyOut, int source) = 0;
};
