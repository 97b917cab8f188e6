/*
 * Adds per-column option lists to the grid: text written to a listed column is checked against its
 * list, SetItemOption writes a list entry by its index, and cells of listed columns are edited in
 * a CInPlaceList instead of the plain editor.
 */
#include "presets/grid/ComboGridCtrl.h"

#include "presets/grid/InPlaceList.h"

CComboGridCtrl::CComboGridCtrl(QWidget* parent) : CGridCtrl(parent, 0, 0, 0, 0) {}

bool CComboGridCtrl::SetColumnOptions(int col, const std::vector<std::string>& options) {
  return m_options.Set(col, GetFixedColumnCount(), options);
}

bool CComboGridCtrl::SetItemText(int row, int col, const std::string& text) {
  if (!m_options.Passes(row, col, GetFixedRowCount(), text)) return false;
  return CGridCtrl::SetItemText(row, col, text);
}

bool CComboGridCtrl::SetItem(const GridItem* item) {
  // A null item or a missing cell fails; the list check applies only when the item's mask carries
  // text.
  if (!item || !GetCell(item->row, item->col)) return false;
  if ((item->mask & gridmask::kText) && !m_options.Passes(item->row, item->col, GetFixedRowCount(), item->text))
    return false;
  return CGridCtrl::SetItem(item);
}

bool CComboGridCtrl::SetItemOption(int row, int col, int index) {
  const std::vector<std::string>* options = m_options.Find(col);
  // E.g. with options {"A", "B"}, index 1 writes "B", while index 2 or -1 fails and writes
  // nothing.
  if (!options || index < 0 || static_cast<size_t>(index) >= options->size()) return false;
  return CGridCtrl::SetItemText(row, col, (*options)[index]);
}

void CComboGridCtrl::CreateInPlaceEditControl(const GridRect& rect, int style, int id, int row, int col,
                                              const std::string& text, int firstKey) {
  const std::vector<std::string>* options = m_options.Find(col);
  if (!options) {
    CGridCtrl::CreateInPlaceEditControl(rect, style, id, row, col, text, firstKey);
    return;
  }
  // The list is built with m_listStyle, not with the style passed in.
  AdoptEditor(new CInPlaceList(this, rect, m_listStyle, id, row, col, *options, text, firstKey));
}
