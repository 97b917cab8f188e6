// The main form's decisions, without the form: what the image-received and
// system-data notices change, which page shows, the Mixer and Amp+DSP
// buttons, the source selectors, the received preset name, the channel-link
// reset and the strip refresh. The view implements IFormView with its
// widgets; tests implement it with a recorder.
//
// Pages, strips and panels that do not exist yet are IFormView calls the
// view answers with nothing, so these decisions stay whole meanwhile.
//
// Locks: the image and the tree are read and written under ModelMutex();
// sends (IFormView::SendCommand) take DeviceLock() and are made with
// ModelMutex() released, as DeviceLock() comes first. UI thread only.
#pragma once

#include <string>

#include "logic/BusyPeriod.h"

class CKTV_Data;

class IFormView {
 public:
  virtual ~IFormView() = default;
  // The page area and the strip row.
  virtual void ShowPageContainer(bool show) = 0;
  virtual void ShowOutputPage(bool show) = 0;
  virtual void ShowMatrix(bool show) = 0;
  virtual void ShowStrips(bool show) = 0;
  // Checked state of a button of the form, by control id.
  virtual void SetCheck(int id, bool checked) = 0;
  virtual bool GetCheck(int id) = 0;
  // The selectors: the input item shown, the mixer list refilled in the
  // current language with an item selected, the mixer text's warning colour.
  virtual void SelectInputItem(int item) = 0;
  virtual void FillMixerItems(int selected) = 0;
  virtual void ShowMixerWarning(bool inputEqualsMixer) = 0;
  // The preset-name button: the name (pressed) or nothing (released);
  // `custom` shows the custom name of the language instead.
  virtual void ShowPresetName(const std::string& name, bool custom) = 0;
  // The master-volume panel: the current source's level, muted or not.
  virtual void ShowMasterLevel(int level, bool muted) = 0;
  // The strips show their outputs' speaker-type names again.
  virtual void ShowStripSpeakerTypes() = 0;
  // The output page enables the strips' speaker-type buttons by g_MapLocked.
  virtual void OutputPageUpdateStripEnable() = 0;
  // The output page loads the current output (g_CurOutput).
  virtual void OutputPageShowChannel() = 0;
  // The output page, the matrix and every strip show the model again.
  virtual void ReloadStripsAndPage() = 0;
  // The advanced settings dialog, when open, shows the image again.
  virtual void ReloadAdvancedDialog() = 0;
  virtual void Repaint() = 0;
  // The link: a system command when connected; the working preset's name
  // read queued as it stands; the tree now holds the read image.
  virtual void SendCommand(int command, int index) = 0;
  virtual void QueuePresetNameRead() = 0;
  virtual void ImageApplied() = 0;
};

class FormLogic {
 public:
  FormLogic(IFormView& view, ITimerHost& timers);

  void SetTree(CKTV_Data* tree) { m_tree = tree; }
  CKTV_Data* Tree() const { return m_tree; }

  // WM_USER+110: false, and nothing changed, for a preset byte above 6.
  bool OnImageReceived(int preset);
  // WM_USER+112.
  void OnSystemDataReceived(int flag);

  // The speaker-type table from system blocks 6 and 7: duplicates removed
  // and written back to the blocks, every type applied. True when a
  // duplicate went, so blocks 6 and 7 must go to the device again.
  static bool TakeSpeakerTypesFromSystemBlocks();

  // The output lock of the working image: g_OutputLocked and, when locked,
  // g_LockPassword (output 0's bytes 290..295 up to the first zero byte).
  static bool UpdateOutputLockFromImage();

  // Page switching.
  void ShowPage(int page, int leave);
  void ShowWorkingPage(int showMatrix);
  void OnSwapButton();
  void OnSpareSwapButton();
  void OnSystemFlagButton();
  // Hidden program buttons 2066..2069 (index 0..3; their selected look is
  // their checked state here); the mode is block 64 byte 96.
  void SelectProgramButton(int index, int change);
  void OnProgramButton(int index);

  // Source selectors.
  void SelectInputSource(int code, int send);
  void FillMixerSourceList();
  // Received preset name, channel links, strips, master level.
  void ShowReceivedPresetName();
  void ResetChannelLinks();
  void RefreshStrips();
  void SetMasterGainDisplay();

  // Selects program button `index` and sends the mode; nothing calls it.
  void SetProgramMode(int index);

  // The busy period and the view's timers.
  void StartBusyTimer() { m_busy.Start(); }
  bool Busy() const { return m_busy.Busy(); }
  // Timer 9999 ends the busy period; timer 1 (the level meters' test
  // pattern, which nothing starts) fills status entries 6..13 with one value
  // in 0..19 and, while block 5 byte 4 is set, entry 14 with one in 0..5.
  bool OnTimer(int id);
  void EnableMeterTimer(bool on);
  static constexpr int kMeterTimer = 1;
  static constexpr int kMeterTimerMs = 200;

  // Level byte of source s in block 2 (2 + s for s 0..5), or -1.
  static int MasterLevelIndex(int source);
  static constexpr int kProgramModeByte = 96;

 private:
  IFormView& m_view;
  ITimerHost& m_timers;
  BusyPeriod m_busy;
  CKTV_Data* m_tree = nullptr;
  unsigned m_meterSeed = 1;
};
