// What the main form shows in each language: the faces of its buttons, the
// background, the connect button, the selector items and the popup menus.
// The language switch walks these tables, so switching there and back gives
// every control exactly what it had. Read-only; any thread.
#pragma once

#include <array>
#include <span>

namespace formlang {

// Six faces of a bitmap button: normal, hover, down, then the checked
// normal, hover and down (0 = as unchecked).
using Faces = std::array<unsigned, 6>;

struct ButtonFaces {
  int id;
  Faces chinese;
  Faces english;
};

// The bitmap buttons whose faces follow the language.
std::span<const ButtonFaces> BitButtons();
const ButtonFaces* FindBitButton(int id);

// The faces of the Memory (8801) and Options (8802) buttons: the selected
// set, then the normal set.
Faces MenuButtonFaces(int id, bool chinese);

// The connect button's normal, hover and down faces.
std::array<unsigned, 3> ConnectFaces(bool synced, bool chinese);

// The form's background: 285 Chinese, 284 English; while the outputs are
// locked 1208 Chinese, 1209 English.
unsigned Background(bool chinese, bool locked);

// The eight bitmaps the view loads at start-up, in order.
inline constexpr std::array<unsigned, 8> kViewBitmaps = {285, 284, 1263, 1264, 1208, 1209, 1265, 1266};

// Selector items: text ids of the items and the source code each stands for.
inline constexpr int kInputItems = 4;
inline constexpr int kMixerItems = 5;
inline constexpr int kMixerOffItem = 4;
inline constexpr int kMixerOffCode = 255;
std::span<const int> InputItemTexts();
std::span<const int> MixerItemTexts();
// Code of an item: items 0..3 are codes 1, 3, 0, 2, mixer item 4 (OFF) is
// 255; -1 for an item outside the selector's list.
int InputCodeOfItem(int item);
int MixerCodeOfItem(int item);
// Item of a code: -1 on the input selector when no item shows it, item 4
// (OFF) on the mixer selector.
int InputItemOfCode(int code);
int MixerItemOfCode(int code);

// The popup menus.
enum : int {
  kMenuPresets = 112,
  kMenuOptions = 113,
  kMenuLink = 114,
};
// Command ids of the menu items.
enum : int {
  kCmdLoadMachinePreset = 720,
  kCmdSaveMachinePreset = 721,
  kCmdDeleteMachinePreset = 722,
  kCmdLoadPcFile = 723,
  kCmdLoadAllPresets = 724,
  kCmdSavePcFile = 725,
  kCmdSaveAllPresets = 726,
  kCmdFirmwareUpdate = 727,
  kCmdAdvanced = 728,
  kCmdLanguage = 729,
  kCmdHelp = 730,
  kCmdAbout = 731,
  kCmdFactoryReset = 32775,
  kCmdBootSource = 32776,
};

struct MenuItem {
  int id;          // 0: separator
  int textId;
  bool needsLink;  // greyed while no device is connected
};

std::span<const MenuItem> MenuItems(int menu);
// The text id of an item in a language; item 729 names the other language,
// "中文" when an English form runs on a Chinese system.
int MenuItemText(const MenuItem& item, bool chinese, bool systemChinese);
// Whether an item can be chosen.
bool MenuItemEnabled(const MenuItem& item, bool connected);

}  // namespace formlang
