/*
 * Keeps an ordered list of tabs, each a text plus an index into a shared image list, together with
 * the index of the current tab. It lays the tabs out left to right in one row and paints them in
 * one of three ways chosen by the draw type. Every change to the tabs, images, colour or draw type
 * ends in update(), so each paint reads the latest state. GetItemRect is the single source of
 * layout: HitTest, the background fill and both paint paths measure through it, and PageRect
 * places the page area under the row. A left press on another tab makes it current, refreshes the
 * cursor and then emits selChange.
 */
#include "controls/widgets/BaseTabCtrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <algorithm>

#include "res/SkinPainter.h"

namespace {
// Serves as both the row's top edge and the x where the first tab starts.
constexpr int kRowTop = 2;
constexpr int kTabPadding = 12;
}  // namespace

CBaseTabCtrl::CBaseTabCtrl(int drawType, QWidget* parent) : QWidget(parent), m_tracker(this, false) {
  EnableDraw(drawType);
}

CBaseTabCtrl::~CBaseTabCtrl() = default;

void CBaseTabCtrl::SetBkgndColor(COLORREF colour) {
  m_background = colour;
  update();
}

bool CBaseTabCtrl::EnableDraw(int type) {
  if (type < 0 || type > 2) return false;
  m_drawType = type;
  update();
  return true;
}

int CBaseTabCtrl::InsertItem(int index, const QString& text, int image) {
  // Out-of-range indexes are clamped rather than refused: -5 inserts first, and 99 with three tabs
  // appends at 3. The return value is where the tab actually landed.
  index = std::clamp(index, 0, GetItemCount());
  m_tabs.insert(m_tabs.begin() + index, Tab{text, image});
  // The first tab put into an empty control becomes current. An insert at or before the current
  // tab moves the index up so the same tab stays current: with current 2, inserting at 1 gives
  // current 3.
  if (m_cur < 0)
    m_cur = 0;
  else if (index <= m_cur)
    ++m_cur;
  update();
  return index;
}

bool CBaseTabCtrl::DeleteItem(int index) {
  if (index < 0 || index >= GetItemCount()) return false;
  m_tabs.erase(m_tabs.begin() + index);
  // Removing the current tab makes the first remaining tab current, or none once the list is
  // empty. Removing a tab before the current one shifts the index down to keep pointing at the
  // same tab.
  if (m_cur == index)
    m_cur = GetItemCount() ? 0 : -1;
  else if (m_cur > index)
    --m_cur;
  update();
  return true;
}

void CBaseTabCtrl::DeleteAllItems() {
  m_tabs.clear();
  m_cur = -1;
  update();
}

QString CBaseTabCtrl::GetItemText(int index) const {
  return index >= 0 && index < GetItemCount() ? m_tabs[static_cast<size_t>(index)].text : QString();
}

int CBaseTabCtrl::SetCurSel(int index) {
  const int old = m_cur;
  // -1 is accepted and clears the selection. Any other out-of-range index changes nothing and also
  // returns -1.
  if (index < -1 || index >= GetItemCount()) return -1;
  m_cur = index;
  update();
  return old;
}

void CBaseTabCtrl::SetImageList(const std::vector<QPixmap>& images) {
  m_images = images;
  update();
}

const QPixmap* CBaseTabCtrl::Image(int index) const {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  const int image = m_tabs[static_cast<size_t>(index)].image;
  // A tab may name an image past the end of a shorter image list; such a tab simply gets no icon.
  if (image < 0 || image >= static_cast<int>(m_images.size())) return nullptr;
  return &m_images[static_cast<size_t>(image)];
}

int CBaseTabCtrl::RowHeight() const {
  if (m_tabs.empty()) return 0;
  // Draw type 0 takes the style's vertical tab spacing; the other types use a fixed 8 pixels over
  // the font height.
  if (m_drawType == 0) return fontMetrics().height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, nullptr, this);
  return fontMetrics().height() + 8;
}

QRect CBaseTabCtrl::GetItemRect(int index) const {
  if (index < 0 || index >= GetItemCount()) return {};
  const QFontMetrics fm = fontMetrics();
  int x = kRowTop;
  // Widths are summed from the first tab up to the requested one, so the cost grows with the
  // index. The index was range-checked above, which is what ends the loop. For example, 40 px of
  // text with an image list and an image gives 40 + 12 + 19 = 71.
  for (int i = 0;; ++i) {
    const Tab& t = m_tabs[static_cast<size_t>(i)];
    int w = fm.horizontalAdvance(t.text) + kTabPadding + (HasImageList() && t.image >= 0 ? 19 : 0);
    if (m_drawType == 0)  // the style's tabs keep margins of their own
      w = fm.horizontalAdvance(t.text) + style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this);
    if (i == index) return QRect(x, kRowTop, w, RowHeight());
    x += w;
  }
}

int CBaseTabCtrl::HitTest(QPoint pos) const {
  // The search runs from the last tab, so where two rectangles share an edge the later tab wins.
  for (int i = GetItemCount() - 1; i >= 0; --i)
    if (GetItemRect(i).contains(pos)) return i;
  return -1;
}

QRect CBaseTabCtrl::PageRect() const {
  // Without tabs the page starts at the top. Otherwise it starts below the row, and it is inset 2
  // pixels on every side.
  const int top = m_tabs.empty() ? 0 : kRowTop + RowHeight();
  return rect().adjusted(2, top + 2, -2, -2);
}

