// Notices the parameter tree gives the program around it. The tree calls them
// from whichever thread changed it (the change poll runs on the link worker),
// never while it holds the model mutex; an implementation must only hand the
// notice on (post it to the UI thread) and return.
#pragma once

class ModelObserver {
 public:
  virtual ~ModelObserver() = default;
  // The change poll has renamed the working preset to the custom name
  // (the view's "preset renamed" message, WM_USER+162).
  virtual void OnPresetRenamed() = 0;
  // A channel name did not fit its field while the tree was written back;
  // the field kept its bytes ("Char len error!").
  virtual void OnNameTooLong() {}
};
