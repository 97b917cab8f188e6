/*
 * Carries out the delay page's rules against the model and the view. Each edit goes through
 * ChangeDelay, which clamps the code, writes it under the model lock, shows it, and moves the
 * output's link-group members by the same difference. The select marks are rebuilt by OnSelect,
 * OnGroupButton and Refresh, each of which ends by marking the current output's group. The focus
 * ring maps strip fields to numeric places.
 */
#include "pages/output/core/DelayPageLogic.h"

#include <algorithm>
#include <mutex>

#include "logic/Prompts.h"
#include "link/WindowMessages.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"

using namespace delaypage;

namespace {
using device::IsOutput;
// Group 0 means "no group", so two ungrouped outputs never count as linked.
bool SameGroup(int a, int b) { return g_DelayLinkGroup[a] != 0 && g_DelayLinkGroup[a] == g_DelayLinkGroup[b]; }
// The order of this list is the order of the rows in the focus ring: ms, then cm, then inch.
constexpr int kFields[3] = {kMsField, kCmField, kInchField};
}  // namespace

DelayPageLogic::DelayPageLogic(IPrompts& prompts, IDelayPageView& view, std::function<std::string()> clearText)
    : m_prompts(prompts), m_view(view), m_clearText(std::move(clearText)) {}

// Returns 0 when no data is attached, the output is out of range, or it has no out data. Callers
// cannot tell those cases from a stored delay of 0.
int DelayPageLogic::Delay(int output) const {
  CKTV_OutData* out = m_pData && IsOutput(output) ? m_pData->GetOutData(output) : nullptr;
  return out ? out->GetDelay() : 0;
}

// The lock covers only this one write. SetDelayCode does not check the output range itself; both
// callers do.
void DelayPageLogic::SetDelayCode(int output, int code) {
  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  if (CKTV_OutData* out = m_pData ? m_pData->GetOutData(output) : nullptr) out->SetDelay(code);
}

// The delta is taken after clamping. Example: stored 10, new 12 gives +2, so a member at 5 moves
// to 7. An unchanged code returns before anything is written or shown.
bool DelayPageLogic::ChangeDelay(int output, int code, bool fromSlider) {
  if (!IsOutput(output) || !m_pData || !m_pData->GetOutData(output)) return false;
  code = std::clamp(code, 0, kMaxCode);
  const int current = Delay(output);
  if (code == current) return false;
  SetDelayCode(output, code);
  m_view.ShowDelay(output, code, !fromSlider);
  ApplyDelayToGroup(output, code - current);
  return true;
}

// Each member's new code is its own current code plus the delta, then clamped. The source output's
// main-view strip is updated first, then each member in both the page and the main view.
void DelayPageLogic::ApplyDelayToGroup(int output, int delta) {
  if (m_pOwner) m_pOwner->ShowStripDelay(output, Delay(output));
  for (int i = 0; i < kOutputs; ++i) {
    if (i == output || !SameGroup(i, output)) continue;
    const int m = std::clamp(Delay(i) + delta, 0, kMaxCode);
    SetDelayCode(i, m);
    m_view.ShowDelay(i, m, true);
    if (m_pOwner) m_pOwner->ShowStripDelay(i, m);
  }
}

// Only turns marks on; callers clear the marks first. An argument of -1 means the current output.
void DelayPageLogic::MarkGroupMembers(int output) {
  const int o = output < 0 ? g_CurOutput.load() : output;
  if (!IsOutput(o)) return;
  for (int i = 0; i < kOutputs; ++i)
    if (i != o && SameGroup(i, o)) m_view.SetSelected(i, true);
}

// Posts the select to the main view first, then leaves only this output's label marked, then adds
// its group members.
void DelayPageLogic::OnSelect(int output) {
  if (!IsOutput(output)) return;
  if (m_pOwner) m_pOwner->PostViewMessage(UM_STRIP_SELECT, output, 0);
  for (int i = 0; i < kOutputs; ++i) m_view.SetSelected(i, i == output);
  MarkGroupMembers(output);
}

// A button showing checked means clicking it leaves the group (0); an unchecked one joins group g.
// If this is the current output, members of other groups lose their marks. Otherwise the output
// loses its own mark unless it now shares the current output's group.
void DelayPageLogic::OnGroupButton(int output, int group, bool checked) {
  if (!IsOutput(output) || group < 1 || group > kGroups) return;
  g_DelayLinkGroup[output] = checked ? 0 : group;
  m_view.ShowGroup(output, g_DelayLinkGroup[output]);
  const int cur = g_CurOutput;
  if (output == cur) {
    for (int i = 0; i < kOutputs; ++i)
      if (g_DelayLinkGroup[i] != 0 && g_DelayLinkGroup[i] != g_DelayLinkGroup[cur] && i != cur)
        m_view.SetSelected(i, false);
  } else if (!IsOutput(cur) || g_DelayLinkGroup[output] != g_DelayLinkGroup[cur]) {
    m_view.SetSelected(output, false);
  }
  MarkGroupMembers(-1);
}

// The question is asked before anything changes; any answer other than Yes leaves every group
// intact. With no text callback the question text is empty.
bool DelayPageLogic::ClearLinks() {
  const std::string text = m_clearText ? m_clearText() : std::string();
  if (m_prompts.MessageBox(text, prompt::kTypeYesNo, g_Chinese ? -2 : -3) != prompt::kYes) return false;
  ResetDelayLinkGroups();
  RefreshAll();
  return true;
}

// Each Refresh sets only this output's mark from g_CurOutput, which clears group members' marks.
// The last output's Refresh therefore marks the current group again.
void DelayPageLogic::Refresh(int output) {
  if (!IsOutput(output)) return;
  m_view.ShowDelay(output, Delay(output), true);
  m_view.ShowGroup(output, g_DelayLinkGroup[output]);
  m_view.SetSelected(output, output == g_CurOutput);
  if (output == kOutputs - 1) MarkGroupMembers(-1);
}

void DelayPageLogic::RefreshAll() {
  for (int i = 0; i < kOutputs; ++i) Refresh(i);
}

// Place example: output 2, cm field → 2 × 10000 + 2886 = 22886. The ring holds 3 × 12 = 36 places.
std::vector<int> DelayPageLogic::FocusOrder() {
  std::vector<int> order;
  for (int field : kFields)
    for (int output = 0; output < kOutputs; ++output) order.push_back(PlaceOf(output, field));
  return order;
}
