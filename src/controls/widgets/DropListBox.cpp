/*
 * Draws and drives the rows of a drop-down list over a model it does not own, showing a slice that
 * starts at the scroll bar's value. Relayout derives the scroll bar's visibility and range from
 * the item count, the item height and the widget height; it runs on every resize and every open.
 * Pointer moves and arrow keys move only the highlight. Choosing needs a press inside the list
 * followed by its release, or Enter, and then emits chosen with the row index.
 */
#include "controls/widgets/DropListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "controls/widgets/WinDrawText.h"

CDropListBox::CDropListBox(DropListModel* model, QWidget* parent)
    : QWidget(parent), m_model(model), m_scroll(new QScrollBar(Qt::Vertical, this)) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  m_scroll->setFocusPolicy(Qt::NoFocus);
  connect(m_scroll, &QScrollBar::valueChanged, this, [this] { update(); });
}

// Later calls are ignored even when they carry another font. A cellHeight of zero or less keeps
// the current item height.
void CDropListBox::SetFont(const QFont& font, int cellHeight) {
  if (m_fontSet) return;
  m_fontSet = true;
  m_font = font;
  m_boldFont = font;
  m_boldFont.setBold(true);
  QWidget::setFont(font);
  if (cellHeight > 0) m_itemHeight = cellHeight;
  Relayout();
}

void CDropListBox::SetColors(COLORREF face) {
  m_face = m_frame = ToQColor(face);
  repaint();
}

void CDropListBox::SetHighlightColor(COLORREF colour) {
  m_highlightFace = ToQColor(colour);
  repaint();
}

bool CDropListBox::HasScrollBar() const { return !m_scroll->isHidden(); }

// Example: 10 items of 16 pixels in a list 100 high need 160 pixels, so the bar shows. Six full
// rows fit, the range is 0 to 4 and a page is 6 rows.
void CDropListBox::Relayout() {
  const int total = m_model->Count() * m_itemHeight;
  const bool scroll = total > height();
  const int w = m_scroll->sizeHint().width();
  m_scroll->setGeometry(width() - w, 0, w, height());
  m_scroll->setVisible(scroll);
  m_scroll->setRange(0, scroll ? m_model->Count() - height() / std::max(1, m_itemHeight) : 0);
  m_scroll->setPageStep(std::max(1, height() / std::max(1, m_itemHeight)));
  update();
}

int CDropListBox::Top() const { return HasScrollBar() ? m_scroll->value() : 0; }

// Rows above the scroll position get a negative y. The cell ends at the scroll bar when the bar is
// shown.
QRect CDropListBox::ItemRect(int index) const {
  const int right = HasScrollBar() ? m_scroll->x() : width();
  return QRect(0, (index - Top()) * m_itemHeight, right, m_itemHeight);
}

int CDropListBox::ItemAt(QPoint pos) const {
  if (!rect().contains(pos) || (HasScrollBar() && pos.x() >= m_scroll->x())) return -1;
  const int i = Top() + pos.y() / std::max(1, m_itemHeight);
  return i < m_model->Count() ? i : -1;
}

// -1 is accepted and clears the highlight. Other indexes outside the model are ignored.
void CDropListBox::SetHighlight(int index) {
  if (index < -1 || index >= m_model->Count()) return;
  if (m_highlight == index) return;
  m_highlight = index;
  EnsureVisible(index);
  update();
}

// Example: with 6 rows in view and the bar at 0, index 8 moves the bar to 3, so rows 3 to 8 show.
void CDropListBox::EnsureVisible(int index) {
  if (index < 0 || !HasScrollBar()) return;
  const int rows = std::max(1, height() / std::max(1, m_itemHeight));
  if (index < m_scroll->value()) m_scroll->setValue(index);
  if (index >= m_scroll->value() + rows) m_scroll->setValue(index - rows + 1);
}

