/*
 * Applies the network dialog's choices to the process-wide model. Apply checks the port and then
 * the address before it writes g_DeviceIp and g_DevicePort. The limiter calls read and write the
 * output chosen by SelectRow, which is row 0 until a row is selected. The Mixer source and hidden
 * fields write single bytes of system blocks 8 and 5. Owner calls come only after ModelMutex() is
 * released.
 */
#include "pages/input/system/core/AdvSetingLogic.h"

#include <mutex>

#include "logic/Prompts.h"
#include "link/LinkFlags.h"
#include "model/DeviceCommands.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/MixSourceTable.h"
#include "model/ProcessState.h"
#include "pages/input/system/core/AdvSetingOwner.h"
#include "pages/input/system/core/NetAddress.h"
#include "res/core/StringTable.h"

using Lock = std::lock_guard<std::recursive_mutex>;

// The port is checked first, so text with both faults shows only the port message; either refusal
// returns before any global is written.
std::optional<std::string> CAdvSetingLogic::Apply(std::string_view address, std::string_view port) {
  const std::optional<int> portValue = netaddress::PortValid(port);
  if (!portValue) {
    m_prompts.MessageBox(std::string(CStringTable::Text(strid::kNetPortRange)), 0, 0);
    return std::nullopt;
  }
  std::optional<std::string> canonical = netaddress::Canonical(address);
  if (!canonical) {
    m_prompts.MessageBox(std::string(CStringTable::Text(strid::kNetAddressBad)), 0, 0);
    return std::nullopt;
  }
  g_DeviceIp.Set(*canonical);
  g_DevicePort = *portValue;
  return canonical;
}

void CAdvSetingLogic::LoadDefault() { m_owner.SendCommand(device::kCmdWifiDefault, 0); }

bool CAdvSetingLogic::SelectRow(int row) {
  // Reselecting the current row answers false, so the fields need no reload.
  if (row < 0 || row >= kRows || row == m_row) return false;
  m_row = row;
  return true;
}

CKTV_OutData* CAdvSetingLogic::Output() const { return m_pData ? m_pData->GetOutData(m_row) : nullptr; }

CAdvSetingLogic::Limiter CAdvSetingLogic::Load() const {
  Limiter values;
  if (const CKTV_OutData* out = Output()) {
    Lock lock(ModelMutex());
    values.threshold = out->GetThreshold();
    values.attack = out->GetAttack();
    values.releaseShown = out->GetRelease() + kReleaseShownMin;
  }
  return values;
}

bool CAdvSetingLogic::CommitThreshold(int code) {
  CKTV_OutData* out = Output();
  // Load() re-reads the stored code under the lock; an equal code answers false, so no limiter
  // group is marked for an unchanged value.
  if (!out || code < 0 || code > kThresholdMax || Load().threshold == code) return false;
  out->SetThreshold(code);
  return true;
}

bool CAdvSetingLogic::CommitAttack(int code) {
  CKTV_OutData* out = Output();
  if (!out || code < 0 || code > kAttackMax || Load().attack == code) return false;
  out->SetAttack(code);
  return true;
}

bool CAdvSetingLogic::CommitReleaseShown(int shown) {
  CKTV_OutData* out = Output();
  if (!out || shown < kReleaseShownMin || shown > kReleaseShownMax || Load().releaseShown == shown) return false;
  // Shown 120 ms stores code 70.
  out->SetRelease(shown - kReleaseShownMin);
  return true;
}

std::array<CAdvSetingLogic::RowMark, CAdvSetingLogic::kRows> CAdvSetingLogic::Marks() const {
  std::array<RowMark, kRows> marks{};
  // SelectRow keeps m_row in 0..7, so the selected row is always marked Edit; without an active
  // link it is the only mark.
  marks[m_row].edit = true;
  if (!g_LinkActive) return marks;
  for (int i = 0; i < kRows; ++i) {
    if (i != m_row && g_LinkGroup[i] == g_LinkGroup[m_row]) marks[i] = {true, true};
  }
  return marks;
}

bool CAdvSetingLogic::SetMixSource(int k) {
  if (k < 0 || k > MixSourceTable::kOff) return false;
  {
    Lock lock(ModelMutex());
    if (k == g_MixSourceTable.current) return false;
    g_MixSourceTable.current = k;
    // OFF is written as 0xFF, and any other item as its index.
    g_SystemBlock8[4] = static_cast<uint8_t>(k == MixSourceTable::kOff ? 0xFF : k);
  }
  m_owner.SendCommand(device::kCmdSetup, 0);
  return true;
}

std::array<bool, 7> CAdvSetingLogic::MixSourceEnabled() {
  std::array<bool, 7> enabled{};
  Lock lock(ModelMutex());
  for (int k = 0; k < MixSourceTable::kSources; ++k) enabled[k] = g_MixSourceTable.allowed[k] != 0;
  return enabled;
}

int CAdvSetingLogic::ToggleLineSetting() {
  g_LineSetting = g_LineSetting ? 0 : 1;
  m_owner.WriteLineSetting();
  return g_LineSetting;
}

namespace {

// Locates one byte of a system block: the block's first byte and an offset into it.
struct HiddenByte {
  uint8_t* block;
  int byte;
};

HiddenByte HiddenAt(CAdvSetingLogic::HiddenField field) {
  switch (field) {
    case CAdvSetingLogic::kLevel1: return {g_SystemBlock8, 5};
    case CAdvSetingLogic::kLevel2: return {g_SystemBlock8, 6};
    case CAdvSetingLogic::kLevel3: return {g_SystemBlock8, 7};
    // kTime and any other value fall here, giving byte 2 of block 5.
    default: return {g_SystemBlock5, 2};
  }
}

}  // namespace

int CAdvSetingLogic::HiddenStored(HiddenField field) {
  const HiddenByte at = HiddenAt(field);
  Lock lock(ModelMutex());
  return at.block[at.byte];
}

bool CAdvSetingLogic::CommitHidden(HiddenField field, int value) {
  if (field < kLevel1 || field >= kHiddenFields || value < 0 || value > 255) return false;
  const HiddenByte at = HiddenAt(field);
  {
    Lock lock(ModelMutex());
    // An unchanged byte answers false and leaves the pending flags alone.
    if (at.block[at.byte] == value) return false;
    at.block[at.byte] = static_cast<uint8_t>(value);
  }
  if (field == kTime)
    m_owner.SetBlock5Pending(1);
  else
    g_PendingSystem8 = m_owner.IsConnected() ? 1 : 0;
  return true;
}

bool CAdvSetingLogic::LevelFieldEnabled() {
  Lock lock(ModelMutex());
  return g_SystemBlock5[4] != 0;
}

int CAdvSetingLogic::HoverFocus(int id, const std::function<bool(int)>& focusable) {
  // An id off the ring, such as 1234, falls through to the noise threshold, or to 0 when that
  // cannot take the focus either.
  for (int ring : kFocusOrder)
    if (ring == id && focusable(id)) return id;
  return focusable(kNoiseId) ? kNoiseId : 0;
}
