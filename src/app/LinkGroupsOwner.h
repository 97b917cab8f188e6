// The owner of the output strips' link groups: runs LinkGroupLogic for the
// strips' link buttons and link menu (IStripLinkOwner), shows what it
// decides on the strips and the output page (ILinkGroupOwner) and serves
// the joint-debug editor it opens (IJointDebugOwner). The masks live in the
// strips; channel copies go to the view's ChannelCopy and StripRelays; the
// editor's apply message goes to the view's table through the context's
// sink and its question through the prompts. The view makes one and hands
// it to each strip as its link owner.
//
// UI thread only; never called with a lock held (the editor is modal).
#pragma once

#include <cstdint>
#include <string>

#include "pages/output/core/JointDebugLogic.h"
#include "pages/output/core/LinkGroupLogic.h"
#include "pages/output/core/StripLinkOwner.h"

class ChannelCopy;
class StripRelays;
class ViewContext;
struct FormPages;

class LinkGroupsOwner : public ILinkGroupOwner, public IStripLinkOwner, public IJointDebugOwner {
 public:
  LinkGroupsOwner(ViewContext& context, const FormPages& pages, StripRelays& relays, ChannelCopy& copies);

  // --- ILinkGroupOwner ----------------------------------------------------------
  void SetLinkButton(int output, bool checked, int number) override;
  void SetHighlight(int output, bool on) override;
  bool IsHighlighted(int output) const override;
  void MakeCurrent(int output) override;
  void MuteLinkedForCopy(int source, int on) override;
  void CopyOutputChannel(int from, int to) override;
  void SyncLinkedStrips(int source, int mask) override;
  void RedrawGraph() override;
  // Also the joint editor's.
  void SetStripMask(int output, int mask) override;

  // --- IStripLinkOwner ----------------------------------------------------------
  void OnStripLinkEvent(int output, int event, bool linked) override;
  void OnStripNewLinkGroup(int output, int param, int mask) override;
  void OnStripJoinLinkGroup(int output, int param) override;
  void OnStripLeaveLinkGroup(int output, int mask) override;
  void OnStripDissolveLinkGroup(int output, int mask) override;

  // --- IJointDebugOwner ---------------------------------------------------------
  int StripMask(int output) const override;
  void PostViewMessage(unsigned message, intptr_t wParam, intptr_t lParam) override;
  int AskYesNo(const std::string& text) override;

 private:
  ViewContext& m_context;
  const FormPages& m_pages;
  StripRelays& m_relays;
  ChannelCopy& m_copies;
  LinkGroupLogic m_linkGroups{*this};
};
