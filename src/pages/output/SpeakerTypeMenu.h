// The process-wide popup of speaker types the output strips show
// (g_SpeakerTypeMenu): NULL, then Front, Rear, Center and Subwoofer with
// their sides and driver ranges, one checkable action per type whose data
// is its command id 4100 + code. It exists from the first use and is built
// again in the current language by the output page's language switch.
// UI thread only.
#pragma once

class QAction;
class QMenu;

namespace speakermenu {

inline constexpr int kFirstCommand = 4100;

// The menu, built on first use in the current language.
QMenu* Menu();
// Builds the menu again in the current language.
void Rebuild();
// The action of type `code` 0..30, or null.
QAction* Action(int code);
// Drops the menu (process reset).
void Reset();

}  // namespace speakermenu
