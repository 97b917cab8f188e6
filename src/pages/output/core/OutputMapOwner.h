// What the speaker map, map lock and left/right link need of the main view
// and of the page that shows them. The view implements IOutputMapOwner; the
// output page implements IOutputMapPage. Values only: no pointer into either.
// UI thread only.
#pragma once

#include <cstdint>

class IOutputMapOwner {
 public:
  virtual ~IOutputMapOwner() = default;
  // System blocks 6 and 7 to the device: one output's byte, or all (all 1).
  virtual void SendOutputMap(int output, int all) = 0;
  // The mixer column of `output` takes the default levels of `type`.
  virtual void SetMixColumnDefaults(int output, int type) = 0;
  // Every output becomes its own link group again.
  virtual void ResetChannelLinks() = 0;
  // Copies and links every stereo pair in `direction` (0 left to right,
  // 1 right to left) and sends it; non-zero when anything was copied.
  virtual int ApplyStereoPairs(int direction) = 0;
  virtual void RefreshStrips() = 0;
  // The output-map file commands; 0 when cancelled or refused.
  virtual int LoadOutputMap() = 0;
  virtual int SaveOutputMap() = 0;
  // Strip `output` shows output `output` again, with its speaker-type name.
  virtual void ResetStrip(int output) = 0;
  virtual void SetStripSelected(int output, bool on) = 0;
  // Every strip's speaker-type button.
  virtual void SetStripTypeButtonsEnabled(bool on) = 0;
  virtual void PostViewMessage(unsigned message, intptr_t wParam, intptr_t lParam) = 0;
};

class IOutputMapPage {
 public:
  virtual ~IOutputMapPage() = default;
  // Speaker-position buttons by speaker type (1..24 have one; others nothing).
  virtual void ShowMapButton(int type, bool checked, int output) = 0;
  virtual void HideMapButton(int type) = 0;
  virtual void HideAllMapButtons() = 0;
  virtual void SetMapButtonCheck(int type, bool checked) = 0;
  // The page's and the side panel's lock (and link) buttons together.
  virtual void SetLockButtons(bool checked) = 0;
  virtual void SetLinkButtons(bool checked) = 0;
  virtual void ShowChannel() = 0;
  virtual void LoadCrossover() = 0;
  virtual void RedrawLinkedCurves(int output) = 0;
  virtual void RedrawGraph() = 0;
  virtual void UpdateDelayReadOnly() = 0;
  // The reset-map question: 1 clear, 2 default map, 0 cancelled.
  virtual int AskResetMap() = 0;
  // The left/right link question: 0 left to right, 1 right to left, -1 cancelled.
  virtual int AskStereoDirection() = 0;
};
