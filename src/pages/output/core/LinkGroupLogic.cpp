/*
 * Handles link-button clicks and the link menu's leave and dissolve commands. It keeps four things
 * in step: the g_LinkGroup values, the LinkTables bookkeeping (active, count, mask, pending,
 * OutputEdited), the strips' highlights and the link buttons. A value v from 1 to 12 also names
 * group index v-1 in LinkTables. Menu bit masks and spare values from 4096 up link outputs only by
 * being equal. OnLinkButton picks one of leave, rejoin, join or start, then writes the output's
 * link byte into the working preset and sets its button.
 */
#include "pages/output/core/LinkGroupLogic.h"

#include <mutex>

#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/LinkTables.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"

namespace {

using speaker::kOutputs;
constexpr int kMaskOutputs = 8;  // the menu's masks cover outputs 0..7

using device::IsOutput;
// A group index 0..11 from a value, or -1 when the value names none.
int GroupIndex(int value) { return value - 1 >= 0 && value - 1 < kOutputs ? value - 1 : -1; }

// Returns the first group index whose active flag is 0. When all twelve are active it falls back
// to index 0, so StartGroup then adds to group 0's count and mask.
int FreeGroup() {
  for (int b = 0; b < kOutputs; ++b)
    if (LinkTables.active[b] == 0) return b;
  return 0;
}

}  // namespace

// Tests each candidate from kFirstSpareValue up against every output. At most kOutputs values are
// held, so the loop ends within kOutputs+1 tries. For example, if outputs hold 4096 and 4097, it
// returns 4098.
int LinkGroupLogic::SpareValue() {
  for (int v = kFirstSpareValue;; ++v) {
    bool held = false;
    for (int i = 0; i < kOutputs && !held; ++i) held = g_LinkGroup[i] == v;
    if (!held) return v;
  }
}

// The spare is chosen once, on the first holder found, and before any holder changes. All moved
// holders therefore share one value and stay linked to each other, but not to the group being
// formed.
void LinkGroupLogic::Evict(int value, const std::function<bool(int)>& inGroup) {
  int spare = -1;
  for (int i = 0; i < kOutputs; ++i) {
    if (g_LinkGroup[i] != value || inGroup(i)) continue;
    if (spare < 0) spare = SpareValue();
    g_LinkGroup[i] = spare;
  }
}

// Stores only the low 8 bits of the output's link value at the link-group offset of its preset
// block, then flags that output's limiter data dirty.
void LinkGroupLogic::WriteLinkByte(int output) {
  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  g_WorkingPreset[image::kOutputOffset + image::kOutputSize * output + image::kOutLinkGroup] =
      static_cast<uint8_t>(g_LinkGroup[output] & 0xFF);
  if (CKTV_OutData* out = m_pData ? m_pData->GetOutData(output) : nullptr) out->SetLimiterDirty(1);
}

// Value 0 is about to mean "this output, unlinked". So every other output still holding 0 moves to
// a spare first. The group's count is then lowered. At zero the group turns inactive, and the
// count is held at 0 rather than going negative.
void LinkGroupLogic::Leave(int output) {
  const int b = GroupIndex(g_LinkGroup[output]);
  Evict(0, [output](int i) { return i == output; });
  g_LinkGroup[output] = 0;
  if (b < 0) return;
  if (--LinkTables.count[b] <= 0) {
    LinkTables.count[b] = 0;
    LinkTables.active[b] = 0;
  }
}

// A non-current leaver just loses its highlight. A current leaver keeps its own highlight, and
// every other strip's highlight is cleared because those strips no longer follow it.
void LinkGroupLogic::UnhighlightLeaver(int output) {
  if (output != g_CurOutput) {
    m_owner.SetHighlight(output, false);
    return;
  }
  for (int i = 0; i < kOutputs; ++i)
    if (i != output) m_owner.SetHighlight(i, false);
}

// When group b has no members left, every output recorded in its mask loses its pending flag and
// the mask is emptied. A later single click then cannot rejoin a group that is gone. A negative b
// is ignored.
void LinkGroupLogic::ForgetIfInactive(int b) {
  if (b < 0 || LinkTables.active[b]) return;
  for (int i = 0; i < kOutputs; ++i)
    if (LinkTables.mask[b] & (1 << i)) LinkTables.pending[i].flag = 0;
  LinkTables.mask[b] = 0;
}