QColor CBaseTabCtrl::BackgroundColor() const {
  return m_background == kSystemFace ? CSkinPainter::SystemFaceColor() : ToQColor(m_background);
}

COLORREF CBaseTabCtrl::GetTabColor(bool) const { return 255; }

COLORREF CBaseTabCtrl::GetTabTextColor(bool) const {
  const QColor c = palette().color(QPalette::WindowText);
  return RGB(c.red(), c.green(), c.blue());
}

void CBaseTabCtrl::paintEvent(QPaintEvent*) { OnPaint(); }

void CBaseTabCtrl::OnEraseBkgnd(QPainter& p) {
  p.fillRect(rect(), CSkinPainter::SystemFaceColor());
  QRect u;
  // The union of all tab rectangles stays null when there are no tabs, and the fallback rectangle
  // below stands in for it.
  for (int i = 0; i < GetItemCount(); ++i) u |= GetItemRect(i);
  const int h = u.height();
  const QRect inflated = u.isNull() ? QRect(-2, -3, 4, 6) : u.adjusted(-2, -3, 2, 3);
  const QColor back = BackgroundColor();
  // The system face is painted first. The background colour then covers the strip above the row, a
  // 2-pixel column on the left and everything from the row's right end onward.
  p.fillRect(QRect(0, 0, width(), std::max(0, inflated.top() + 3)), back);
  p.fillRect(QRect(0, 0, 2, h + 2), back);
  const int x = inflated.width() - 2;
  p.fillRect(QRect(x, 0, std::max(0, width() - x), h + 2), back);
}

void CBaseTabCtrl::PaintStyled(QPainter& p) {
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  // The frame starts 2 pixels above the page rectangle, where the tab row ends.
  frame.rect = rect().adjusted(0, PageRect().top() - 2, 0, 0);
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
  for (int i = 0; i < GetItemCount(); ++i) {
    // With draw type 1 the style draws only the frame, and each tab goes to the derived class with
    // its own rectangle.
    if (m_drawType == 1) {
      DrawRecord rec{&p, i, i == m_cur, GetItemRect(i)};
      DrawItem(rec);
      continue;
    }
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.rect = GetItemRect(i);
    opt.text = GetItemText(i);
    opt.shape = QTabBar::RoundedNorth;
    const int n = GetItemCount();
    // The position lets the style shape the end tabs. With three tabs, 0 is Beginning, 1 is Middle
    // and 2 is End; a lone tab is OnlyOneTab.
    opt.position = n == 1 ? QStyleOptionTab::OnlyOneTab
                   : i == 0 ? QStyleOptionTab::Beginning
                   : i == n - 1 ? QStyleOptionTab::End
                                : QStyleOptionTab::Middle;
    if (i == m_cur) opt.state |= QStyle::State_Selected;
    if (const QPixmap* pm = Image(i)) opt.icon = QIcon(*pm);
    style()->drawControl(QStyle::CE_TabBarTab, &opt, &p, this);
  }
}

void CBaseTabCtrl::OnPaint() {
  QPainter p(this);
  OnEraseBkgnd(p);
  p.setFont(font());
  // Types 0 and 1 both go through the style frame; only type 2 reaches the derived border and tab
  // calls below.
  if (m_drawType != 2) {
    PaintStyled(p);
    return;
  }
  DrawRecord rec;
  rec.dc = &p;
  rec.rect = rect();
  rec.rect.setTop(PageRect().top() - 2);
  DrawMainBorder(rec);
  if (m_tabs.empty()) return;
  // One record is reused. It keeps the painter from the border call, and item, selected and rect
  // are reset for each tab.
  for (int i = GetItemCount() - 1; i >= 0; --i) {
    if (i == m_cur) continue;
    rec.item = i;
    rec.selected = false;
    rec.rect = GetItemRect(i).adjusted(0, 0, 0, -2);
    DrawItem(rec);
    DrawItemBorder(rec);
  }
  // With no current tab every tab has been drawn unselected.
  if (m_cur < 0) return;
  rec.item = m_cur;
  rec.selected = true;
  rec.rect = GetItemRect(m_cur).adjusted(0, -2, 0, 2);
  DrawItem(rec);
  DrawItemBorder(rec);
}

void CBaseTabCtrl::OnMouseMove(QPoint pos) {
  const int i = HitTest(pos);
  m_tracker.SetHandCursor(i >= 0 && i != 3 && i != m_cur);
}

void CBaseTabCtrl::mouseMoveEvent(QMouseEvent* e) {
  OnMouseMove(e->position().toPoint());
  QWidget::mouseMoveEvent(e);
}

void CBaseTabCtrl::mousePressEvent(QMouseEvent* e) {
  const int i = HitTest(e->position().toPoint());
  // Only a left press on a tab other than the current one changes the selection. The cursor is
  // re-evaluated at once, because the pressed tab is now current.
  if (e->button() == Qt::LeftButton && i >= 0 && i != m_cur) {
    SetCurSel(i);
    OnMouseMove(e->position().toPoint());
    emit selChange(i);
  }
  QWidget::mousePressEvent(e);
}

void CBaseTabCtrl::leaveEvent(QEvent* e) {
  m_tracker.SetHandCursor(false);
  QWidget::leaveEvent(e);
}
