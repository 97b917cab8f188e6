/*
 * Converts the program's own control tables into window-pixel rectangles: each row's dialog-unit
 * box goes through dlgunits::ToPixels with the base units of the part it belongs to, then is
 * shifted by that part's origin. The output page's origin is where the form table puts the page
 * container, and the side panel and overlay column add their plain-pixel offsets to it, while the
 * strips and the master panel use fixed window positions. The single-control lookups return an
 * empty Rect for an unknown id; the two list functions return every row, hidden ones included,
 * with the table's visible flag kept.
 */
#include "e2e/display/DisplayLayout.h"

#include "logic/FormLanguage.h"
#include "logic/FormLayout.h"
#include "pages/output/core/ControlTable.h"
#include "res/DialogUnits.h"

namespace e2e::layout {

namespace {

// Each page's template base units (the pages keep them to themselves; the
// placement test holds these to the widgets they build).
constexpr dlgunits::BaseUnits kFormUnits{form::kBaseUnitX, form::kBaseUnitY};
// Each part's rows are scaled by its own pair, so a pair that differs from what the page really
// builds with shifts and resizes every control of that part; ControlPlacementTest then names each
// one.
constexpr dlgunits::BaseUnits kPageUnits{5, 12};
constexpr dlgunits::BaseUnits kStripUnits{4, 10};
constexpr dlgunits::BaseUnits kMasterUnits{7, 12};
constexpr dlgunits::BaseUnits kSideUnits{7, 6};
constexpr dlgunits::BaseUnits kOverlayUnits{5, 14};

// Only moves the rectangle, keeping its size: origin (111,516) and a pixel box at (3,4) give a
// rectangle at (114,520).
Rect At(Point origin, const QRect& r) { return {origin.x + r.x(), origin.y + r.y(), r.width(), r.height()}; }

Rect RowRect(Point origin, const CtrlRow& row, dlgunits::BaseUnits base) {
  return At(origin, dlgunits::ToPixels(row.x, row.y, row.w, row.h, base));
}

// A missing id gives an empty Rect, not a rectangle at the origin, so callers can tell it apart.
Rect InTable(Point origin, std::span<const CtrlRow> rows, int id, dlgunits::BaseUnits base) {
  const CtrlRow* row = outputtable::Find(rows, id);
  return row ? RowRect(origin, *row, base) : Rect{};
}

Point Plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

// Strips differ only in x: strip 2 starts at 111 + 97 * 2 = 305, at y 516.
Point StripOrigin(int strip) { return {kStripOrigin.x + kStripPitch * strip, kStripOrigin.y}; }

void AddRows(std::vector<Placed>* out, Part part, int strip, Point origin, std::span<const CtrlRow> rows,
             dlgunits::BaseUnits base, const std::string& prefix) {
  // Every row goes in, hidden or not; ExpectEachReached is what skips rows whose visible flag is
  // false.
  for (const CtrlRow& row : rows)
    out->push_back({part, strip, row.id, RowRect(origin, row, base), row.visible,
                    prefix + " id " + std::to_string(row.id)});
}

}  // namespace

// Counts enabled items up to and including `command`, with the form taken as connected (the true
// argument): items A enabled, B disabled, C enabled and the command give 2 Downs, since the keys
// pass over B.
int MenuDowns(int menu, int command) {
  int downs = 0;
  for (const formlang::MenuItem& item : formlang::MenuItems(menu)) {
    if (formlang::MenuItemEnabled(item, true)) ++downs;
    if (item.id == command) return downs;
  }
  return 0;
}

// Derived from the form table rather than fixed, so moving the container there moves every page,
// side-panel and overlay rectangle with it.
Point PageOrigin() {
  const Rect container = FormControl(form::kPageContainer);
  return {container.x, container.y};
}

Rect FormControl(int id) {
  const form::FormControl* c = form::FindControl(id);
  // Form rows are placed from the window's top-left pixel, since the view fills the frame from
  // (0,0).
  return c ? At({0, 0}, dlgunits::ToPixels(c->x, c->y, c->width, c->height, kFormUnits)) : Rect{};
}

Rect PageControl(int id) { return InTable(PageOrigin(), outputtable::Page(), id, kPageUnits); }

Rect StripControl(int strip, int id) { return InTable(StripOrigin(strip), outputtable::Strip(), id, kStripUnits); }

Rect MasterControl(int id) { return InTable(kMasterPanelOrigin, outputtable::MasterPanel(), id, kMasterUnits); }

Rect SidePanelControl(int id) {
  return InTable(Plus(PageOrigin(), kSidePanelOrigin), outputtable::SidePanel(), id, kSideUnits);
}

Rect OverlayControl(int id) {
  return InTable(Plus(PageOrigin(), kOverlayOrigin), outputtable::OverlayColumn(), id, kOverlayUnits);
}

std::vector<Placed> MainFormControls() {
  std::vector<Placed> out;
  for (const form::FormControl& c : form::Controls())
    out.push_back({Part::kForm, -1, c.id, FormControl(c.id), c.visible, "form id " + std::to_string(c.id)});
  return out;
}

std::vector<Placed> OutputPageControls() {
  std::vector<Placed> out;
  AddRows(&out, Part::kPage, -1, PageOrigin(), outputtable::Page(), kPageUnits, "page");
  AddRows(&out, Part::kSidePanel, -1, Plus(PageOrigin(), kSidePanelOrigin), outputtable::SidePanel(), kSideUnits,
          "side panel");
  AddRows(&out, Part::kOverlay, -1, Plus(PageOrigin(), kOverlayOrigin), outputtable::OverlayColumn(),
          kOverlayUnits, "overlay column");
  AddRows(&out, Part::kMasterPanel, -1, kMasterPanelOrigin, outputtable::MasterPanel(), kMasterUnits,
          "master panel");
  // All 12 strips share one table; only their origins differ.
  for (int i = 0; i < 12; ++i)
    AddRows(&out, Part::kStrip, i, StripOrigin(i), outputtable::Strip(), kStripUnits,
            "strip " + std::to_string(i));
  return out;
}

}  // namespace e2e::layout