void LinkGroupLogic::StartGroup(int output, bool makeCurrent) {
  // A pending flag of 1 means the output left p.group and may rejoin it. Starting a new group
  // drops the output from that old mask first.
  const LinkTablesState::Pending p = LinkTables.pending[output];
  if (p.flag == 1 && p.group >= 0 && p.group < kOutputs) LinkTables.mask[p.group] &= ~(1 << output);
  const int b = FreeGroup();
  // Value b+1 names group b. For example, free index 3 gives value 4, and any other holder of 4
  // moves to a spare before this output takes it.
  Evict(b + 1, [output](int i) { return i == output; });
  g_LinkGroup[output] = b + 1;
  if (makeCurrent) {
    for (int i = 0; i < kOutputs; ++i) m_owner.SetHighlight(i, i == output);
    m_owner.MakeCurrent(output);
  }
  // These two globals let a later single click on a non-current output join this new group through
  // the last-source branch of OnLinkButton.
  g_LinkStarted = 1;
  g_LinkLastSource = output;
  LinkTables.active[b] = 1;
  ++LinkTables.count[b];
  LinkTables.mask[b] |= 1 << output;
  // Records membership in group b with no pending rejoin.
  LinkTables.pending[output] = {0, b};
}

// The source's linked outputs are muted while its channel is copied onto the joining output, then
// unmuted. After that, the strips sharing the joiner's new value are synced.
void LinkGroupLogic::JoinCopy(int source, int output) {
  m_owner.MuteLinkedForCopy(source, 1);
  m_owner.CopyOutputChannel(source, output);
  m_owner.MuteLinkedForCopy(source, 0);
  m_owner.SyncLinkedStrips(source, g_LinkGroup[output]);
  g_LinkActive = 1;
  m_owner.RedrawGraph();
}

void LinkGroupLogic::Join(int output, int value, int source) {
  // The value is written before the copy so that SyncLinkedStrips already sees the output in the
  // group. Join does no eviction and does not set the active flag.
  g_LinkGroup[output] = value;
  JoinCopy(source, output);
  const int b = GroupIndex(value);
  if (b < 0) return;
  ++LinkTables.count[b];
  LinkTables.mask[b] |= 1 << output;
  LinkTables.pending[output] = {0, b};
}

void LinkGroupLogic::OnLinkButton(int output, int event, bool linked) {
  if (!IsOutput(output)) return;
  const int cur = g_CurOutput;
  // A right click on a linked output leaves for good: the mask bit and pending flag are both
  // cleared, so no later rejoin can happen.
  if (event == kRightClick) {
    if (!linked) return;
    const int b = GroupIndex(g_LinkGroup[output]);
    Leave(output);
    UnhighlightLeaver(output);
    if (b >= 0) LinkTables.mask[b] &= ~(1 << output);
    LinkTables.pending[output].flag = 0;
    LinkTables.OutputEdited[output] = 0;
    g_LinkStarted = 0;
    ForgetIfInactive(b);
    WriteLinkByte(output);
    m_owner.SetLinkButton(output, false, 0);
    return;
  }
  if (event != kSingleClick && event != kDoubleClick) return;
  // The button's new state. A single click on an unlinked output links it and on a linked one
  // unlinks it. A double click always ends linked (see the last branch).
  bool checked = !linked;
  if (!linked) {
    const LinkTablesState::Pending p = LinkTables.pending[output];
    int rejoinSource = -1;
    // A rejoin applies to a single click on an output that left by single click and has not been
    // edited since. The copy source is the first other output still in the old mask that is not
    // itself pending. For example, outputs 1 and 3 share value 3. Output 3 leaves, then a click
    // finds output 1 and output 3 joins value 3 again.
    if (event == kSingleClick && p.flag == 1 && LinkTables.OutputEdited[output] == 0 && p.group >= 0 &&
        p.group < kOutputs)
      for (int i = 0; i < kOutputs && rejoinSource < 0; ++i)
        if (i != output && (LinkTables.mask[p.group] & (1 << i)) && LinkTables.pending[i].flag == 0) rejoinSource = i;
    // Precedence: a double click starts a group; otherwise rejoin; otherwise join the current
    // output's active group; otherwise join the last started group; otherwise start a group
    // without making it current.
    if (event == kDoubleClick) {
      StartGroup(output, true);
    } else if (rejoinSource >= 0) {
      Join(output, p.group + 1, rejoinSource);
      // If any member of the rejoined group is highlighted, the whole group becomes highlighted.
      bool any = false;
      for (int i = 0; i < kOutputs; ++i) any = any || (g_LinkGroup[i] == g_LinkGroup[output] && m_owner.IsHighlighted(i));
      if (any)
        for (int i = 0; i < kOutputs; ++i)
          if (g_LinkGroup[i] == g_LinkGroup[output]) m_owner.SetHighlight(i, true);
    } else if (IsOutput(cur) && cur != output && GroupIndex(g_LinkGroup[cur]) >= 0 &&
               LinkTables.active[GroupIndex(g_LinkGroup[cur])]) {
      Join(output, g_LinkGroup[cur], cur);
    } else if (output != cur && IsOutput(g_LinkLastSource) && g_LinkStarted == 1 &&
               GroupIndex(g_LinkGroup[g_LinkLastSource]) >= 0) {
      Join(output, g_LinkGroup[g_LinkLastSource], g_LinkLastSource);
    } else {
      StartGroup(output, false);
    }
  } else if (event == kSingleClick) {
    // A single click on a linked output leaves but keeps its mask bit and sets pending to 1. The
    // next single click can then rejoin, unless the output gets edited in between.
    const int b = GroupIndex(g_LinkGroup[output]);
    Leave(output);
    UnhighlightLeaver(output);
    LinkTables.pending[output].flag = 1;
    LinkTables.OutputEdited[output] = 0;
    g_LinkStarted = 0;
    ForgetIfInactive(b);
    // Once no group is active, every output's pending flag is cleared.
    bool anyActive = false;
    for (int a : LinkTables.active) anyActive = anyActive || a;
    if (!anyActive)
      for (auto& pend : LinkTables.pending) pend.flag = 0;
  } else {
    // Double click on a linked output: leave, then start anew; it stays linked.
    const int b = GroupIndex(g_LinkGroup[output]);
    Leave(output);
    if (b >= 0) LinkTables.mask[b] &= ~(1 << output);
    LinkTables.pending[output].flag = 0;
    LinkTables.OutputEdited[output] = 0;
    StartGroup(output, true);
    checked = true;
  }
  // Every click that reaches here writes the link byte. The button shows the link value only while
  // checked.
  WriteLinkByte(output);
  m_owner.SetLinkButton(output, checked, checked ? g_LinkGroup[output].load() : 0);
}

