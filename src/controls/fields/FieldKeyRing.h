// The widget side of a page's or dialog's key ring (core/KeyRing.h): the
// page names its fields by id and looks each up as a widget; a field can
// take the focus while shown and enabled (or as the page decides); a move
// gives the widget the focus at once, the page's own work done before and
// after it. The page's key handler calls Step, Jump or Enter and returns,
// so the next key already finds the focus where this one put it.
//
// Threads: the UI thread only.
#pragma once

#include <functional>
#include <vector>

#include "controls/fields/core/KeyRing.h"

class QWidget;

class FieldKeyRing : public IKeyRingHost {
 public:
  using Lookup = std::function<QWidget*(int id)>;
  using Reachable = std::function<bool(int id)>;
  // (field reached, field left or 0, forward)
  using Moved = std::function<void(int id, int from, bool forward)>;

  explicit FieldKeyRing(Lookup lookup, std::vector<int> order = {});

  // What decides whether a field can take the focus, in place of "shown and
  // enabled".
  void SetReachable(Reachable reachable) { m_reachable = std::move(reachable); }
  // Runs before the field takes the focus (the field being left still has it).
  void SetBeforeMove(Moved before) { m_before = std::move(before); }
  // Runs once the field has the focus.
  void SetAfterMove(Moved after) { m_after = std::move(after); }

  KeyRing& Ring() { return m_ring; }
  void SetOrder(std::vector<int> order) { m_ring.SetOrder(std::move(order)); }

  // A key in `field`, whose ring id is `keyed`: KeyRing::Step, told whether
  // the field still has its window's focus. A null `field` is a message that
  // names `keyed` itself, which then counts as it is.
  int Step(KeyRing::Way way, int keyed, const QWidget* field);
  // Enter down a column: KeyRing::Jump.
  int Jump(int to, int keyed, const QWidget* field);
  int Enter(KeyRing::Way way) { return m_ring.Enter(way); }
  // The ring id a key in `field` counts from.
  int From(int keyed, const QWidget* field) const;

  bool CanFocus(int id) const override;
  void FocusField(int id, int from, bool forward) override;

 private:
  static bool HoldsFocus(const QWidget* field);

  Lookup m_lookup;
  Reachable m_reachable;
  Moved m_before;
  Moved m_after;
  KeyRing m_ring;
};
