/*
 * Implements the commits of the Options dialogs on system blocks 5 and 8 of the image. Reads and
 * writes go through ModelMutex(). A write first compares with the stored byte and returns false,
 * untouched, when they are equal. Only after the lock is released does it call the owner, or set
 * g_PendingSystem8 for attenuation. The static load rules let every field map stored bytes and
 * codes the same way.
 */
#include "pages/input/settings/core/SettingsEdits.h"

#include <mutex>

#include "model/DeviceCommands.h"
#include "model/DeviceImage.h"
#include "model/ProcessState.h"
#include "pages/input/settings/core/SettingsOwner.h"

namespace {
// Power-up list items 0..2: Hi.Level, AUX, S/PDIF.
constexpr int kPowerUpCodes[CSettingsEdits::kPowerUpItems] = {1, 3, 0};
}  // namespace

uint8_t CSettingsEdits::Block5(int byte) {
  // A byte index outside 0..7 reads as 0 without taking the lock.
  if (byte < 0 || byte > 7) return 0;
  std::lock_guard lock(ModelMutex());
  return g_SystemBlock5[byte];
}

uint8_t CSettingsEdits::Block8(int byte) {
  if (byte < 0 || byte > 7) return 0;
  std::lock_guard lock(ModelMutex());
  return g_SystemBlock8[byte];
}

int CSettingsEdits::ThresholdShown(int stored) {
  if (stored < kThresholdMin) return kThresholdMin;
  if (stored > kThresholdMax) return kThresholdMax;
  return stored;
}

uint8_t CSettingsEdits::ThresholdStored(int code) {
  // Code 20 or below stores 0, 35 stores 35, and 90 stores 80.
  return code <= kThresholdMin ? 0 : static_cast<uint8_t>(code > kThresholdMax ? kThresholdMax : code);
}

int CSettingsEdits::PowerUpCode(int item) {
  return item >= 0 && item < kPowerUpItems ? kPowerUpCodes[item] : -1;
}

int CSettingsEdits::PowerUpItem(int code) {
  for (int i = 0; i < kPowerUpItems; ++i)
    if (kPowerUpCodes[i] == code) return i;
  return -1;
}

void CSettingsEdits::SetGate(bool on) {
  {
    std::lock_guard lock(ModelMutex());
    g_SystemBlock5[3] = on ? kGateOn : 0;
  }
  // Unlike the commits, SetGate stores and sends even when the byte already holds the value.
  m_owner.SendCommand(device::kCmdMaster, 0);
}

bool CSettingsEdits::CommitThreshold(int code, bool copyTo57) {
  const uint8_t stored = ThresholdStored(code);
  {
    std::lock_guard lock(ModelMutex());
    if (g_SystemBlock5[3] == stored) return false;
    g_SystemBlock5[3] = stored;
    // Code 20 stores 0 in byte 5.3 but 20 in byte 5.7.
    if (copyTo57) g_SystemBlock5[7] = static_cast<uint8_t>(ThresholdShown(code));
  }
  m_owner.SetBlock5Pending(1);
  return true;
}

bool CSettingsEdits::StoreBlock8(int byte, uint8_t value) {
  std::lock_guard lock(ModelMutex());
  // No bounds check here: its callers pass only bytes 1, 5, 6 or 7.
  if (g_SystemBlock8[byte] == value) return false;
  g_SystemBlock8[byte] = value;
  return true;
}

bool CSettingsEdits::CommitAttenuation(int code) {
  if (code < 0 || code > 100 || !StoreBlock8(6, static_cast<uint8_t>(code))) return false;
  // Offline too: the change poll sends it once a device is there.
  g_PendingSystem8 = 1;
  return true;
}

bool CSettingsEdits::CommitBlock8Byte(int byte, int code) {
  if ((byte != 5 && byte != 7) || code < 0 || code > 255) return false;
  if (!StoreBlock8(byte, static_cast<uint8_t>(code))) return false;
  m_owner.SendCommand(device::kCmdSetup, 0);
  return true;
}

bool CSettingsEdits::CommitPowerUpItem(int item) {
  const int code = PowerUpCode(item);
  if (code < 0 || !StoreBlock8(1, static_cast<uint8_t>(code))) return false;
  m_owner.SendCommand(device::kCmdSetup, 0);
  return true;
}
