// What the output channel page does to the model when the installer edits:
// the equaliser bands, the all-bypass, equaliser-mode and reset questions,
// the crossover, gain, delay and polarity of the current output, and the
// spread of every equaliser and crossover edit to the other members of the
// current output's link group. The page reads its controls, calls one of
// these and shows the model again; nothing here knows a widget.
//
// Every filter edit holds ModelMutex() for that edit only; no lock is held
// across a question or a call into the owner. Bytes of the image and indexes
// that come from messages are checked: an output outside 0..11 or a band
// outside 0..32 changes nothing.
//
// UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "model/DeviceCommands.h"

class CFilter;
class CKTV_Data;
class CKTV_OutData;
class IOutputPageOwner;
class IPrompts;

class OutputPageLogic {
 public:
  static constexpr int kBands = 31;
  static constexpr int kHpfCode = 31;
  static constexpr int kLpfCode = 32;
  static constexpr int kOutputs = device::kOutputCount;

  // The questions the page asks; the page gives their texts.
  enum class Question { BypassAll, RestoreAll, PeqToGeq, GeqToPeq, ResetAll };
  using QuestionText = std::function<std::string(Question)>;

  OutputPageLogic(IPrompts& prompts, QuestionText texts);

  void AttachData(CKTV_Data* root) { m_pData = root; }
  void SetOwner(IOutputPageOwner* owner) { m_pOwner = owner; }
  CKTV_Data* Data() const { return m_pData; }

  // The current output (g_CurOutput), or null without a tree.
  CKTV_OutData* Current() const;
  CKTV_OutData* Output(int index) const;
  // The current output's filter of a band code 0..32, or null.
  CFilter* Band(int band) const;

  // Calls fn(output, index) once for every other output of the current
  // output's link group, in index order. Every spread goes through here.
  void ForEachLinked(const std::function<void(CKTV_OutData&, int)>& fn) const;
  void MarkEdited() const;

  // --- Equaliser (band 0..30); each returns true when the model changed.
  bool SetBandFreq(int band, int hz);
  bool SetBandQ(int band, int index);
  bool SetBandGain(int band, int code);
  // The bypass button of a band was clicked while showing `shownBypassed`;
  // returns the band's bypass state afterwards (a 0 dB band stays bypassed).
  int ToggleBandBypass(int band, bool shownBypassed);
  // Band moved on the graph: spreads it (0..30) or the crossover point
  // (31, 32). True when the code named a filter.
  bool OnGraphBandMoved(int band);

  enum class Outcome { Refused, Declined, Done };
  // The all-bypass button was clicked while showing `selected`.
  Outcome ToggleAllBypass(bool selected);
  // True when every band of the output is bypassed on its own.
  bool AllBandsBypassedOnTheirOwn(const CKTV_OutData& out) const;
  Outcome SwitchEqMode(bool graphicSelected);
  Outcome ResetEq();

  // --- Crossover; the frequency setters return the frequency applied.
  bool SetHpfFamily(int family);
  bool SetHpfSlope(int slope);
  bool SetLpfFamily(int family);
  bool SetLpfSlope(int slope);
  int SetHpfFreq(int hz);
  int SetLpfFreq(int hz);

  // --- Gain, delay and polarity of the current output.
  bool SetOutputGain(int code);
  bool SetCurrentDelay(int code);
  // A delay spin stepped: the same step for the other outputs of the
  // current output's speaker group while that group is linked (state 1).
  void StepGroupDelay(int spinId, int step);
  int TogglePolarity(bool shownInverted);

  // --- Setters for the view's strip messages (any output 0..11).
  void SetPhase(int output, int polarity);
  void SetDelay(int output, int code);
  void SetOutputOn(int output, int on);
  void SetGain(int output, int code);
  void ToggleOutputOn(int output);
  void PropagateOn(int output, int on);
  // Mix input k (0..5) of `output`: the stored level when on, else 0.
  void SetMixLevelMember(int k, int level);
  int MixLevelMember(int k) const;
  void SetMixInputEnable(int k, int output, int on);
  // The master level of the panel into system block 5 (master on with it).
  void SetMasterVolume(int volume);
  // The current output's delay in the current mode record; -1 when none.
  int LoadDelayFromModeRecord();
  void MarkAllGainsDirty();
  // True when `mask` names an output other than `output`.
  static bool HasLinkMaskMembers(int mask, int output);
  // Copy an output onto another through the owner.
  void CopyOutput(int from, int to);
  // A link group left in the strips' masks by the link-group editor:
  // `masks` become the outputs' link values; the members of `source`'s
  // group go silent, take its settings and return to their own on state,
  // all under DeviceLock().
  void ApplyLinkGroup(int source, const std::array<int, kOutputs>& masks);
  void MuteLinkedForCopy(int source, int on);
  void CopyToLinkedOutputs(int source);

  // Delay spins of the page.
  static constexpr int kDelaySpinMs = 4013;
  static constexpr int kDelaySpinCm = 4014;
  static constexpr int kDelaySpinInch = 4015;

 private:
  int Ask(Question q);
  template <class Fn>
  bool EditFilter(int code, Fn&& fn);

  IPrompts& m_prompts;
  QuestionText m_texts;
  CKTV_Data* m_pData = nullptr;
  IOutputPageOwner* m_pOwner = nullptr;
  std::array<int, 6> m_MixLevel{100, 100, 100, 100, 100, 100};
  std::array<uint8_t, 24> m_ModeRecord{};
  std::array<int, kOutputs> m_SavedOn{};
};
