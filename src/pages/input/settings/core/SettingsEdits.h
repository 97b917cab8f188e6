// The edits of the Options menu's dialogs on system blocks 5 and 8: what a
// commit stores and what it sends. Each write holds ModelMutex() for that
// write only and calls the owner after releasing it; a commit whose byte
// equals the stored one stores and sends nothing. The load rules (which code
// a stored byte shows as) live here too, so every field follows one rule.
//
// UI thread only.
#pragma once

#include <cstdint>

class ISettingsOwner;

class CSettingsEdits {
 public:
  // Codes of the noise-gate threshold fields: 20 ("OFF") .. 80 (-40 dBu).
  static constexpr int kThresholdMin = 20;
  static constexpr int kThresholdMax = 80;
  // The threshold the switch stores when it turns the gate on (-75 dBu).
  static constexpr uint8_t kGateOn = 45;
  // The power-up list: items 0..2 in order.
  static constexpr int kPowerUpItems = 3;

  explicit CSettingsEdits(ISettingsOwner& owner) : m_owner(owner) {}

  // A stored byte of the image, read under ModelMutex().
  static uint8_t Block5(int byte);
  static uint8_t Block8(int byte);

  // The code a threshold field shows for stored byte 5.3: below the range
  // shows 20 ("OFF"), above it the top of the range.
  static int ThresholdShown(int stored);
  // The byte a threshold code stores: 20 ("OFF") is stored as 0.
  static uint8_t ThresholdStored(int code);
  // The power-up source code of list item `item` (-1 for none) and the item
  // of a stored code (-1 when the list has none).
  static int PowerUpCode(int item);
  static int PowerUpItem(int code);

  // The switch: on stores 45, off 0, and block 5 goes out at once.
  void SetGate(bool on);
  // A threshold commit; `copyTo57` also keeps the typed code in byte 5.7.
  // True when it stored.
  bool CommitThreshold(int code, bool copyTo57);
  // Byte 8.6; the change poll sends block 8. True when it stored.
  bool CommitAttenuation(int code);
  // Byte 8.5 or 8.7; block 8 goes out at once. True when it stored.
  bool CommitBlock8Byte(int byte, int code);
  // The power-up source of list item `item`; an item outside the list
  // stores and sends nothing. True when it stored.
  bool CommitPowerUpItem(int item);

 private:
  // Stores `value` in byte `byte` of block 8 unless it holds it already.
  static bool StoreBlock8(int byte, uint8_t value);

  ISettingsOwner& m_owner;
};
