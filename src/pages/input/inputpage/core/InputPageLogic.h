// What the input page decides without its widgets: the input source, the
// AUX Mode, the Hi.Level Mode and the Mixer source in system blocks 2, 5
// and 8 with the sends that follow them, and the edits of the current
// source's music-input equaliser with their questions. The page reads its
// controls, calls one of these and shows what the result names.
//
// Sources 4, 5 and 6 have no music input: Input() is null for them and no
// band edit, question or input send happens. Values that arrive from
// messages are checked: a source outside 0..6, an AUX Mode outside 0..2, a
// band outside 0..30 change nothing.
//
// Locks: each write into a system block and each band edit holds
// ModelMutex() for itself only; no lock is held across a question or a
// call into the owner. UI thread only.
#pragma once

#include <array>
#include <functional>
#include <string>

class CFilter;
class CKTV_Data;
class CMusic_InData;
class IInputPageOwner;
class IPrompts;

class InputPageLogic {
 public:
  static constexpr int kBands = 31;
  static constexpr int kInputs = 4;
  static constexpr int kSourceNone = 6;
  static constexpr int kMixerOff = 6;

  enum class Question { BypassAll, RestoreAll, PeqToGeq, GeqToPeq, ResetAll };
  using QuestionText = std::function<std::string(Question)>;

  InputPageLogic(IPrompts& prompts, QuestionText texts);

  void AttachData(CKTV_Data* root) { m_pData = root; }
  void SetOwner(IInputPageOwner* owner) { m_pOwner = owner; }
  CKTV_Data* Data() const { return m_pData; }

  // --- System bytes, read under ModelMutex().
  static int GreyOut();       // block 5 byte 4
  static int HiLevelMode();   // block 8 bytes 2-3
  static int MixerSelection();  // 0..6 of g_MixSourceTable, 6 OFF
  // The popup's availability: the current source's row of the current AUX
  // Mode's table, or the last row for a source without one.
  static std::array<int, 7> MixAvailability();

  // --- Source and modes. What the page shows again afterwards.
  struct Change {
    bool greyCleared = false;   // grey-out flag went to 0: Mixer button
                                // unchecked, grey-out applied again
    bool applied = false;       // source or mode changed: apply both
    bool mixerFellBack = false; // the Mixer source fell back to OFF
    int oldSource = -1;         // the source whose button is released
    int oldMode = -1;           // the AUX Mode left (-1: unchanged)
  };
  Change OnSourceButton(int source);
  Change OnPanelSource(int source);
  Change SetAuxMode(int mode);
  Change SelectSource(int source);
  Change OnPeerChanged(int oldGreyOut, int oldSource);
  Change SetSourceAndMode(int mode, int source);
  // The availability row of (source, auxMode); a selection it does not
  // allow falls back to OFF, stored as 0xFF and marked for the change poll.
  // True on a fallback.
  bool UpdateMixSource(int source, int auxMode);
  // Popup item k (0..6); true when stored and sent.
  bool SelectMixSource(int k);
  // Hi.Level Mode 0 or 1; true when stored and sent.
  bool SetHiLevelMode(int mode);

  // --- Equaliser of the current source's music input.
  CMusic_InData* Input() const;
  // Grey-out clear and a source with a music input.
  bool EqEnabled() const;
  CFilter* Band(int band) const;
  // Each returns true when the model changed.
  bool SetBandFreq(int band, int hz);
  bool SetBandQ(int band, int index);
  bool SetBandGain(int band, int code);
  // The bypass button of a band was clicked while showing `shownBypassed`;
  // the band's bypass state afterwards (a 0 dB band stays bypassed).
  int ToggleBandBypass(int band, bool shownBypassed);
  bool AllBandsBypassedOnTheirOwn() const;
  int UpdateAllBypass() const;
  int EqMode() const;

  // Refused: nothing asked, nothing changed (the button shows `checked`
  // still, or the input is missing); Declined: asked, No; Done: changed
  // and sent.
  enum class Outcome { Refused, Declined, Done };
  Outcome ToggleAllBypass(bool checked);
  Outcome SwitchEqMode(bool graphicChecked);
  Outcome ResetEq();

 private:
  bool NotifyPeerAndClearGreyOut();
  // The source becomes `source`, the Mixer source is checked against it and
  // block 2 is sent.
  Change TakeSource(int source, Change c);
  void StoreSource(int source);
  void ShowSelectors();
  void Send(int command);
  int Ask(Question q);
  template <class Get, class Set>
  bool EditBand(int band, int value, Get get, Set set);

  IPrompts& m_prompts;
  QuestionText m_texts;
  CKTV_Data* m_pData = nullptr;
  IInputPageOwner* m_pOwner = nullptr;
};
