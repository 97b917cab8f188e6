// The settings dialogs' view services over the link: what the view hands
// the dialogs when it runs them. Both services take DeviceLock() themselves
// and do nothing that would reach the device without a connection.
//
// UI thread only.
#pragma once

#include "link/LinkController.h"
#include "pages/input/settings/core/SettingsOwner.h"

class CLinkSettingsOwner : public ISettingsOwner {
 public:
  explicit CLinkSettingsOwner(CLinkController& link) : m_link(link) {}
  void SendCommand(int command, int index) override { m_link.SendCommand(command, index); }
  void SetBlock5Pending(int on) override { m_link.SetBlock5Pending(on); }

 private:
  CLinkController& m_link;
};
