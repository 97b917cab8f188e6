// One column of the mixing matrix without Qt: the 16 mix levels of one
// output, each shown by four controls, remembered for its switch and kept
// equal to the parameter tree. Every path (edit, arrow step, slider, switch,
// the strip's relay, reload, speaker-type defaults) leaves a row's switch
// checked exactly when its level is not 0. Rows are 1..16 (mix input r - 1);
// a row, level or output outside its range changes nothing.
//
// The remembered level of a row is the level to restore when its switch
// goes on again: the shown level while the row is on, the level it had when
// it was switched off, and 0 after a control set it to 0 (switching on then
// gives 100).
//
// Locks: the tree's setters hold ModelMutex() for their own edit; reading
// the tree holds it too. No DeviceLock(), no prompt.
//
// UI thread only.
#pragma once

#include <array>

#include "pages/input/matrix/core/MatrixTable.h"

class CKTV_OutData;
class IMixColumnControls;
class IMixColumnNotices;

class MixColumnLogic {
 public:
  static constexpr int kMaxLevel = 100;
  static constexpr int kDefaultOnLevel = 100;

  MixColumnLogic(IMixColumnControls& controls, IMixColumnNotices& notices);

  // Output 0..11 and its channel object (not owned; null edits nothing).
  void Bind(int output, CKTV_OutData* out);
  int Output() const { return m_nOutput; }
  bool IsCurrent() const;

  // A press anywhere on the column: another output's column asks to be made
  // current and clears the highlight.
  void OnPress();
  // The row's edit was clicked or committed: highlight, then the level.
  void OnLevelEdit(int row, int level);
  // An arrow step in the row's edit.
  void OnLevelSpin(int row, int level);
  // The slider moved or was released.
  void OnSlider(int row, int level);
  // A click on the slider: highlight only.
  void OnSliderClick(int row);
  // The row's on/off button.
  void OnRowSwitch(int row);
  // The output strip's mix-input switch k (0..15) of this output.
  void OnStripMixInput(int input, bool on);
  // The tree's levels into the controls; a level above 100 shows (and is
  // remembered) as 100 and stays in the tree until the row is edited.
  void ReloadLevels();
  // The defaults of speaker type 0..30; above 30 nothing changes.
  void ApplySpeakerTypeLevels(unsigned type);

  int Level(int row) const;           // shown
  int RememberedLevel(int row) const;
  bool SwitchOn(int row) const;

 private:
  static bool IsRow(int row) { return row >= 1 && row <= matrixtable::kRows; }
  // Shows v on the row, stores it in the tree, checks the switch by it.
  void Show(int row, int level);
  void SetModel(int row, int level);
  void Notify(int row);

  IMixColumnControls& m_controls;
  IMixColumnNotices& m_notices;
  CKTV_OutData* m_pOutData = nullptr;
  int m_nOutput = 0;
  std::array<int, matrixtable::kRows> m_Level{};  // remembered, index = mix input
  std::array<int, matrixtable::kRows> m_shown{};
  std::array<bool, matrixtable::kRows> m_on{};
};
