// Texts of the firmware update dialog and the data-transmission window: ids
// of the App range of res/core/StringTable.h (8400..8499). They sit beside
// the link's own texts, below every layer that shows them, so the string
// table can name them.
#pragma once

#include "model/TextIds.h"

namespace textid {
enum : int {
  // Data-transmission window.
  kDisplayCaption = 8400,
  kDisplayLabel = 8401,
  kDisplayEnd = 8402,
  kFactoryResetLabel = 8403,
  kFactoryResetCaption = 8404,
  kFactoryResetDone = 8405,
  // Firmware update dialog.
  kUpgradeCaption = 8410,
  kUpgradeFileGroup = 8411,
  kUpgradeHexFile = 8412,
  kUpgradeInterface = 8413,
  kUpgradeQuit = 8414,
  kUpgradeUpdate = 8415,
  kUpgradeBrowse = 8416,
  kUpgradeQuitQuestion = 8417,
  kUpgradeMenuUsb = 8418,       // %1: 1, 2, ...
  kUpgradeMenuNetwork = 8419,
};
}  // namespace textid
