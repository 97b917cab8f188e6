// Link groups made by the output strips' link buttons and menu 962: single
// click joins or re-joins, double click starts a new group, right click
// leaves, and the menu's leave and dissolve on bit-mask groups. Equal
// g_LinkGroup values mean linked, so before a value is written every output
// outside the intended group that holds it moves to the lowest free value
// from 4096 up (outputs that shared a value move together): no operation
// links an output it did not mean to.
//
// Byte 287 of an output's block and its limiter group are written under
// ModelMutex() for that write only. UI thread only.
#pragma once

#include <functional>

class CKTV_Data;

// What a link operation needs of the strips, the page and the view.
class ILinkGroupOwner {
 public:
  virtual ~ILinkGroupOwner() = default;
  // Strip `output`'s link button: checked, showing group number `number`.
  virtual void SetLinkButton(int output, bool checked, int number) = 0;
  virtual void SetHighlight(int output, bool on) = 0;
  virtual bool IsHighlighted(int output) const = 0;
  // `output` becomes current; the page shows it and the view repaints.
  virtual void MakeCurrent(int output) = 0;
  virtual void MuteLinkedForCopy(int source, int on) = 0;
  virtual void CopyOutputChannel(int from, int to) = 0;
  virtual void SyncLinkedStrips(int source, int value) = 0;
  virtual void RedrawGraph() = 0;
  // The menu's mask of strip `output` (m_nLinkMask).
  virtual void SetStripMask(int output, int mask) = 0;
};

class LinkGroupLogic {
 public:
  static constexpr int kSingleClick = 513, kDoubleClick = 515, kRightClick = 516;
  static constexpr int kFirstSpareValue = 4096;

  explicit LinkGroupLogic(ILinkGroupOwner& owner) : m_owner(owner) {}
  void AttachData(CKTV_Data* root) { m_pData = root; }

  // The strip's WM_USER+220 event for output `output` whose link button
  // shows `linked`.
  void OnLinkButton(int output, int event, bool linked);
  // Menu 962 on the strip of `output` with the strip's mask `mask`.
  void OnLeaveLinkGroup(int output, int mask);
  void OnDissolveLinkGroup(int output, int mask);

  // The lowest value from 4096 up that no output holds.
  static int SpareValue();
  // Every output that holds `value` and for which `inGroup` is false moves
  // to one spare value.
  static void Evict(int value, const std::function<bool(int)>& inGroup);

 private:
  void Leave(int output);
  // The strips' highlights after `output` left its group.
  void UnhighlightLeaver(int output);
  // A group index b that is no longer active lets its taken-out outputs go.
  void ForgetIfInactive(int b);
  void StartGroup(int output, bool makeCurrent);
  void Join(int output, int value, int source);
  void JoinCopy(int source, int output);
  void WriteLinkByte(int output);

  ILinkGroupOwner& m_owner;
  CKTV_Data* m_pData = nullptr;
};
