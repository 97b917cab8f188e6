/*
 * Bridges LinkGroupLogic to the strips and the output page. The logic's display requests land on
 * strips looked up in FormPages, and the strips' link events feed back into the logic. The new and
 * join menu items open the joint-debug dialog modally, with this object as its owner. Each strip
 * lookup is null-checked, so a call for a strip that Strip does not return does nothing.
 */
#include "app/LinkGroupsOwner.h"

#include "app/FormPages.h"
#include "controls/fields/FStatic.h"
#include "link/LinkSink.h"
#include "logic/ChannelCopy.h"
#include "logic/Prompts.h"
#include "logic/StripRelays.h"
#include "logic/ViewContext.h"
#include "model/ProcessState.h"
#include "pages/output/JoDeSet_Dlg.h"
#include "pages/output/OutRoute_Dlg.h"
#include "pages/output/OutputDlg.h"

LinkGroupsOwner::LinkGroupsOwner(ViewContext& context, const FormPages& pages, StripRelays& relays,
                                 ChannelCopy& copies)
    : m_context(context), m_pages(pages), m_relays(relays), m_copies(copies) {
  // The group logic is given the shared data tree here, in the constructor, so it already has the
  // tree before this owner is handed to any strip.
  m_linkGroups.AttachData(&m_context.Tree());
}

// --- ILinkGroupOwner ---------------------------------------------------------------

void LinkGroupsOwner::SetLinkButton(int output, bool checked, int number) {
  if (COutRoute_Dlg* strip = m_pages.Strip(output)) strip->ShowLinkGroup(checked, number);
}

void LinkGroupsOwner::SetHighlight(int output, bool on) { m_context.Form().SetStripSelected(output, on); }

bool LinkGroupsOwner::IsHighlighted(int output) const {
  const COutRoute_Dlg* strip = m_pages.Strip(output);
  return strip && strip->IsSelected();
}

// g_CurOutput changes only when the strip exists. The output page then shows that channel and the
// form repaints, in that order.
void LinkGroupsOwner::MakeCurrent(int output) {
  if (!m_pages.Strip(output)) return;
  g_CurOutput = output;
  if (m_pages.outputPage) m_pages.outputPage->ShowChannel();
  m_context.Form().Repaint();
}

void LinkGroupsOwner::MuteLinkedForCopy(int source, int on) {
  if (m_pages.outputPage) m_pages.outputPage->Logic().MuteLinkedForCopy(source, on);
}

void LinkGroupsOwner::CopyOutputChannel(int from, int to) { m_copies.CopyOutputChannel(from, to); }
void LinkGroupsOwner::SyncLinkedStrips(int source, int mask) { m_relays.SyncLinkedStrips(source, mask); }

void LinkGroupsOwner::RedrawGraph() {
  // Either the page or its graph may be absent, and a missing one skips the redraw.
  if (m_pages.outputPage && m_pages.outputPage->Graph()) m_pages.outputPage->Graph()->Redraw(-1);
}

void LinkGroupsOwner::SetStripMask(int output, int mask) {
  if (COutRoute_Dlg* strip = m_pages.Strip(output)) strip->SetLinkMask(mask);
}

// --- IStripLinkOwner -----------------------------------------------------------------

void LinkGroupsOwner::OnStripLinkEvent(int output, int event, bool linked) {
  m_linkGroups.OnLinkButton(output, event, linked);
}

// param and mask are ignored. Passing false here and true in the join handler selects the dialog's
// two modes, and exec blocks until the dialog closes.
void LinkGroupsOwner::OnStripNewLinkGroup(int output, int, int) {
  if (!m_pages.Strip(output)) return;
  CJoDeSet_Dlg dlg(*this, false, output, m_pages.Strip(output));
  dlg.exec();
}

void LinkGroupsOwner::OnStripJoinLinkGroup(int output, int) {
  if (!m_pages.Strip(output)) return;
  CJoDeSet_Dlg dlg(*this, true, output, m_pages.Strip(output));
  dlg.exec();
}

void LinkGroupsOwner::OnStripLeaveLinkGroup(int output, int mask) { m_linkGroups.OnLeaveLinkGroup(output, mask); }

void LinkGroupsOwner::OnStripDissolveLinkGroup(int output, int mask) {
  m_linkGroups.OnDissolveLinkGroup(output, mask);
}

// --- IJointDebugOwner ----------------------------------------------------------------

int LinkGroupsOwner::StripMask(int output) const {
  const COutRoute_Dlg* strip = m_pages.Strip(output);
  // A strip that is not built reports a mask of 0.
  return strip ? strip->LinkMask() : 0;
}

void LinkGroupsOwner::PostViewMessage(unsigned message, intptr_t wParam, intptr_t lParam) {
  // wParam is cast to uintptr_t, the type the sink takes; lParam passes through unchanged.
  m_context.Sink().PostViewMessage(message, static_cast<uintptr_t>(wParam), lParam, {});
}

int LinkGroupsOwner::AskYesNo(const std::string& text) {
  // Shows a yes/no box with 0 as the third argument and returns its result as is.
  return m_context.Prompts().MessageBox(text, prompt::kTypeYesNo, 0);
}
