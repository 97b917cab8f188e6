// The items of a drop-down list and what is chosen among them, without any
// window: the item records with their group headers, the group count, the
// committed item and the item a closing list falls back to. The pointer's
// highlight in an open list is the view's business and never commits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DropListModel {
 public:
  struct Item {
    std::string text;  // UTF-8
    bool header = false;
    uint32_t textColour = 0xFFFFFF;       // 0x00BBGGRR
    uint32_t highlightColour = 0xFFFFFF;  // text colour while highlighted
  };
  static constexpr int kErr = -1;

  // Appends a plain item; adding the second item of a list commits the
  // fallback item (0 unless set), as a list filled one by one shows its first
  // entry. Returns the new index.
  int AddString(const std::string& text);
  // Inserts a plain item at index (at the end when index is negative or past
  // it), keeping the committed item; returns its index.
  int InsertString(int index, const std::string& text);
  // Appends an item of group `group`; group count + 1 opens a new group with
  // a header. kErr for a group more than one past the last.
  int AddItem(const std::string& text, int group, uint32_t textColour, uint32_t highlightColour);
  // Removes an item, or a header with its items up to the next header.
  // kErr past the end; an item gives the count left; a header gives 1 when it
  // stopped at a next header, else the count left.
  int DeleteString(int index);
  void ResetContent();

  int Count() const { return static_cast<int>(m_items.size()); }
  const Item* At(int index) const;
  bool IsHeader(int index) const;
  int GroupCount() const { return m_groupCount; }

  // The committed item, kErr for none.
  int GetCurSel() const { return m_curSel; }
  // Commits an item; -1 clears it; other indexes outside the list, and
  // headers, change nothing. True when accepted.
  bool SetCurSel(int index);
  int GetPrevSel() const { return m_prevSel; }
  void SetPrevSel(int index) { m_prevSel = index; }

  // The nearest item that may be chosen from `from` stepping by `dir`
  // (+1 / -1), skipping headers; `from` itself when none lies that way and it
  // may be chosen; kErr when the list has nothing to choose.
  int Step(int from, int dir) const;

 private:
  void BeforeAdd();
  void ShiftAfterInsert(int index);
  void ShiftAfterErase(int index);

  std::vector<Item> m_items;
  int m_groupCount = 0;
  int m_prevSel = 0;
  int m_curSel = kErr;
};