// The highlight is reset before the scroll is zeroed. Otherwise SetHighlight would return early
// when the committed item equals the old highlight and skip scrolling it into view.
void CDropListBox::Open() {
  m_pressInside = false;
  Relayout();
  m_highlight = -1;
  if (HasScrollBar()) m_scroll->setValue(0);
  SetHighlight(m_model->GetCurSel());
  update();
}

void CDropListBox::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Relayout();
}

void CDropListBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), m_face);
  const int first = Top();
  // One extra row covers a partly visible last row.
  const int rows = height() / std::max(1, m_itemHeight) + 1;
  const int last = std::min(m_model->Count(), first + rows);
  // Every face before any text: a name's lowest ink (an underscore) lies on
  // the outline the next row shares, where that row's face would cover it.
  for (int i = first; i < last; ++i) DrawItem(p, i, false);
  for (int i = first; i < last; ++i) DrawItem(p, i, true);
}

void CDropListBox::DrawItem(QPainter& p, int index, bool text) {
  const DropListModel::Item* item = m_model->At(index);
  if (!item) return;
  // One pixel larger all round: neighbouring outlines merge into single lines.
  const QRect r = ItemRect(index).adjusted(-1, -1, 1, 1);
  // Headers never take the highlight colour.
  const bool lit = index == m_highlight && !item->header;
  if (!text) {
    p.setPen(m_frame);
    p.setBrush(lit ? m_highlightFace : m_face);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    return;
  }
  const QColor ink = ToQColor(lit ? item->highlightColour : item->textColour);
  // A line of the font is a pixel taller than a row: raised by one, a
  // name's underscore stays inside its own row.
  QRect tr = r.translated(0, -1);
  tr.setLeft(4);
  tr.setRight(r.right() - 5);
  const QString name = QString::fromStdString(item->text);
  p.setPen(ink);
  if (item->header) {
    p.setFont(m_boldFont);
    // The header's rectangle is cut to its measured width, so the text stays at the left. The rule
    // then runs along its middle, from 2 pixels past the text to 2 pixels short of the scroll bar
    // or right edge.
    const int w = QFontMetrics(m_boldFont).horizontalAdvance(name);
    const QRect measured(tr.left(), tr.top(), w, tr.height());
    wintext::DrawText(p, measured, name, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    const int y = measured.top() + measured.height() / 2;
    const int right = (HasScrollBar() ? m_scroll->x() : width()) - 2;
    p.drawLine(measured.right() + 2, y, right, y);
  } else {
    p.setFont(m_font);
    wintext::DrawText(p, tr, name, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS);
  }
}

void CDropListBox::mouseMoveEvent(QMouseEvent* e) {
  const int i = ItemAt(e->position().toPoint());
  if (i >= 0) SetHighlight(i);
}

void CDropListBox::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && ItemAt(e->position().toPoint()) >= 0) m_pressInside = true;
}

void CDropListBox::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const bool pressed = m_pressInside;
  m_pressInside = false;
  // The release of the click that opened the list chooses nothing.
  if (!pressed) return;
  const int i = ItemAt(e->position().toPoint());
  if (i >= 0 && !m_model->IsHeader(i)) emit chosen(i);
}

void CDropListBox::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // A negative result from Step leaves the highlight where it is.
      const int next = m_model->Step(m_highlight, e->key() == Qt::Key_Up ? -1 : 1);
      if (next >= 0) SetHighlight(next);
      return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (m_highlight >= 0 && !m_model->IsHeader(m_highlight)) emit chosen(m_highlight);
      return;
    case Qt::Key_Escape:
      emit cancelled();
      return;
    default:
      e->ignore();
  }
}

void CDropListBox::wheelEvent(QWheelEvent* e) {
  // Upward wheel movement scrolls toward the top. One notch of 120 moves 3 rows, and the scroll
  // bar keeps the value within its range.
  if (HasScrollBar()) m_scroll->setValue(m_scroll->value() - e->angleDelta().y() / 40);
  e->accept();
}
