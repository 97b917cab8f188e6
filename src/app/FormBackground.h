// The main form's own background: the face in the language and lock state,
// the labels above the selectors, the title and, while the outputs are
// locked, the lock notice over the page area; and the window drag a press
// on that background starts (the window manager's own move on Wayland).
//
// UI thread only.
#pragma once

#include <QPoint>
#include <QRect>
#include <map>

class QWidget;

class FormBackground {
 public:
  FormBackground(QWidget& form, const std::map<int, QWidget*>& controls) : m_form(form), m_controls(controls) {}

  void Paint(QRect pageArea);
  // From now on a press anywhere on the form's background drags the window.
  void ArmDrag();
  void OnLButtonDown(QPoint pos);
  void OnMouseMove(QPoint globalPos);
  void OnLButtonUp();

 private:
  QWidget& m_form;
  const std::map<int, QWidget*>& m_controls;
  QRect m_dragArea;
  bool m_dragging = false;
  QPoint m_dragOrigin;
};
