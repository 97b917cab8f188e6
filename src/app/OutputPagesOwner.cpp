/*
 * Implements the output-page, speaker-map and delay-page owner interfaces mostly by forwarding.
 * Link sends go to the context's link controller, copies and stereo pairs go to ChannelCopy, and
 * strip-wide changes go to StripRelays. Map files go to PcFileCommands and form work goes to the
 * main form. The few methods that touch strips directly look each one up in FormPages and skip any
 * strip that is not built.
 */
#include "app/OutputPagesOwner.h"

#include "app/FormPages.h"
#include "controls/widgets/BitButton.h"
#include "link/LinkController.h"
#include "link/LinkSink.h"
#include "logic/ChannelCopy.h"
#include "logic/PcFileCommands.h"
#include "logic/StripRelays.h"
#include "logic/ViewContext.h"
#include "model/KTV_Data.h"
#include "pages/output/OutRoute_Dlg.h"

namespace {

// The strip's speaker-type button, which the map lock disables.
constexpr int kStripSpeakerTypeButton = 2847;

}  // namespace

// --- IOutputPageOwner -----------------------------------------------------------------

void OutputPagesOwner::SendOutputOff(int output) { m_context.Link().SendOutputOff(output); }
void OutputPagesOwner::SendOutputChannelMutedNoLock(int output) { m_context.Link().SendOutputChannelMutedNoLock(output); }
void OutputPagesOwner::SendOutputChannelMuted(int output) { m_context.Link().SendOutputChannelMuted(output); }

void OutputPagesOwner::SendOutputEqDefaults() {
  // The page's EQ bands are reloaded only after the defaults are handled; swapping the two calls
  // would load the bands before the reset.
  m_copies.SendOutputEqDefaults();
  m_context.Form().OutputPageLoadEqBands();
}

// The wParam argument is ignored; only the unit reaches StripRelays.
void OutputPagesOwner::SetStripsDelayUnit(intptr_t, int unit) { m_relays.SetStripsDelayUnit(unit); }
void OutputPagesOwner::SetBlock5Pending(int on) { m_context.Link().SetBlock5Pending(on); }
void OutputPagesOwner::StartBusyTimer() { m_context.Form().StartBusyTimer(); }
void OutputPagesOwner::CopyOutputChannelGuarded(int from, int to) { m_copies.CopyOutputChannelGuarded(from, to); }
void OutputPagesOwner::CopyOutputChannel(int from, int to) { m_copies.CopyOutputChannel(from, to); }
// Ownership of the frame moves into the link channel's queue.
void OutputPagesOwner::Enqueue(std::unique_ptr<CSendData> frame) { m_context.Link().Channel().Enqueue(std::move(frame)); }
void OutputPagesOwner::SyncLinkedStrips(int source, int mask) { m_relays.SyncLinkedStrips(source, mask); }

void OutputPagesOwner::PostViewMessage(unsigned message, intptr_t wParam, intptr_t lParam) {
  m_context.Sink().PostViewMessage(message, static_cast<uintptr_t>(wParam), lParam, {});
}

// --- IOutputMapOwner ---------------------------------------------------------------

void OutputPagesOwner::SendOutputMap(int output, int all) { m_context.Link().SendOutputMap(output, all); }

void OutputPagesOwner::SetMixColumnDefaults(int output, int type) { m_relays.SetMixColumnDefaults(output, type); }

void OutputPagesOwner::ResetChannelLinks() { m_context.Form().ResetChannelLinks(); }

// ApplyStereoPairs, LoadOutputMap and SaveOutputMap return their helpers' results unchanged to the
// caller.
int OutputPagesOwner::ApplyStereoPairs(int direction) { return m_copies.ApplyStereoPairs(direction); }

void OutputPagesOwner::RefreshStrips() { m_context.Form().RefreshStrips(); }

int OutputPagesOwner::LoadOutputMap() { return m_files.LoadOutputMap(); }

int OutputPagesOwner::SaveOutputMap() { return m_files.SaveOutputMap(); }

// Rebinds the strip to the tree's current out-data for this output, then refreshes its
// speaker-type label from that data.
void OutputPagesOwner::ResetStrip(int output) {
  COutRoute_Dlg* strip = m_pages.Strip(output);
  if (!strip) return;
  strip->SetOutData(m_context.Tree().GetOutData(output));
  strip->UpdateSpeakerTypeLabel();
}

void OutputPagesOwner::SetStripSelected(int output, bool selected) { m_context.Form().SetStripSelected(output, selected); }

void OutputPagesOwner::SetStripTypeButtonsEnabled(bool on) {
  // Null entries in the strip list are skipped. Button(kStripSpeakerTypeButton) is used directly,
  // so each built strip is expected to have that button.
  for (COutRoute_Dlg* strip : m_pages.strips)
    if (strip) strip->Button(kStripSpeakerTypeButton)->setEnabled(on);
}

// --- IDelayPageOwner ------------------------------------------------------------------

void OutputPagesOwner::ShowStripDelay(int output, int code) {
  // The delay code reaches the strip unchanged, and a missing strip ignores it.
  if (COutRoute_Dlg* strip = m_pages.Strip(output)) strip->SetDelay(code);
}
