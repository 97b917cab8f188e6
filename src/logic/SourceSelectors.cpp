#include "logic/SourceSelectors.h"

#include <mutex>

#include "logic/FormLanguage.h"
#include "logic/Prompts.h"
#include "logic/ViewContext.h"
#include "logic/ViewOpsTextIds.h"
#include "link/LinkController.h"
#include "link/LinkFlags.h"
#include "link/LinkTextIds.h"
#include "link/Net_Socket.h"
#include "model/MixSourceTable.h"
#include "model/DeviceImage.h"
#include "model/ProcessState.h"

namespace {

using prompt::kPromptCode;

// The WIFI module's own address after its factory default: the address the
// program starts with.
void UseFactoryNetAddress() {
  g_DeviceIp.Set(DeviceAddressText::Initial());
  g_DevicePort = kDefaultDevicePort;
}

}  // namespace

SourceSelectors::SourceSelectors(ViewContext& view, CNet_Socket& net) : m_view(view), m_net(net) {}

void SourceSelectors::OnFactoryReset() {
  if (!m_view.Prompts().ConfirmFactoryReset()) return;
  m_view.Link().SendCommand(device::kCmdFactoryReset, 0);
  if (!m_view.Link().IsConnected()) m_view.Say(textid::kNoConnection, kPromptCode);
}

void SourceSelectors::OnPowerUpSource() { m_view.Prompts().RunDialog(ModalDialog::PowerUpSource); }

void SourceSelectors::OnSelectorChanged(int notifyId, int item) {
  IMainForm& form = m_view.Form();
  if (notifyId == kInputSelector) {
    const int code = formlang::InputCodeOfItem(item);
    if (code < 0) return;
    {
      std::lock_guard<std::recursive_mutex> model(ModelMutex());
      if (code == g_SystemBlock2[0]) return;
    }
    form.StartBusyTimer();
    form.SelectInputSource(code, 1);
  } else if (notifyId == kMixerSelector) {
    const int code = formlang::MixerCodeOfItem(item);
    if (code < 0) return;
    {
      std::lock_guard<std::recursive_mutex> model(ModelMutex());
      if (code == g_SystemBlock8[4]) return;
      g_SystemBlock8[4] = static_cast<uint8_t>(code);
      g_MixerSourceIsInput = g_SystemBlock2[0] == g_SystemBlock8[4] ? 1 : 0;
      // The input page's popup reads the mixer source from the table: OFF
      // is its last row.
      g_MixSourceTable.current = code == 0xFF ? MixSourceTable::kOff : code;
    }
    m_view.Link().SendCommand(device::kCmdSetup, 0);
    form.RefreshMixerSelector(true);
  }
}

void SourceSelectors::OnWifiDefaultResult(int result) {
  const int state = g_LinkState;
  if (state == 1) {
    g_TransferBusy = 0;
    // Over USB the link stays; the module's own address is taken only where
    // the installer sees it, in the open network dialog.
    if (result && m_view.Form().AdvancedNetDialogOpen()) {
      UseFactoryNetAddress();
      m_view.Form().AdvancedShowNetAddress();
    }
    m_view.Say(result ? textid::kWifiDefaultSuccess : textid::kWifiDefaultFailure, kPromptCode);
  } else if (state == 2) {
    // The module restarts with its defaults, so this link is gone.
    UseFactoryNetAddress();
    // The connect button's action on a standing link is the disconnect; on
    // a link already gone it would start a new connect, which is not wanted.
    if (m_view.Link().IsConnected()) m_view.Link().OnConnectButton();
    m_net.SetReachable(0);
    UseFactoryNetAddress();
    g_TransferBusy = 0;
    m_view.Form().AdvancedShowNetAddress();
    m_view.Say(textid::kNetConnectFailure, kPromptCode);
  }
}
