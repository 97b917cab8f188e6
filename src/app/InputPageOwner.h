// The owner of the input page: its system-command and input-block sends
// go to the link controller, its equaliser reset to the view's ChannelCopy,
// the re-show of the two source selectors to the main form, and its notice
// to the levels-and-delays page is queued for that page. The view makes one
// and hands it to the input page.
//
// UI thread only; the page holds no lock across these calls.
#pragma once

#include "pages/input/inputpage/core/InputPageOwner.h"

class ChannelCopy;
class ViewContext;

class InputPageOwner : public IInputPageOwner {
 public:
  InputPageOwner(ViewContext& context, ChannelCopy& copies) : m_context(context), m_copies(copies) {}

  void SendCommand(int command, int index) override;
  void SendInputChannel(int input) override;
  void SendInputEqDefaults(int input) override;
  void ShowSourceSelectors(int source) override;
  void NotifyPeer(int greyOut, int source) override;

 private:
  ViewContext& m_context;
  ChannelCopy& m_copies;
};
