// The owner of the system dialogs nothing in the program opens yet: the
// network, noise gate and limiter dialog (IAdvSetingOwner) and the preset
// and mode panel (IPresetPanelOwner). Sends, the preset read and the link
// toggle go to the link controller, the display option to the settings
// store, the graph's redraw to the main form, the fixed-password login to
// the prompts; the language switch is the view's, handed over as a call.
//
// UI thread only; called with neither ModelMutex() nor DeviceLock() held.
#pragma once

#include <functional>

#include "pages/input/system/core/AdvSetingOwner.h"
#include "pages/input/system/core/PresetPanelOwner.h"

class RegistrySettings;
class ViewContext;
struct FormPages;

class SystemDialogsOwner : public IAdvSetingOwner, public IPresetPanelOwner {
 public:
  SystemDialogsOwner(ViewContext& context, const FormPages& pages, RegistrySettings& settings,
                     std::function<void()> applyLanguage)
      : m_context(context), m_pages(pages), m_settings(settings), m_applyLanguage(std::move(applyLanguage)) {}

  // --- IAdvSetingOwner ----------------------------------------------------------
  void SendCommand(int command, int index) override;
  void SetBlock5Pending(int on) override;
  // Also the panel's.
  bool IsConnected() override;
  void WriteLineSetting() override;

  // --- IPresetPanelOwner --------------------------------------------------------
  void ReadPresetFromDevice(int preset, int withProgress) override;
  bool ToggleLink() override;
  bool IsProgressShown() override;
  void ApplyLanguage() override;
  int RunFixedPassword() override;

 private:
  ViewContext& m_context;
  const FormPages& m_pages;
  RegistrySettings& m_settings;
  std::function<void()> m_applyLanguage;
};
