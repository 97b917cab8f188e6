/*
 * Implements the combo-box editor of an option-column cell. The constructor fills in the options,
 * widens the box and its list to the widest option, and preselects the first option that starts
 * with the cell's text. For an editable box it also sets up the edit field from the first key.
 * Ending keys hand the focus to the grid; the focus loss that follows runs EndEdit, which reports
 * the current text and schedules deletion.
 */
#include "presets/grid/InPlaceList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

#include "presets/grid/GridCtrl.h"
#include "presets/grid/InPlaceEdit.h"

CInPlaceList::CInPlaceList(CGridCtrl* grid, const GridRect& rect, int style, int id, int row, int col,
                           const std::vector<std::string>& items, const std::string& text,
                           int firstKey)
    : QComboBox(grid->viewport()),
      m_edit(this),
      m_grid(grid),
      m_initialText(QString::fromStdString(text)),
      m_row(row),
      m_col(col) {
  setObjectName(QString::number(id));
  // Both low style bits set makes a non-editable list; style 2 keeps the edit field.
  const bool plainList = (style & 3) == 3;
  setEditable(!plainList);
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(kLines);
  const QFont font = grid->MakeFont(grid->GetLogFont());
  setFont(font);
  for (const std::string& s : items) addItem(QString::fromStdString(s));
  // The dropped list is as wide as the widest option and a scroll bar.
  const QFontMetrics fm(font);
  int widest = 0;
  for (const std::string& s : items) widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(s)));
  // For example, a widest option of 80 pixels, a 16-pixel scroll bar and a 6-pixel space give 80 +
  // 16 + 12 = 108.
  m_dropWidth = widest + QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                2 * fm.horizontalAdvance(' ');
  QRect r(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom));
  if (r.width() < m_dropWidth) r.setWidth(m_dropWidth);
  setGeometry(r);
  view()->setMinimumWidth(m_dropWidth);
  // The match is by prefix; with no match nothing is selected, and an editable box shows the
  // cell's text as it was.
  const int at = m_initialText.isEmpty() ? -1 : findText(m_initialText, Qt::MatchStartsWith);
  setCurrentIndex(at);
  if (at < 0 && !plainList) setEditText(m_initialText);
  show();
  setFocus(Qt::OtherFocusReason);
  if (plainList) return;
  lineEdit()->installEventFilter(&m_edit);
  const bool typed = firstKey & gridkey::kTyped;
  const int key = firstKey & ~gridkey::kTyped;
  const int initialLen = static_cast<int>(m_initialText.size());
  QLineEdit* edit = lineEdit();
  if (typed) {
    edit->selectAll();
    edit->insert(QString(QChar(key)));
  } else if (key == gridkey::kLButton || key == gridkey::kReturn || key == gridkey::kBack) {
    // If a prefix matched a longer option, its completed tail is selected; otherwise the caret
    // sits just after the cell's text.
    edit->setSelection(initialLen, static_cast<int>(edit->text().size()) - initialLen);
    if (key == gridkey::kBack) edit->backspace();
  } else {
    edit->selectAll();
  }
}

bool CInPlaceList::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Alt keys are swallowed, and Tab and Backtab go to OnKeyDown before the dialog can move the
    // focus.
    if (k->modifiers() & Qt::AltModifier) return true;
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      OnKeyDown(k);
      return true;
    }
  }
  return QComboBox::event(e);
}

void CInPlaceList::keyPressEvent(QKeyEvent* e) {
  if (!OnKeyDown(e)) QComboBox::keyPressEvent(e);
}

bool CInPlaceList::OnKeyDown(QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  unsigned key = 0;
  // Plain arrows and pages move through the options; with Ctrl they end the
  // edit and move the grid's focus.
  if (const int nav = GridNavKey(e->key()); nav != 0 && ctrl) {
    key = static_cast<unsigned>(nav);
  } else {
    switch (e->key()) {
      case Qt::Key_Escape:
        setEditText(m_initialText);
        if (isEditable()) lineEdit()->setText(m_initialText);
        key = gridkey::kEscape;
        break;
      case Qt::Key_Tab:
      case Qt::Key_Backtab: key = gridkey::kTab; break;
      case Qt::Key_Return:
      case Qt::Key_Enter: key = gridkey::kReturn; break;
      default: return false;
    }
  }
  m_lastKey = key;
  // The key is stored before the focus moves, because the focus loss that follows ends the edit
  // with it.
  if (m_grid) m_grid->setFocus(Qt::OtherFocusReason);
  return true;
}

void CInPlaceList::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  OnKillFocus(e);
}

void CInPlaceList::OnKillFocus(QFocusEvent* e) {
  // The dropped list takes the focus for a moment; the edit goes on.
  if (e->reason() == Qt::PopupFocusReason) return;
  // The focus may only have moved between the box and its edit field; the edit ends only when
  // neither holds it.
  if (hasFocus() || (isEditable() && lineEdit()->hasFocus())) return;
  EndEdit();
}

void CInPlaceList::EndEdit() {
  if (m_ended) return;
  m_ended = true;
  if (m_grid)
    m_grid->OnEndInPlaceEdit(
        EndEditInfo(static_cast<GridCore*>(m_grid.data()), m_row, m_col, currentText().toStdString(), m_lastKey));
  hide();
  deleteLater();
}