// Menu groups use bit masks as values. The leaver takes its own bit and the rest take the mask
// without it. For example, output 2 with mask 0b1101 gets 4, while outputs 0 and 3 get 9.
void LinkGroupLogic::OnLeaveLinkGroup(int output, int mask) {
  if (output < 0 || output >= kMaskOutputs) return;
  const int own = 1 << output;
  const int rest = mask & ~own;
  // Both evictions run before any output takes its new value. This stops an outsider already
  // holding 4 or 9 from ending up linked.
  Evict(own, [output](int i) { return i == output; });
  if (rest) Evict(rest, [rest](int i) { return i < kMaskOutputs && (rest & (1 << i)); });
  for (int i = 0; i < kMaskOutputs; ++i) {
    if (!(mask & (1 << i))) continue;
    const int value = i == output ? own : rest;
    m_owner.SetStripMask(i, value);
    g_LinkGroup[i] = value;
    m_owner.SyncLinkedStrips(i, value);
  }
  // Uses the same highlight rule as UnhighlightLeaver, limited to the outputs in the mask.
  if (output == g_CurOutput) {
    for (int i = 0; i < kMaskOutputs; ++i)
      if (i != output && (mask & (1 << i))) m_owner.SetHighlight(i, false);
  } else {
    m_owner.SetHighlight(output, false);
  }
}

// Every output in the mask gets its own bit as its value, so each ends up alone. For example, mask
// 0b0110 gives output 1 value 2 and output 2 value 4. Highlights clear on every output in the mask
// except the current one.
void LinkGroupLogic::OnDissolveLinkGroup(int output, int mask) {
  if (output < 0 || output >= kMaskOutputs) return;
  for (int i = 0; i < kMaskOutputs; ++i) {
    if (!(mask & (1 << i))) continue;
    Evict(1 << i, [i](int k) { return k == i; });
    m_owner.SetStripMask(i, 1 << i);
    g_LinkGroup[i] = 1 << i;
    m_owner.SyncLinkedStrips(i, 1 << i);
  }
  for (int i = 0; i < kMaskOutputs; ++i)
    if ((mask & (1 << i)) && i != g_CurOutput) m_owner.SetHighlight(i, false);
}
