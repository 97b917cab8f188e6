/*
 * Keeps one output's 16 mix levels in three arrays: the shown level, the remembered level and the
 * switch state. Every change goes through Show, which clamps the level, updates the controls and
 * switch together and writes the tree. The user paths (edit, arrow step, slider, switch) then call
 * Notify with the shown level. The strip's relay and the speaker-type defaults change rows without
 * a notice, and ReloadLevels writes only the controls, never the tree. Bind must come first; with
 * no channel object bound, edits change only the controls.
 */
#include "pages/input/matrix/core/MixColumnLogic.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "pages/input/matrix/core/MixColumnControls.h"
#include "pages/input/matrix/core/MixColumnNotices.h"

namespace {

// Levels are held in 0..100: 130 becomes 100, -5 becomes 0.
int ClampLevel(int level) { return std::clamp(level, 0, MixColumnLogic::kMaxLevel); }

}  // namespace

MixColumnLogic::MixColumnLogic(IMixColumnControls& controls, IMixColumnNotices& notices)
    : m_controls(controls), m_notices(notices) {}

void MixColumnLogic::Bind(int output, CKTV_OutData* out) {
  // An output outside 0..11 keeps the previous binding, channel object included.
  if (output < 0 || output >= matrixtable::kColumns) return;
  m_nOutput = output;
  m_pOutData = out;
}

bool MixColumnLogic::IsCurrent() const { return m_nOutput == g_CurOutput; }

void MixColumnLogic::OnPress() {
  // On the current column a press does nothing; otherwise the selection is sent first and
  // HighlightRow(0) clears the highlight after it.
  if (IsCurrent()) return;
  m_notices.SelectColumn(m_nOutput);
  m_notices.HighlightRow(0);
}

void MixColumnLogic::OnLevelEdit(int row, int level) {
  if (!IsRow(row)) return;
  // The highlight notice goes out before Show, so the page sees the row highlighted before it gets
  // levelChanged.
  m_notices.HighlightRow(row);
  Show(row, level);
  // The remembered level takes the clamped value, so typing 0 remembers 0 and the next switch-on
  // shows 100.
  m_Level[row - 1] = m_shown[row - 1];
  Notify(row);
}

void MixColumnLogic::OnLevelSpin(int row, int level) {
  if (!IsRow(row)) return;
  Show(row, level);
  m_Level[row - 1] = m_shown[row - 1];
  Notify(row);
}

// The slider uses the arrow-step path, so it never highlights; OnSliderClick does that.
void MixColumnLogic::OnSlider(int row, int level) { OnLevelSpin(row, level); }

void MixColumnLogic::OnSliderClick(int row) {
  if (IsRow(row)) m_notices.HighlightRow(row);
}

void MixColumnLogic::OnRowSwitch(int row) {
  if (!IsRow(row)) return;
  const int k = row - 1;
  // Switching off stores the shown level first: a row at 40 goes to 0 with 40 remembered, and the
  // next press shows 40 again. A remembered 0 gives kDefaultOnLevel.
  if (m_on[k]) {
    m_Level[k] = m_shown[k];
    Show(row, 0);
  } else {
    if (m_Level[k] == 0) m_Level[k] = kDefaultOnLevel;
    Show(row, m_Level[k]);
  }
  // The strip's switch follows, as on every other path; no highlight.
  Notify(row);
}

void MixColumnLogic::OnStripMixInput(int input, bool on) {
  if (input < 0 || input >= matrixtable::kRows) return;
  // The strip counts inputs from 0 and rows start at 1. This path sends no levelChanged notice.
  const int row = input + 1;
  if (on) {
    if (m_Level[input] == 0) m_Level[input] = kDefaultOnLevel;
    Show(row, m_Level[input]);
  } else {
    // A row still on keeps its level to come back to.
    if (m_on[input]) m_Level[input] = m_shown[input];
    Show(row, 0);
  }
}

void MixColumnLogic::ReloadLevels() {
  std::array<int, matrixtable::kRows> levels{};
  // With no channel object the levels stay 0, so every row shows 0 with its switch off.
  if (m_pOutData) {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    for (int k = 0; k < matrixtable::kRows; ++k) levels[k] = m_pOutData->GetMixLevel(k);
  }
  for (int k = 0; k < matrixtable::kRows; ++k) {
    // Loading never asks: an out-of-range byte shows as 100, and the tree
    // keeps it until the row is edited.
    const int v = ClampLevel(levels[k]);
    // ShowLevel and ShowSwitch are called directly instead of Show, so nothing is written back to
    // the tree.
    m_shown[k] = m_Level[k] = v;
    m_on[k] = v != 0;
    m_controls.ShowLevel(k + 1, v);
    m_controls.ShowSwitch(k + 1, m_on[k]);
  }
}

void MixColumnLogic::ApplySpeakerTypeLevels(unsigned type) {
  uint8_t defaults[speaker::kMixInputs] = {};
  // An unknown type leaves every row as it was. A default of 0 also remembers 0, so that row's
  // switch-on gives 100.
  if (!SpeakerTypeMixLevels(type, defaults)) return;
  for (int k = 0; k < matrixtable::kRows; ++k) {
    m_Level[k] = defaults[k];
    Show(k + 1, m_Level[k]);
  }
}

int MixColumnLogic::Level(int row) const { return IsRow(row) ? m_shown[row - 1] : 0; }
int MixColumnLogic::RememberedLevel(int row) const { return IsRow(row) ? m_Level[row - 1] : 0; }
bool MixColumnLogic::SwitchOn(int row) const { return IsRow(row) && m_on[row - 1]; }

// Row is not checked here; every caller has already kept it within 1..16.
void MixColumnLogic::Show(int row, int level) {
  const int k = row - 1;
  const int v = ClampLevel(level);
  m_shown[k] = v;
  m_on[k] = v != 0;
  m_controls.ShowLevel(row, v);
  m_controls.ShowSwitch(row, m_on[k]);
  // The tree is written on every Show, even when the level has not changed.
  SetModel(row, v);
}

void MixColumnLogic::SetModel(int row, int level) {
  if (m_pOutData) m_pOutData->SetMixLevel(row - 1, level);
}

// The level sent is the clamped shown value, together with the bound output.
void MixColumnLogic::Notify(int row) { m_notices.LevelChanged(m_nOutput, row, m_shown[row - 1]); }
