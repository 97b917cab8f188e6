// The delay page's rules, with no widget: every output's delay edited side
// by side, the delay-link groups A..D (g_DelayLinkGroup) that move their
// members by the same number of samples, the select marks of the output
// labels and the keyboard walk over the 36 fields. The page's strips call
// it and show what it tells them through IDelayPageView; the main view is
// reached through IDelayPageOwner only.
//
// Each delay write holds ModelMutex() for that write only; the clear
// question is asked with no lock held. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/SpeakerTypes.h"

class CKTV_Data;
class IPrompts;

namespace delaypage {
using speaker::kOutputs;
constexpr int kMaxCode = device::kMaxDelayCode;
constexpr int kGroups = 4;
// Field ids of a strip.
constexpr int kMsField = 2882, kCmField = 2886, kInchField = 2890;
}  // namespace delaypage

// 0: no delay-link group; 1..4: groups A..D. Kept across openings of the
// page for the whole run, never sent or saved.
inline std::array<int, delaypage::kOutputs> g_DelayLinkGroup{};
inline void ResetDelayLinkGroups() { g_DelayLinkGroup.fill(0); }

// The page's 12 strips, as the rules see them.
class IDelayPageView {
 public:
  virtual ~IDelayPageView() = default;
  // Strip `output` shows `code` in its fields and, unless it moved it
  // itself, on its slider.
  virtual void ShowDelay(int output, int code, bool slider) = 0;
  virtual void SetSelected(int output, bool on) = 0;
  // Group button g (1..4) checked exactly when g == group.
  virtual void ShowGroup(int output, int group) = 0;
};

// What the page needs of the main view.
class IDelayPageOwner {
 public:
  virtual ~IDelayPageOwner() = default;
  // The main view's output strip shows the delay code.
  virtual void ShowStripDelay(int output, int code) = 0;
  virtual void PostViewMessage(unsigned message, intptr_t wParam, intptr_t lParam) = 0;
};

class DelayPageLogic {
 public:
  DelayPageLogic(IPrompts& prompts, IDelayPageView& view, std::function<std::string()> clearText);

  void AttachData(CKTV_Data* root) { m_pData = root; }
  void SetOwner(IDelayPageOwner* owner) { m_pOwner = owner; }

  int Delay(int output) const;
  // A new code for `output` from one of its displays (`fromSlider`: the
  // slider moved). Nothing when it is the stored code; otherwise the
  // output takes it and its delay-link group moves by the same samples,
  // each member clamped on its own. True when the model changed.
  bool ChangeDelay(int output, int code, bool fromSlider = false);
  bool StepUp(int output) { return ChangeDelay(output, Delay(output) + 1); }
  bool StepDown(int output) { return ChangeDelay(output, Delay(output) - 1); }

  // Group button g (1..4) of `output` clicked while showing `checked`.
  void OnGroupButton(int output, int group, bool checked);
  // The label of `output` clicked: it becomes the current output.
  void OnSelect(int output);
  // Checks the labels of `output`'s group (-1: the current output's).
  void MarkGroupMembers(int output);
  // Asks, and on Yes every output leaves its group.
  bool ClearLinks();
  // Strip `output` shows the model and its group again.
  void Refresh(int output);
  void RefreshAll();

  // The page's key ring: a place is one strip's field, output * kPlaceStride
  // + field id. The ring walks a row's field along the strips, then the
  // next row's: every ms field, every cm field, every inch field.
  static constexpr int kPlaceStride = 10000;
  static std::vector<int> FocusOrder();
  static int PlaceOf(int output, int field) { return output * kPlaceStride + field; }
  static int OutputOfPlace(int place) { return place / kPlaceStride; }
  static int FieldOfPlace(int place) { return place % kPlaceStride; }

 private:
  void SetDelayCode(int output, int code);
  void ApplyDelayToGroup(int output, int delta);

  IPrompts& m_prompts;
  IDelayPageView& m_view;
  std::function<std::string()> m_clearText;
  CKTV_Data* m_pData = nullptr;
  IDelayPageOwner* m_pOwner = nullptr;
};
