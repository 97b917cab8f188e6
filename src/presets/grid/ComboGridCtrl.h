// The grid with option lists: a column given a list accepts only one of its
// texts in its scrolling rows, and its cells are edited in a drop-down list.
// Without lists it is the plain grid.
#pragma once

#include <string>
#include <vector>

#include "presets/grid/GridCtrl.h"
#include "presets/grid/core/GridColumnOptions.h"

class CComboGridCtrl : public CGridCtrl {
  Q_OBJECT
 public:
  explicit CComboGridCtrl(QWidget* parent = nullptr);

  // False for a fixed column; a second list for a column replaces the first.
  bool SetColumnOptions(int col, const std::vector<std::string>& options);
  const std::vector<std::string>* FindColumnOptions(int col) const { return m_options.Find(col); }
  bool SetItemText(int row, int col, const std::string& text) override;
  bool SetItem(const GridItem* item) override;
  bool SetItemOption(int row, int col, int index);
  // 2: a list with an edit field; 3: a plain list.
  void SetListStyle(int style) { m_listStyle = style; }
  int GetListStyle() const { return m_listStyle; }

  void CreateInPlaceEditControl(const GridRect& rect, int style, int id, int row, int col,
                                const std::string& text, int firstKey) override;

 private:
  GridColumnOptions m_options;
  int m_listStyle = 2;
};
