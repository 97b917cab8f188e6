// The two device-wide commands of the Options menu the view carries out
// itself (factory reset, power-up source), the main form's input-source and
// mixer-source selectors, and the answer to the WIFI module's factory-default
// command.
//
// UI thread only.
#pragma once

class CNet_Socket;
class ViewContext;

class SourceSelectors {
 public:
  static constexpr int kInputSelector = 2820;
  static constexpr int kMixerSelector = 1310;
  SourceSelectors(ViewContext& view, CNet_Socket& net);

  // Menu 32775 and 32776.
  void OnFactoryReset();
  void OnPowerUpSource();
  // WM_USER+802: `item` is the selector's chosen item.
  void OnSelectorChanged(int notifyId, int item);
  // WM_USER+300: 1 acknowledged, 0 refused.
  void OnWifiDefaultResult(int result);

 private:
  ViewContext& m_view;
  CNet_Socket& m_net;
};
