// Holds a widget's painting while a load moves many of its controls at once.
// The skinned controls draw themselves at once when their state changes (so
// a change shows before the handler that made it returns); a page that
// loads a hundred of them would draw itself under each of them again. Held,
// nothing draws, and the widget draws once, whole, at the next paint after
// the hold ends. A hold inside another hold, or on a widget whose parent
// holds it, changes nothing.
//
// UI thread only.
#pragma once

#include <QWidget>

class PaintHold {
 public:
  explicit PaintHold(QWidget* w) : m_widget(w), m_held(w && w->updatesEnabled()) {
    if (m_held) m_widget->setUpdatesEnabled(false);
  }
  ~PaintHold() {
    if (m_held) m_widget->setUpdatesEnabled(true);
  }
  PaintHold(const PaintHold&) = delete;
  PaintHold& operator=(const PaintHold&) = delete;

 private:
  QWidget* m_widget;
  bool m_held;
};
