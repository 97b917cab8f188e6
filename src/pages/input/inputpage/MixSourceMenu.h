// Menu 173: the popup of the seven Mixer sources (S/PDIF, Hi.Level, Phone,
// AUX1..AUX3, OFF) in the current language, item k carrying command
// 174 + k. The input page shows it under its Mixer source button; other
// windows may make one of their own. Built without running it, so tests read
// its items and their enabled state.
// UI thread only.
#pragma once

#include <array>

class QMenu;
class QWidget;

namespace mixsourcemenu {

inline constexpr int kMenuId = 173;
inline constexpr int kFirstCommand = 174;
inline constexpr int kItems = 7;

// A new popup owned by `parent` (null: the caller owns it).
QMenu* Create(QWidget* parent);
// The items' texts in the current language.
void SetTexts(QMenu* menu);
// Item k enabled when availability[k] is 1, greyed otherwise.
void Enable(QMenu* menu, const std::array<int, kItems>& availability);

}  // namespace mixsourcemenu
