// Where the controls of the main form and the output page are on the
// program's window, in pixels, computed from the program's own tables (the
// form's table, the output pages' control tables, converted by the one
// dialog-unit helper with each page's base units). The few origins the view
// and the page place in plain pixels are constants here, and
// ControlPlacementTest checks each of them against the real widgets, so a
// layout slip fails there by name before a real-display test clicks beside
// its target.
//
// All rectangles are in the main window's coordinates: the view fills the
// frame from its top-left pixel, which is DisplaySession's origin.
#pragma once

#include <string>
#include <vector>

#include "e2e/display/DisplaySession.h"

namespace e2e::layout {

// The output page's parts.
inline constexpr Point kStripOrigin{111, 516};  // strip 0; strip i is kStripPitch further right
inline constexpr int kStripPitch = 97;
// The output page's band gain fields: band b is kBandGainField + b.
inline constexpr int kBandGainField = 5000;
inline constexpr Point kMasterPanelOrigin{6, 516};
inline constexpr Point kSidePanelOrigin{5, 333};  // on the page
inline constexpr Point kOverlayOrigin{1223, 20};  // on the page

// The machine-preset dialog's buttons, in its own window's pixels. Its
// rows are reached by the keyboard: the grid has the focus as it opens, on
// preset 1, and Down moves to the next preset.
inline constexpr Point kPresetDialogSize{368, 210};
inline constexpr Rect kPresetDialogAction{78, 177, 75, 25};
inline constexpr Rect kPresetDialogQuit{212, 177, 75, 25};

// The firmware-update dialog's path field and buttons, in its own window's
// pixels.
inline constexpr Point kUpgradeDialogSize{391, 129};
inline constexpr Rect kUpgradePath{20, 24, 266, 22};
inline constexpr Rect kUpgradeBrowse{294, 23, 78, 24};
inline constexpr Rect kUpgradeUpdate{201, 101, 84, 24};
inline constexpr Rect kUpgradeQuit{293, 101, 84, 24};

enum class Part { kForm, kPage, kStrip, kMasterPanel, kSidePanel, kOverlay };

struct Placed {
  Part part = Part::kForm;
  int strip = -1;  // for kStrip
  int id = 0;
  Rect rect;
  bool visible = true;  // as the table creates it
  std::string name;     // "form 1413", "strip 3 id 2847", ...
};

// How many Down keys reach `command` in the popup of a form menu button,
// counted from the popup as it opens, with no item active: the keys stop on
// every item a connected form enables. 0 when the menu has no such item.
int MenuDowns(int menu, int command);

// The page container's place on the form: the output page's origin.
Point PageOrigin();

// One control by id; an empty Rect when the table has no such row.
Rect FormControl(int id);
Rect PageControl(int id);
Rect StripControl(int strip, int id);
Rect MasterControl(int id);
Rect SidePanelControl(int id);
Rect OverlayControl(int id);

// Every row of the form's table.
std::vector<Placed> MainFormControls();
// Every row of the output page, its side panel and overlay column, the 12
// strips and the master panel.
std::vector<Placed> OutputPageControls();

}  // namespace e2e::layout
