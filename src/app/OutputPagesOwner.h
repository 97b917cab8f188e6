// The owner of the output pages: what the output page, the master panel,
// the 12 strips, the speaker map and the delay page ask of the main view.
// Sends go to the link controller, whole-channel work to the view's
// operations (StripRelays, ChannelCopy, PcFileCommands), form changes to
// the main form (IMainForm) and messages to the view's own table through
// the context's sink, so what a page posts comes back through the view's
// message table. The view makes one and hands it to each page as its owner.
//
// UI thread only; holds no lock across a call.
#pragma once

#include <cstdint>
#include <memory>

#include "pages/output/core/DelayPageLogic.h"
#include "pages/output/core/OutputMapOwner.h"
#include "pages/output/core/OutputPageOwner.h"

class ChannelCopy;
class PcFileCommands;
class StripRelays;
class ViewContext;
struct FormPages;

class OutputPagesOwner : public IOutputPageOwner, public IOutputMapOwner, public IDelayPageOwner {
 public:
  OutputPagesOwner(ViewContext& context, const FormPages& pages, StripRelays& relays, ChannelCopy& copies,
                   PcFileCommands& files)
      : m_context(context), m_pages(pages), m_relays(relays), m_copies(copies), m_files(files) {}

  // --- IOutputPageOwner -------------------------------------------------------
  void SendOutputOff(int output) override;
  void SendOutputChannelMutedNoLock(int output) override;
  void SendOutputChannelMuted(int output) override;
  void SendOutputEqDefaults() override;
  void SetStripsDelayUnit(intptr_t wParam, int unit) override;
  void SetBlock5Pending(int on) override;
  void StartBusyTimer() override;
  void CopyOutputChannelGuarded(int from, int to) override;
  void CopyOutputChannel(int from, int to) override;
  void Enqueue(std::unique_ptr<CSendData> frame) override;
  void SyncLinkedStrips(int source, int mask) override;
  // Also the map's and the delay page's.
  void PostViewMessage(unsigned message, intptr_t wParam, intptr_t lParam) override;

  // --- IOutputMapOwner --------------------------------------------------------
  void SendOutputMap(int output, int all) override;
  void SetMixColumnDefaults(int output, int type) override;
  void ResetChannelLinks() override;
  int ApplyStereoPairs(int direction) override;
  void RefreshStrips() override;
  int LoadOutputMap() override;
  int SaveOutputMap() override;
  void ResetStrip(int output) override;
  void SetStripSelected(int output, bool selected) override;
  void SetStripTypeButtonsEnabled(bool on) override;

  // --- IDelayPageOwner --------------------------------------------------------
  void ShowStripDelay(int output, int code) override;

 private:
  ViewContext& m_context;
  const FormPages& m_pages;
  StripRelays& m_relays;
  ChannelCopy& m_copies;
  PcFileCommands& m_files;
};
