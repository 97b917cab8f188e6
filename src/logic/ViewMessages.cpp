/*
 * Dispatches the view's custom messages and menu commands to the operation objects, and handles
 * the status poll, the effect reload and the network data itself. Handle converts wParam and
 * lParam to ints once, switches on the message, then tests the mix-input range, and returns false
 * for anything else. Payloads are clipped to the smaller of their stated length and the bytes
 * actually carried before they are used.
 */
#include "logic/ViewMessages.h"

#include <algorithm>
#include <mutex>

#include "logic/MatrixCell.h"
#include "logic/OutputLock.h"
#include "logic/PcFileCommands.h"
#include "logic/SourceSelectors.h"
#include "logic/StripRelays.h"
#include "logic/ViewContext.h"
#include "link/LinkController.h"
#include "link/Net_Socket.h"
#include "link/WindowMessages.h"
#include "model/DeviceImage.h"
#include "model/DeviceStatus.h"
#include "model/KTV_Data.h"
#include "model/ProcessState.h"

namespace {

// Goes through intptr_t, so a negative int carried in wParam comes back as the same value: an
// all-ones wParam gives -1.
int Arg(uintptr_t v) { return static_cast<int>(static_cast<intptr_t>(v)); }

}  // namespace

ViewMessages::ViewMessages(ViewContext& view, PcFileCommands& files, OutputLock& lock,
                           SourceSelectors& selectors, StripRelays& relays)
    : m_view(view), m_files(files), m_lock(lock), m_selectors(selectors), m_relays(relays) {}

bool ViewMessages::Handle(unsigned message, uintptr_t wParam, intptr_t lParam,
                          const std::vector<uint8_t>& data) {
  const int w = Arg(wParam);
  const int l = static_cast<int>(lParam);
  switch (message) {
    case UM_ALL_PRESETS_READ: m_files.OnAllPresetsReadDone(); return true;
    case UM_STATUS_POLL: OnStatusPoll(lParam, data); return true;
    case UM_RELOAD_EFFECT: OnReloadEffect(); return true;
    // Taken and ignored, so true is returned and the view does not handle them.
    case UM_NOTHING_120:
    case UM_NOTHING_303:
    case UM_DELAY_UNIT: return true;
    case UM_PRESET_RENAMED: m_files.OnPresetRenamed(); return true;
    case UM_STRIP_ON: m_relays.OnStripOn(w, l); return true;
    case UM_STRIP_SELECT:
    case UM_MATRIX_SELECT_OUTPUT: m_relays.SelectOutput(w); return true;
    case UM_STRIP_GAIN: m_relays.OnStripGain(w, l); return true;
    case UM_STRIP_DELAY: m_relays.OnStripDelay(w, l); return true;
    case UM_STRIP_SPEAKER_TYPE: m_relays.OnStripSpeakerType(w, l); return true;
    case UM_MIX_COLUMN_DEFAULTS: m_relays.SetMixColumnDefaults(w, l); return true;
    case UM_STRIP_PHASE: m_relays.OnStripPhase(w, l); return true;
    case UM_WIFI_DEFAULT_RESULT: m_selectors.OnWifiDefaultResult(l); return true;
    case UM_SHOW_PAGE2: m_view.Form().ShowPage(2, 1); return true;
    case UM_FILE_LOADED: m_lock.OnFileLoaded(); return true;
    case UM_NET_DATA: OnNetDataMessage(lParam, data); return true;
    case UM_SELECTOR_CHANGED:
      // The item is read from the form's selector named by the notify id in wParam.
      m_selectors.OnSelectorChanged(w, m_view.Form().GetSelectorItem(w));
      return true;
    case UM_MASTER_VOLUME: m_relays.OnMasterVolume(); return true;
    case UM_MATRIX_LEVEL:
      // The cell is decoded from the raw wParam rather than from the int conversion.
      m_relays.OnMatrixLevelSwitch(matrixtable::LevelCellColumn(wParam), matrixtable::LevelCellRow(wParam), l);
      return true;
    default: break;
  }
  // The sixteen mix-input messages are consecutive, so UM_STRIP_MIX_INPUT0 + 5 gives input 5.
  if (message >= UM_STRIP_MIX_INPUT0 && message <= UM_STRIP_MIX_INPUT15) {
    m_relays.OnStripMixInput(w, static_cast<int>(message - UM_STRIP_MIX_INPUT0), l);
    return true;
  }
  return false;
}

bool ViewMessages::OnCommand(int id) {
  switch (id) {
    case kLoadPresetFile: m_files.LoadPresetFile(); return true;
    case kLoadAllPresetsFile: m_files.LoadAllPresetsFile(); return true;
    case kSavePresetFile: m_files.SavePresetFile(); return true;
    case kReadAllPresets: m_view.Link().ReadAllPresetsFromDevice(); return true;
    case kLockButton: m_lock.OnLockButton(); return true;
    case kFactoryReset: m_selectors.OnFactoryReset(); return true;
    case kPowerUpSource: m_selectors.OnPowerUpSource(); return true;
    default: return false;
  }
}

// Comparing and adopting under one lock keeps the difference matching the bytes adopted. A source
// change moves the selector and refreshes the gain display; a level change refreshes only the
// display.
void ViewMessages::OnStatusPoll(intptr_t length, const std::vector<uint8_t>& payload) {
  // Right after a user change the device may still report the old values.
  if (!m_view.Link().IsConnected() || m_view.Form().IsBusy()) return;
  // A negative length counts as zero, and a length beyond the payload is cut to the payload's
  // size.
  const size_t n = std::min(payload.size(), static_cast<size_t>(std::max<intptr_t>(length, 0)));
  devicestatus::Difference difference;
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    difference = devicestatus::Compare(payload.data(), n);
    devicestatus::Adopt(payload.data(), n, difference);
  }
  if (difference.source) {
    m_view.Form().SelectInputSource(difference.sourceValue, 0);
    m_view.Form().SetMasterGainDisplay();
  }
  if (difference.levels) m_view.Form().SetMasterGainDisplay();
}

void ViewMessages::OnReloadEffect() {
  // The lock is held for the whole reload, while the effect reads the working preset.
  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  m_view.Tree().GetEffect()->LoadFromImage(g_WorkingPreset);
}

// With 200 bytes carried and a count of 50, 50 bytes go to the channel. A zero or negative count
// sends nothing, and the channel gets its own copy of exactly those bytes.
void ViewMessages::OnNetDataMessage(intptr_t count, const std::vector<uint8_t>& data) {
  // Only the bytes the message brought, never more than a receive holds.
  const size_t limit = std::min(data.size(), static_cast<size_t>(CNet_Socket::kRxBufSize));
  const size_t n = std::min(limit, static_cast<size_t>(std::max<intptr_t>(count, 0)));
  if (n == 0) return;
  std::vector<uint8_t> bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
  m_view.Link().Channel().OnNetData(bytes.data(), static_cast<int>(n));
}
