/*
 * Holds the main form's language-dependent data and the lookups over it. This covers each bitmap
 * button's Chinese and English faces, the menu-button, connect-button and background bitmaps, the
 * item texts of the two source selectors with the source code behind each item, and the two popup
 * menus. Everything is constant, so the functions only search or index these tables and change no
 * state.
 */
#include "logic/FormLanguage.h"

#include "logic/ViewTextIds.h"

namespace formlang {

namespace {

// Each row holds a button id, then its six Chinese faces, then its six English faces, in the order
// of Faces.
constexpr ButtonFaces kBitButtons[] = {
    {2823, {1252, 1253, 1253, 1254, 1254, 1254}, {1255, 1256, 1256, 1257, 1257, 1257}},
    {2855, {1011, 1010, 1012, 1012, 1016, 1011}, {1013, 1014, 1015, 1015, 1017, 1013}},
    {2821, {4403, 4402, 4402, 0, 0, 0}, {4407, 4406, 4406, 0, 0, 0}},
    {2561, {4310, 4311, 4311, 4312, 4312, 4312}, {4300, 4301, 4302, 4302, 4302, 4302}},
    {2562, {4313, 4314, 4315, 4315, 4315, 4315}, {4303, 4304, 4305, 4305, 4305, 4305}},
    {2563, {4316, 4317, 4318, 4318, 4318, 4318}, {4306, 4307, 4308, 4308, 4308, 4308}},
    {1415, {1125, 1126, 1126, 1127, 1128, 1128}, {1129, 1130, 1130, 1131, 1210, 1210}},
    {1417, {1138, 1139, 1140, 1140, 1141, 1138}, {1142, 1143, 1144, 1144, 1145, 1142}},
};

// Index i holds the text of item i on the input selector; the mixer list adds OFF as its fifth
// item.
constexpr int kInputTexts[kInputItems] = {textid::kInputHiLevel, textid::kInputAux, textid::kInputSpdif,
                                          textid::kInputBluetooth};
constexpr int kMixerTexts[kMixerItems] = {textid::kMixerHiLevel, textid::kMixerAux, textid::kMixerSpdif,
                                          textid::kMixerBluetooth, textid::kMixerOff};
// Source code of items 0..3 of both selectors.
constexpr int kItemCodes[4] = {1, 3, 0, 2};

// Zero-id rows are separators; the machine-preset and all-presets items need the link, the PC-file
// items do not.
constexpr MenuItem kPresetsMenu[] = {
    {kCmdLoadMachinePreset, textid::kMenuLoadMachinePreset, true},
    {kCmdSaveMachinePreset, textid::kMenuSaveMachinePreset, true},
    {kCmdDeleteMachinePreset, textid::kMenuDeleteMachinePreset, true},
    {0, 0, false},
    {kCmdLoadPcFile, textid::kMenuLoadPcFile, false},
    {kCmdSavePcFile, textid::kMenuSavePcFile, false},
    {0, 0, false},
    {kCmdLoadAllPresets, textid::kMenuLoadAllPresets, true},
    {kCmdSaveAllPresets, textid::kMenuSaveAllPresets, true},
};

constexpr MenuItem kOptionsMenu[] = {
    {kCmdLanguage, textid::kMenuLanguage, false},
    {kCmdAdvanced, textid::kMenuAdvanced, false},
    {kCmdFirmwareUpdate, textid::kMenuFirmwareUpdate, false},
    {kCmdHelp, textid::kMenuHelp, false},
    {kCmdAbout, textid::kMenuAbout, false},
    {kCmdBootSource, textid::kMenuBootSource, false},
    {kCmdFactoryReset, textid::kMenuFactoryReset, false},
};

}  // namespace

std::span<const ButtonFaces> BitButtons() { return kBitButtons; }

// Linear search over the eight rows; it gives null for an id whose faces do not follow the
// language.
const ButtonFaces* FindBitButton(int id) {
  for (const ButtonFaces& b : kBitButtons)
    if (b.id == id) return &b;
  return nullptr;
}

Faces MenuButtonFaces(int id, bool chinese) {
  // Any id other than 8801 gets the Options faces.
  const bool presets = id == 8801;
  const unsigned selected = chinese ? (presets ? 8701 : 8702) : (presets ? 8720 : 8721);
  const unsigned normal = chinese ? (presets ? 8710 : 8711) : (presets ? 8730 : 8731);
  return {selected, selected, selected, normal, normal, normal};
}

std::array<unsigned, 3> ConnectFaces(bool synced, bool chinese) {
  if (synced) return chinese ? std::array<unsigned, 3>{8741, 8750, 8750} : std::array<unsigned, 3>{8743, 8752, 8752};
  return chinese ? std::array<unsigned, 3>{8751, 8740, 8740} : std::array<unsigned, 3>{8753, 8742, 8742};
}

unsigned Background(bool chinese, bool locked) {
  if (locked) return chinese ? 1208 : 1209;
  return chinese ? 285 : 284;
}

std::span<const int> InputItemTexts() { return kInputTexts; }
std::span<const int> MixerItemTexts() { return kMixerTexts; }

// Example: item 1 gives kItemCodes[1] = 3; item 4 or -1 gives -1.
int InputCodeOfItem(int item) { return item >= 0 && item < kInputItems ? kItemCodes[item] : -1; }

int MixerCodeOfItem(int item) {
  // OFF is tested before the range check because kItemCodes has only four entries; items 0..3
  // share the input selector's codes.
  if (item == kMixerOffItem) return kMixerOffCode;
  return item >= 0 && item < kMixerItems ? kItemCodes[item] : -1;
}

// This is the reverse of kItemCodes: code 0 gives item 2, and any code outside 0..3, 255 included,
// gives -1.
int InputItemOfCode(int code) {
  for (int i = 0; i < 4; ++i)
    if (kItemCodes[i] == code) return i;
  return -1;
}

int MixerItemOfCode(int code) {
  // A code that no item shows, such as 255 or 7, selects OFF.
  const int item = InputItemOfCode(code);
  return item < 0 ? kMixerOffItem : item;
}

std::span<const MenuItem> MenuItems(int menu) {
  // Any other menu, kMenuLink included, gives an empty list.
  if (menu == kMenuPresets) return kPresetsMenu;
  if (menu == kMenuOptions) return kOptionsMenu;
  return {};
}

int MenuItemText(const MenuItem& item, bool chinese, bool systemChinese) {
  if (item.id == kCmdLanguage && !chinese && systemChinese) return textid::kMenuLanguageChineseLocale;
  return item.textId;
}

// Separators are never enabled; an item needing the link is enabled only while connected, and the
// rest always are.
bool MenuItemEnabled(const MenuItem& item, bool connected) { return item.id != 0 && (connected || !item.needsLink); }

}  // namespace formlang
