// What the view's operations without Qt (PC file commands, the output lock,
// the source selectors, the strip relays, channel copies and the view's
// minor messages) need of the main form beyond what the form's own decisions
// need (IFormView): the form's own operations, the busy period, and the
// calls into the pages, strips, matrix and panel. The view implements it;
// a call into a page that does not exist yet (the encryption page) does
// nothing there until that page's own work fills it in. Tests implement it
// with a recorder.
//
// Every member is a plain notice or question of the form; none may ask the
// user anything (questions go through IPrompts) and none is called with
// ModelMutex() held.
//
// UI thread only.
#pragma once

#include <string>

#include "logic/FormLogic.h"
#include "model/TextIds.h"

class IMainForm : public IFormView {
 public:
  virtual ~IMainForm() = default;

  // --- Texts: a string-table row in the language of the moment ---
  virtual std::string LookUpText(const TextRef& text) = 0;

  // --- The encryption page, hidden with the other pages by the lock ---
  virtual void ShowLockNoticePage(bool show) = 0;

  // --- The hidden preset-name edit (1002) ---
  virtual void SetPresetNameEdit(const std::string& text) = 0;

  // --- The view's own operations these call ---
  virtual void SelectInputSource(int code, int send) = 0;
  virtual void FillMixerSourceList() = 0;
  virtual void RefreshStrips() = 0;
  virtual void SetMasterGainDisplay() = 0;
  virtual void ResetChannelLinks() = 0;
  virtual void ShowPage(int page, int flag) = 0;
  // Busy period after a user change of source or level.
  virtual bool IsBusy() = 0;
  virtual void StartBusyTimer() = 0;
  // The item chosen on a drop-down selector (notify id 2820 input source,
  // 1310 mixer source); -1 for none.
  virtual int GetSelectorItem(int notifyId) = 0;
  // Mixer-source selector: repaint (its colour follows g_MixerSourceIsInput),
  // clearing its hover state first when asked.
  virtual void RefreshMixerSelector(bool clearHover) = 0;

  // --- Master-volume panel ---
  virtual int GetMasterVolume() = 0;
  virtual bool IsMasterMuteChecked() = 0;
  virtual void SetMasterMuteCheck(bool checked) = 0;

  // --- Output strips (output 0..11) ---
  virtual void SetStripSelected(int output, bool selected) = 0;
  virtual void ShowStripSpeakerType(int output) = 0;
  virtual void ShowStripGain(int output, int gain) = 0;
  virtual bool IsStripShownOn(int output) = 0;
  virtual void ShowStripOn(int output, bool on) = 0;
  virtual bool IsStripLinkChecked(int output) = 0;
  virtual void SetStripLinkCheck(int output, bool checked) = 0;
  virtual void ShowStripMixInput(int output, int input, bool on) = 0;
  // 1 ms, 2 cm, 3 inch.
  virtual void SetStripDelayUnit(int output, int unit) = 0;

  // --- Mixing matrix (column = output) ---
  virtual void MatrixUpdateSkin(int column) = 0;
  virtual void MatrixRepaintColumn(int column) = 0;
  // The column shows its output's mix levels again.
  virtual void MatrixReloadColumn(int column) = 0;
  // The strip's mix-input switch `input` (0..15) went on or off: the
  // column's row follows (a remembered level, or 100, when on).
  virtual void MatrixStripMixInput(int column, int input, bool on) = 0;

  // --- Output page ---
  virtual void OutputPageRedrawLinkedCurves(int output) = 0;
  virtual void OutputPageLoadCrossover() = 0;
  virtual void OutputPageLoadEqBands() = 0;
  // The response graph with no band selected.
  virtual void OutputPageRedrawGraph() = 0;
  virtual void OutputPageCheckMapLock() = 0;
  virtual void OutputPageSetOutputOn(int output, int on) = 0;
  virtual void OutputPageSetDelay(int output, int code) = 0;
  virtual void OutputPageSetPhase(int output, int phase) = 0;

  // --- Network dialog, when open: show the device address ---
  virtual void AdvancedShowNetAddress() = 0;
  virtual bool AdvancedNetDialogOpen() = 0;
};
