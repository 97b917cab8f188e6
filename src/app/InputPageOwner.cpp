/*
 * Forwards the input page's requests: link sends go to the context's link controller, the
 * equaliser reset goes to ChannelCopy, and the peer notice is posted rather than called.
 */
#include "app/InputPageOwner.h"

#include "link/LinkController.h"
#include "logic/ChannelCopy.h"
#include "logic/ViewContext.h"
#include "pages/output/Level_Delay_Dlg.h"

void InputPageOwner::SendCommand(int command, int index) { m_context.Link().SendCommand(command, index); }

void InputPageOwner::SendInputChannel(int input) { m_context.Link().SendInputChannel(input); }

void InputPageOwner::SendInputEqDefaults(int input) { m_copies.SendInputEqDefaults(input); }

// Selects the source with 0 as the second argument before refilling the mixer source list, so the
// refilled list follows the new selection.
void InputPageOwner::ShowSourceSelectors(int source) {
  m_context.Form().SelectInputSource(source, 0);
  m_context.Form().FillMixerSourceList();
}

// Queued, so a levels-and-delays page that is gone meanwhile hears nothing.
void InputPageOwner::NotifyPeer(int greyOut, int source) { PostLevelDelaySourceChanged(greyOut, source); }
