/*
 * Keeps a drop-down list's items, group count and committed index in step. Inserting in the middle
 * and every erasure pass through ShiftAfterInsert or ShiftAfterErase, so the committed index
 * follows its item, or becomes kErr when its item goes. Plain items come from AddString and
 * InsertString, grouped items with headers from AddItem. SetCurSel and Step both refuse headers.
 */
#include "controls/widgets/core/DropListModel.h"

#include <algorithm>

const DropListModel::Item* DropListModel::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &m_items[static_cast<size_t>(index)];
}

bool DropListModel::IsHeader(int index) const {
  const Item* it = At(index);
  return it && it->header;
}

void DropListModel::BeforeAdd() {
  if (m_items.empty()) m_groupCount = 1;  // the first group has no header
  // This runs before the second item goes in, so Count() is 1 here and SetCurSel accepts the
  // fallback only when it is 0 and item 0 is no header.
  if (m_items.size() == 1) SetCurSel(m_prevSel);
}

int DropListModel::AddString(const std::string& text) {
  BeforeAdd();
  m_items.push_back(Item{text, false, 0xFFFFFF, 0xFFFFFF});
  return Count() - 1;
}

int DropListModel::InsertString(int index, const std::string& text) {
  BeforeAdd();
  if (index < 0 || index > Count()) index = Count();
  m_items.insert(m_items.begin() + index, Item{text, false, 0xFFFFFF, 0xFFFFFF});
  // Example: committed 2, insert at 1, and committed becomes 3.
  ShiftAfterInsert(index);
  return index;
}

int DropListModel::AddItem(const std::string& text, int group, uint32_t textColour,
                           uint32_t highlightColour) {
  // With 2 groups, group 3 opens a new group and group 4 is refused. Any group up to 2 appends at
  // the end without a header.
  if (group > m_groupCount + 1) return kErr;
  Item item{text, false, textColour, highlightColour};
  if (group == m_groupCount + 1) {
    ++m_groupCount;
    item.header = true;
  }
  m_items.push_back(item);
  return Count() - 1;
}

int DropListModel::DeleteString(int index) {
  if (index < 0 || index >= Count()) return kErr;
  if (!m_items[static_cast<size_t>(index)].header) {
    m_items.erase(m_items.begin() + index);
    ShiftAfterErase(index);
    return Count();
  }
  // For a header, the list loses one group, then its items are erased one by one until the next
  // header or the end, each erase keeping the committed index right.
  --m_groupCount;
  m_items.erase(m_items.begin() + index);
  ShiftAfterErase(index);
  while (index < Count()) {
    if (m_items[static_cast<size_t>(index)].header) return 1;
    m_items.erase(m_items.begin() + index);
    ShiftAfterErase(index);
  }
  return Count();
}

void DropListModel::ResetContent() {
  m_items.clear();
  m_groupCount = 0;
  m_prevSel = 0;
  m_curSel = kErr;
}

bool DropListModel::SetCurSel(int index) {
  if (index == -1) {
    m_curSel = kErr;
    return true;
  }
  if (index < 0 || index >= Count() || IsHeader(index)) return false;
  m_curSel = index;
  return true;
}

void DropListModel::ShiftAfterInsert(int index) {
  if (m_curSel >= index) ++m_curSel;
}

void DropListModel::ShiftAfterErase(int index) {
  if (m_curSel == index)
    m_curSel = kErr;
  else if (m_curSel > index)
    --m_curSel;
}

int DropListModel::Step(int from, int dir) const {
  const int n = Count();
  if (n == 0) return kErr;
  dir = dir < 0 ? -1 : 1;
  int i = from;
  // A from outside the list starts just before the first item when going forward, or just after
  // the last when going back.
  if (i < 0 || i >= n) i = dir > 0 ? -1 : n;
  for (int j = i + dir; j >= 0 && j < n; j += dir)
    if (!IsHeader(j)) return j;
  // Example: items a, b, header. From 2 stepping +1 finds nothing ahead and from is a header, so
  // the search turns back and returns 1.
  if (from >= 0 && from < n && !IsHeader(from)) return from;
  // Nothing that way: the nearest choosable item the other way.
  for (int j = std::clamp(i, 0, n - 1); j >= 0 && j < n; j -= dir)
    if (!IsHeader(j)) return j;
  return kErr;
}
