// The rows the output pages are laid out from: control id, place and size in
// dialog units, kind, faces and caption text. One table per page or panel;
// the Qt classes create and place their controls from it, converting the
// units with the one dialog-unit helper.
#pragma once

#include <span>
#include <vector>

enum class CtrlKind {
  NumEdit,    // numeric field
  NumSpin,    // its spin, always hidden
  Slider,     // vertical bitmap slider
  Label,      // font label
  XPButton,   // two-set bitmap button
  BitButton,  // bitmap button
  DropList,   // drop-down list button
  Graph,      // response graph
  Static,     // plain picture or mark
};

struct CtrlRow {
  int id;
  int x, y, w, h;  // dialog units
  CtrlKind kind;
  bool visible;
  unsigned faces[6];  // normal, hover, down; checked normal, hover, down
  int textId;         // caption, 0 for none
};

namespace outputtable {

// X of band column i (0..30) in the page's dialog units.
int BandColumnX(int band);

// Every control of the output page, bands column by column.
const std::vector<CtrlRow>& Page();
// The output strip, the master-volume panel, the side panel and the
// curve-overlay column.
std::span<const CtrlRow> Strip();
std::span<const CtrlRow> MasterPanel();
std::span<const CtrlRow> SidePanel();
std::span<const CtrlRow> OverlayColumn();

// The row of an id in a table, or null.
const CtrlRow* Find(std::span<const CtrlRow> rows, int id);

}  // namespace outputtable
