// Texts of the view's operations without Qt (PC file commands, output lock,
// source selectors, strip relays, channel copy): ids of the ViewOps range of
// res/core/StringTable.h, looked up when the GUI shows them.
#pragma once

#include "model/TextIds.h"

namespace textid {
enum : int {
  kSavePresetFileError = 8501,
  kReadPresetFileError = 8502,
  kSaveAllPresetsFileError = 8503,
  kReadAllPresetsFileError = 8504,
  kSaveOutputMapError = 8505,
  kReadOutputMapError = 8506,
  kLockPasswordMismatch = 8508,
  kLockPasswordFormat = 8509,   // set mode: six printable characters
  kReplaceExistingFile = 8510,  // %1: the file name
  // Rows of the main form's table these operations show as they stand.
  kWifiDefaultSuccess = 225,
  kWifiDefaultFailure = 226,
};
}  // namespace textid
