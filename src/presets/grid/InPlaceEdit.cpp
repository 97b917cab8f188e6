/*
 * Implements the line editor laid over one grid cell. The constructor opens it on the viewport and
 * sets the text, selection and caret from the key that started the edit. event and OnKeyDown
 * decide which keys end it: they store that key and give the grid the focus. Losing the focus runs
 * EndEdit, which reports to the grid's OnEndInPlaceEdit and schedules deletion.
 */
#include "presets/grid/InPlaceEdit.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>

#include "presets/grid/GridCtrl.h"


int GridNavKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_PageUp: return gridkey::kPrior;
    case Qt::Key_PageDown: return gridkey::kNext;
    case Qt::Key_Left: return gridkey::kLeft;
    case Qt::Key_Up: return gridkey::kUp;
    case Qt::Key_Right: return gridkey::kRight;
    case Qt::Key_Down: return gridkey::kDown;
    default: return 0;
  }
}

CInPlaceEdit::CInPlaceEdit(CGridCtrl* grid, const GridRect& rect, int style, int id, int row, int col,
                           const std::string& text, int firstKey)
    : QLineEdit(grid->viewport()),
      m_grid(grid),
      m_row(row),
      m_col(col),
      m_initialText(QString::fromStdString(text)),
      m_exitOnArrows(firstKey != gridkey::kLButton),
      m_rect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)) {
  setObjectName(QString::number(id));
  setAlignment((style == gridedit::kRight    ? Qt::AlignRight
                : style == gridedit::kCenter ? Qt::AlignHCenter
                                             : Qt::AlignLeft) |
               Qt::AlignVCenter);
  setGeometry(m_rect);
  setFont(grid->MakeFont(grid->GetLogFont()));
  setText(m_initialText);
  show();
  setFocus(Qt::OtherFocusReason);
  // The typed flag marks a character key; masking it off leaves the character, so a typed 'a'
  // replaces the whole text with "a".
  const bool typed = firstKey & gridkey::kTyped;
  const int key = firstKey & ~gridkey::kTyped;
  if (typed) {
    selectAll();
    insert(QString(QChar(key)));
  } else if (key == gridkey::kLButton || key == gridkey::kReturn) {
    deselect();
    setCursorPosition(static_cast<int>(this->text().size()));
  } else if (key == gridkey::kBack) {
    deselect();
    setCursorPosition(static_cast<int>(this->text().size()));
    backspace();
  } else {
    selectAll();
  }
}

bool CInPlaceEdit::event(QEvent* e) {
  // Alt combinations belong to nobody while a cell is edited.
  if (e->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(e)->modifiers() & Qt::AltModifier)) {
    e->accept();
    return true;
  }
  // Tab must reach the editor, not move the dialog's focus.
  if (e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
      keyPressEvent(static_cast<QKeyEvent*>(e));
      return true;
    }
  }
  return QLineEdit::event(e);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* e) { OnKeyDown(e); }

void CInPlaceEdit::OnKeyDown(QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  // When arrows do not exit, only Ctrl with a navigation key ends the edit; a plain arrow falls
  // through to the line edit and moves the caret.
  if (const int nav = GridNavKey(e->key()); nav != 0 && (m_exitOnArrows || ctrl)) {
    m_lastKey = static_cast<unsigned>(nav);
    // Giving the grid the focus causes the focus-out that runs EndEdit, so the key must be stored
    // first.
    if (m_grid) m_grid->setFocus(Qt::OtherFocusReason);
    return;
  }
  switch (e->key()) {
    case Qt::Key_Escape:
      // Escape restores the starting text before the edit ends, so the grid receives the unchanged
      // value.
      setText(m_initialText);
      m_lastKey = gridkey::kEscape;
      if (m_grid) m_grid->setFocus(Qt::OtherFocusReason);
      return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      m_lastKey = gridkey::kTab;
      if (m_grid) m_grid->setFocus(Qt::OtherFocusReason);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      m_lastKey = gridkey::kReturn;
      if (m_grid) m_grid->setFocus(Qt::OtherFocusReason);
      return;
    default: break;
  }
  // Typing stops at the limit; a longer text the cell already had is shown
  // whole and may only shrink.
  const QString typed = e->text();
  if (!typed.isEmpty() && typed.at(0).isPrint() && !ctrl) {
    const auto now = text().size();
    const auto after = now - selectedText().size() + typed.size();
    // after is the length once the selection is replaced; a key is dropped only if that is over
    // the limit and longer than now. For example, 10 characters with 3 selected plus one key gives
    // 8, which is allowed whatever the limit.
    if (after > gridedit::kMaxTyped && after > now) return;
  }
  QLineEdit::keyPressEvent(e);
  if (!typed.isEmpty()) Widen();
}

void CInPlaceEdit::Widen() {
  // Two spaces of margin are added. The editor only grows to the right, never past the viewport's
  // last pixel, and never shrinks.
  const int width = fontMetrics().horizontalAdvance(text() + "  ");
  if (width <= m_rect.width() || !m_grid) return;
  const int right = std::min(m_rect.left() + width, m_grid->viewport()->width() - 1);
  if (right <= m_rect.right()) return;
  m_rect.setRight(right);
  setGeometry(m_rect);
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* e) { OnKillFocus(e); }

void CInPlaceEdit::OnKillFocus(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // A popup of the editor's own (none is shown) would not end the edit.
  if (e->reason() == Qt::PopupFocusReason) return;
  EndEdit();
}

void CInPlaceEdit::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

void CInPlaceEdit::EndEdit() {
  // m_ended keeps a second focus loss or a direct call from reporting twice.
  if (m_ended) return;
  m_ended = true;
  if (m_grid)
    m_grid->OnEndInPlaceEdit(
        EndEditInfo(static_cast<GridCore*>(m_grid.data()), m_row, m_col, text().toStdString(), m_lastKey));
  hide();
  deleteLater();
}
