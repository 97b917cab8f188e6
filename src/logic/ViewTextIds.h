// Texts of the main view that its Qt-free logic names: menu items, selector
// items and the help notice. Ids of the App range of res/core/StringTable.h
// from 8100 up (the application core keeps 8000..8099), looked up when the
// GUI shows them.
#pragma once

#include "model/TextIds.h"

namespace textid {
enum : int {
  // Menu 112 (presets).
  kMenuLoadMachinePreset = 8100,
  kMenuSaveMachinePreset = 8101,
  kMenuDeleteMachinePreset = 8102,
  kMenuLoadPcFile = 8103,
  kMenuLoadAllPresets = 8104,
  kMenuSavePcFile = 8105,
  kMenuSaveAllPresets = 8106,
  // Menu 113 (options).
  kMenuFirmwareUpdate = 8110,
  kMenuAdvanced = 8111,
  kMenuLanguage = 8112,             // "English" in Chinese, "Chinese" in English
  kMenuLanguageChineseLocale = 8113,  // "中文": English mode on a Chinese system
  kMenuHelp = 8114,
  kMenuAbout = 8115,
  kMenuBootSource = 8116,
  kMenuFactoryReset = 8117,
  // Menu 114 (link choice).
  kMenuUsb = 8120,
  kMenuNetwork = 8121,
  // Input-source selector items 0..3.
  kInputHiLevel = 8130,
  kInputAux = 8131,
  kInputSpdif = 8132,
  kInputBluetooth = 8133,
  // Mixer-source selector items 0..4.
  kMixerHiLevel = 8140,
  kMixerAux = 8141,
  kMixerSpdif = 8142,
  kMixerBluetooth = 8143,
  kMixerOff = 8144,
  // The working preset's name when no stored preset is selected.
  kCustomName = 8150,
  // Help.
  kHelpMissing = 8160,
  kHelpCaption = 8161,
  // The About dialog.
  kAboutCaption = 8180,
  kAboutVersion = 8181,
};
}  // namespace textid
