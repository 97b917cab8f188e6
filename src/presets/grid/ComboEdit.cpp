/*
 * Filters the combo box's line edit for the in-place list: Alt keys are swallowed, key presses go
 * to the list, and loss of focus is reported to the list without being consumed.
 */
#include "presets/grid/ComboEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "presets/grid/InPlaceList.h"

CComboEdit::CComboEdit(CInPlaceList* list) : QObject(nullptr), m_list(list) {}

bool CComboEdit::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
      auto* k = static_cast<QKeyEvent*>(e);
      // Alt combinations are swallowed.
      if (k->modifiers() & Qt::AltModifier) return true;
      // The list's answer decides whether the key press is consumed or passed on to the line edit.
      if (e->type() == QEvent::KeyPress) return m_list->OnKeyDown(k);
      break;
    }
    case QEvent::FocusOut:
      m_list->OnKillFocus(static_cast<QFocusEvent*>(e));
      break;
    default: break;
  }
  return QObject::eventFilter(watched, e);
}
