// The keyboard ring of a page's or dialog's fields: Tab, Enter and the
// arrows walk one fixed order of field ids, pass over the fields that cannot
// take the focus now and wrap at the ends. Every page and dialog that walks
// its fields by the keyboard walks them through one of these; what the ring
// holds (its order) and what a move shows besides the focus are the page's.
//
// The ring keeps its own place and moves it at once, one step per key, and
// its host puts the focus there before the key's handler returns. So n keys
// in a burst (a held key's auto-repeat, a fast typist, a busy machine) move
// exactly n steps, and what is typed next goes to the field the last step
// reached. A key that was already waiting for a field an earlier step of the
// burst has left counts from the ring's place, not from that field.
//
// Threads: the UI thread only; the host's calls come back on it.
#pragma once

#include <vector>

// What the ring asks of the page or dialog whose fields it walks.
class IKeyRingHost {
 public:
  virtual ~IKeyRingHost() = default;
  // Whether field `id` can take the focus now (shown and enabled).
  virtual bool CanFocus(int id) const = 0;
  // Put the focus on field `id` now. `from` is the field the move leaves (0
  // from outside the ring); `forward` says which way the ring went.
  virtual void FocusField(int id, int from, bool forward) = 0;
};

class KeyRing {
 public:
  enum class Way { kBack, kOn };

  explicit KeyRing(IKeyRingHost& host, std::vector<int> order = {});
  KeyRing(const KeyRing&) = delete;
  KeyRing& operator=(const KeyRing&) = delete;

  // The fields in ring order; an id appears once. The place is kept while
  // it is still in the order.
  void SetOrder(std::vector<int> order);
  const std::vector<int>& Order() const { return m_order; }
  bool Contains(int id) const { return IndexOf(id) >= 0; }
  // Where the ring last put the focus; 0 before its first move.
  int Place() const { return m_place; }

  // One key in field `keyed`, which `keyedHoldsFocus` tells still has the
  // focus: one step `way` now. A key whose field has lost the focus since it
  // was sent steps from the ring's place. A field outside the ring moves
  // nothing. The field reached, 0 when none can take the focus.
  int Step(Way way, int keyed, bool keyedHoldsFocus);
  // Into the ring from outside: its first (kOn) or last (kBack) field that
  // can take the focus; 0 when none can.
  int Enter(Way way);
  // Straight to field `to` (Enter down a band's column), leaving `keyed` as
  // Step counts it; 0 when `to` cannot take the focus.
  int Jump(int to, int keyed, bool keyedHoldsFocus);
  // The field a step `way` from `from` reaches, without moving: from outside
  // the ring the first or last; 0 when no field can take the focus.
  int After(int from, Way way) const;
  // The field a key in `keyed` counts from (see Step).
  int From(int keyed, bool keyedHoldsFocus) const;

 private:
  int IndexOf(int id) const;
  int MoveTo(int to, int from, Way way);

  IKeyRingHost& m_host;
  std::vector<int> m_order;
  int m_place = 0;
};
