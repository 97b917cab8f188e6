// The machine-preset dialog's device services over the link: what the view
// hands the dialog when it runs it. The link's services take DeviceLock()
// themselves; showing the working name on the form is the view's, passed in.
//
// UI thread only.
#pragma once

#include <functional>
#include <utility>

#include "link/LinkController.h"
#include "presets/machine/core/PresetDevice.h"

class CLinkPresetDevice : public IPresetDevice {
 public:
  CLinkPresetDevice(CLinkController& link, std::function<void()> showPresetName)
      : m_link(link), m_showPresetName(std::move(showPresetName)) {}
  void ReadPresetFromDevice(int slot) override { m_link.ReadPresetFromDevice(slot, 1); }
  void SendPreset(int slot) override { m_link.SendPreset(slot, 1); }
  void SendCommand(int command, int index) override { m_link.SendCommand(command, index); }
  void SendDeletePreset(int slot) override { m_link.SendDeletePreset(slot); }
  void ShowPresetName() override {
    if (m_showPresetName) m_showPresetName();
  }

 private:
  CLinkController& m_link;
  std::function<void()> m_showPresetName;
};
