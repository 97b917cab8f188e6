/*
 * Puts the grid logic of GridCore on a Qt scroll area, passing itself to the core as the
 * IGridWindow it calls back through. Qt key, mouse, wheel, timer and scroll-bar events become the
 * core's calls, and the core uses the IGridWindow methods here to read the client size, move the
 * bars, invalidate, scroll, measure text, post deferred work and notify the owner. Painting fills
 * the background, then draws the fixed corner, the heading bands and the scrolling cells inside
 * the clip box, then the grid lines. The same cell drawers build the drag image and print pages,
 * which PrintLayout splits from the scrolling rows and Print frames with a header and a footer.
 * Text files, the clipboard and drag data carry plain text.
 */
#include "presets/grid/GridCtrl.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include "controls/widgets/WinDefs.h"
#include "controls/widgets/WinDrawText.h"
#include "logic/Prompts.h"
#include "presets/grid/InPlaceEdit.h"
#include "presets/grid/core/GridTextFile.h"
#include "res/Language.h"
#include "res/PixelRatio.h"
#include "res/WinFont.h"
#include "res/core/StringTable.h"

namespace {

using namespace gridscroll;

// Drops alpha: only the red, green and blue channels reach the core's colour values.
COLORREF ToColorRef(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// An area with exclusive right and bottom edges, as the window system fills.
QRect Area(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// An inclusive cell rectangle.
QRect Cell(const GridRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)); }

// Maps navigation keys to the core's key codes, with Backtab counted as Tab. Letters become their
// upper-case ASCII code, e.g. Qt::Key_C gives 'C' (67). Every other key gives 0, which
// keyPressEvent treats as no key.
int KeyOf(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return gridkey::kTab;
    case Qt::Key_PageUp: return gridkey::kPrior;
    case Qt::Key_PageDown: return gridkey::kNext;
    case Qt::Key_End: return gridkey::kEnd;
    case Qt::Key_Home: return gridkey::kHome;
    case Qt::Key_Left: return gridkey::kLeft;
    case Qt::Key_Up: return gridkey::kUp;
    case Qt::Key_Right: return gridkey::kRight;
    case Qt::Key_Down: return gridkey::kDown;
    case Qt::Key_Delete: return gridkey::kDelete;
    default: break;
  }
  if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return 'A' + (e->key() - Qt::Key_A);
  return 0;
}

// Only Shift and Control reach the core's mouse flags; which button was used is dispatched by the
// event handlers instead.
unsigned FlagsOf(const QMouseEvent* e) {
  unsigned f = 0;
  if (e->modifiers() & Qt::ShiftModifier) f |= gridmk::kShift;
  if (e->modifiers() & Qt::ControlModifier) f |= gridmk::kControl;
  return f;
}

}  // namespace

// The counts are set after the bars are wired and before the colours and font. UpdateScrollRanges
// runs last, so the bar ranges reflect both the counts and the font just set.
CGridCtrl::CGridCtrl(QWidget* parent, int rows, int cols, int fixedRows, int fixedCols)
    : QAbstractScrollArea(parent), GridCore(static_cast<IGridWindow*>(this)), m_menu(this) {
  m_alive = true;
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::ArrowCursor);
  viewport()->setAutoFillBackground(false);
  // PaintBackground covers every pixel that no cell covers, so the viewport is neither filled
  // automatically nor erased before painting.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Bar actions, not value changes, drive scrolling, so the core's own steps decide where the view
  // lands; see OnBarAction.
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { OnBarAction(kHorz, action); });
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { OnBarAction(kVert, action); });
  // Read from the system here and again on each OnSettingChange.
  SetWheelScrollLines(QApplication::wheelScrollLines());
  SetRowCount(rows);
  SetColumnCount(cols);
  SetFixedRowCount(fixedRows);
  SetFixedColumnCount(fixedCols);
  InitColours(SystemColours());
  SetClipboard(this);
  if (GetTitleTips()) m_titleTip.Create(viewport());
  m_dropTarget.Register(this);
  // The actions carry the core's command ids as data, and ExecMenu returns that data. The third
  // action's text is filled in each time TrackPresetMenu opens the menu.
  m_menu.addAction(language::Text(strid::kGridMenuLoad))->setData(gridcmd::kLoad);
  m_menu.addAction(language::Text(strid::kGridMenuSaveAs))->setData(gridcmd::kSaveAs);
  m_menu.addAction(QString())->setData(gridcmd::kDelete);
  // The stock system font, as the window is attached.
  OnSetFont(GridLogFont{"Arial", 16, 700, false});
  UpdateScrollRanges();
}

CGridCtrl::~CGridCtrl() {
  // An open editor reports to a whole grid or not at all.
  delete m_editor.data();
  m_dropTarget.Revoke();
  m_titleTip.Hide();
  m_alive = false;
  // With the owner cleared, any notification raised while DeleteAllItems empties the grid reaches
  // nobody, because NotifyOwner then returns 0.
  m_owner = nullptr;
  DeleteAllItems();
}

// Fails only when there is no parent. The ranges are recomputed once the final geometry is set,
// because the client size depends on it.
bool CGridCtrl::Create(const QRect& rect, QWidget* parent, int ctrlId) {
  if (!parent) return false;
  setParent(parent);
  SetDlgCtrlID(this, ctrlId);
  setGeometry(rect);
  show();
  UpdateScrollRanges();
  return true;
}

void CGridCtrl::OnSettingChange() {
  OnSysColorChange();
  SetWheelScrollLines(QApplication::wheelScrollLines());
}

// Caches one font, keyed on the last logical font asked for. Repeated requests for the same font
// reuse it, while alternating between two fonts rebuilds the font on every switch.
QFont CGridCtrl::MakeFont(const GridLogFont& font) const {
  if (!m_hasCachedFont || !(m_cachedLogFont == font)) {
    m_cachedFont = winfont::Make(QString::fromStdString(font.face), font.height, font.weight, font.italic);
    m_cachedLogFont = font;
    m_hasCachedFont = true;
  }
  return m_cachedFont;
}

// Reads the current palette, so a call made after a palette change returns the new colours;
// changeEvent relies on this.
GridSysColours CGridCtrl::SystemColours() const {
  const QPalette& pal = palette();
  GridSysColours s;
  s.windowText = ToColorRef(pal.color(QPalette::Text));
  s.window = ToColorRef(pal.color(QPalette::Base));
  s.buttonFace = ToColorRef(pal.color(QPalette::Button));
  s.buttonShadow = ToColorRef(pal.color(QPalette::Dark));
  return s;
}

void CGridCtrl::OnSysColorChange() { GridCore::OnSysColorChange(SystemColours()); }

// ---------------------------------------------------------------- events

void CGridCtrl::paintEvent(QPaintEvent* e) { OnPaint(e->rect()); }

// The clip limits DrawGrid to the invalidated part, and DrawGrid reads it back from the painter as
// its clip box.
void CGridCtrl::OnPaint(const QRect& clip) {
  QPainter p(viewport());
  p.setClipRect(clip);
  DrawGrid(p);
}

void CGridCtrl::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  OnSize();
}

// A palette change is handled like a system colour change and re-reads SystemColours.
void CGridCtrl::changeEvent(QEvent* e) {
  QAbstractScrollArea::changeEvent(e);
  if (e->type() == QEvent::PaletteChange) OnSysColorChange();
}

bool CGridCtrl::focusNextPrevChild(bool next) {
  // Tab moves the focus cell, not the dialog's focus, while the grid takes it.
  if (GetHandleTabKey() && !(QApplication::keyboardModifiers() & Qt::ControlModifier)) return false;
  // With Ctrl held, or when the grid leaves Tab alone, Tab moves the dialog's focus as usual.
  return QAbstractScrollArea::focusNextPrevChild(next);
}

// Keys go to OnKeyDown first. Enter, Return and Backspace then always go to OnChar as the core's
// return and back codes. Printable text goes to OnChar only when OnKeyDown did not take the key.
// Ignored events travel on to the parent.
void CGridCtrl::keyPressEvent(QKeyEvent* e) {
  m_titleTip.Hide();
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  // Backtab counts as Shift+Tab to the core, whatever modifiers it reports.
  const bool shift = (e->modifiers() & Qt::ShiftModifier) || e->key() == Qt::Key_Backtab;
  const int key = KeyOf(e);
  // When OnGetDlgCode refuses Tab for this Ctrl state, the event is left to the dialog.
  if (key == gridkey::kTab && !OnGetDlgCode(ctrl)) {
    e->ignore();
    return;
  }
  const bool taken = key != 0 && OnKeyDown(key, shift, ctrl);
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Backspace) {
    OnChar(e->key() == Qt::Key_Backspace ? gridkey::kBack : gridkey::kReturn, ctrl);
    // Without an edit, Enter stays the dialog's.
    if (!m_editor) e->ignore();
    return;
  }
  const QString text = e->text();
  if (!text.isEmpty() && text.at(0).isPrint()) {
    // A key and a character never both start an edit.
    if (!taken) {
      const int ch = text.at(0).unicode();
      // E.g. typing 'a' sends 97 | kTyped, while a space sends kSpace instead.
      OnChar(ch == ' ' ? gridkey::kSpace : (ch | gridkey::kTyped), ctrl);
    }
    return;
  }
  if (!taken) e->ignore();
}

// Left and right presses are passed with the pointer in viewport coordinates; other buttons only
// hide the title tip.
void CGridCtrl::mousePressEvent(QMouseEvent* e) {
  m_titleTip.Hide();
  const QPoint at = e->position().toPoint();
  if (e->button() == Qt::LeftButton) OnLButtonDown(FlagsOf(e), at.x(), at.y());
  if (e->button() == Qt::RightButton) OnRButtonDown(FlagsOf(e), at.x(), at.y());
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (e->button() == Qt::LeftButton) OnLButtonUp(FlagsOf(e), at.x(), at.y());
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (e->button() == Qt::LeftButton) OnLButtonDblClk(FlagsOf(e), at.x(), at.y());
}

// Moving the pointer selects nothing and resizes nothing.
void CGridCtrl::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

// Only the vertical wheel delta scrolls, with no key flags. The event is always accepted, so it
// never reaches the parent.
void CGridCtrl::wheelEvent(QWheelEvent* e) {
  m_titleTip.Hide();
  OnMouseWheel(0, e->angleDelta().y());
  e->accept();
}

// Every Qt timer of this object, including the core's own, is handed to OnTimer by its id.
void CGridCtrl::timerEvent(QTimerEvent* e) { OnTimer(e->timerId()); }

// The grid moves what it shows itself, so a bar's new value repaints only
// what the scroll step invalidated.
void CGridCtrl::scrollContentsBy(int, int) {}

// Translates a slider action into the core's scroll code. E.g. clicking below the thumb: the
// slider is first put back to its value, then OnVScroll(kPageDown) applies the grid's own page
// step, and the slider is synced to the resulting value. While the thumb is dragged, the slider
// keeps its dragged position for GetScrollPos to read.
void CGridCtrl::OnBarAction(int bar, int action) {
  m_titleTip.Hide();
  QScrollBar* sb = Bar(bar);
  int code = -1;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = kLineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = kLineUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = kPageDown; break;
    case QAbstractSlider::SliderPageStepSub: code = kPageUp; break;
    case QAbstractSlider::SliderToMinimum: code = kTop; break;
    case QAbstractSlider::SliderToMaximum: code = kBottom; break;
    case QAbstractSlider::SliderMove: code = kThumbTrack; break;
    default: break;
  }
  // The bar has already moved its own way; the grid's step decides instead.
  if (code != kThumbTrack) sb->setSliderPosition(sb->value());
  // Any other action stops here, with the bar's own move already undone.
  if (code < 0) return;
  bar == kVert ? OnVScroll(code) : OnHScroll(code);
  sb->setSliderPosition(sb->value());
}

// ---------------------------------------------------------------- IGridWindow

QScrollBar* CGridCtrl::Bar(int bar) const { return bar == kVert ? verticalScrollBar() : horizontalScrollBar(); }

GridSize CGridCtrl::ClientSize() const {
  // A grid sized before it is first shown has a viewport that has not been
  // laid out yet: the client is what the frame leaves beside the bars that
  // have something to scroll.
  if (testAttribute(Qt::WA_PendingResizeEvent)) {
    const QRect r = contentsRect();
    const int barW = verticalScrollBar()->maximum() > 0 ? verticalScrollBar()->sizeHint().width() : 0;
    const int barH = horizontalScrollBar()->maximum() > 0 ? horizontalScrollBar()->sizeHint().height() : 0;
    return {std::max(0, r.width() - barW), std::max(0, r.height() - barH)};
  }
  return {viewport()->width(), viewport()->height()};
}

// With track set, returns the slider's dragged position rather than the committed value; the two
// differ only while the thumb is dragged.
int CGridCtrl::GetScrollPos(int bar, bool track) const {
  const QScrollBar* sb = Bar(bar);
  return track ? sb->sliderPosition() : sb->value();
}

// Returns whether the value actually changed. QScrollBar clamps to its range, so with a maximum of
// 40, asking for 55 sets 40 and returns false if the value was already 40.
bool CGridCtrl::SetScrollPos(int bar, int pos) {
  QScrollBar* sb = Bar(bar);
  const int old = sb->value();
  sb->setValue(pos);
  return sb->value() != old;
}

int CGridCtrl::GetScrollMax(int bar) const { return Bar(bar)->maximum(); }

// The page step is kept at least 1 and is set before the range; the minimum is always 0.
void CGridCtrl::SetScrollRange(int bar, int max, int page) {
  QScrollBar* sb = Bar(bar);
  sb->setPageStep(std::max(1, page));
  sb->setRange(0, max);
}

void CGridCtrl::InvalidateAll() { viewport()->update(); }

void CGridCtrl::InvalidateRect(const GridRect& r) { viewport()->update(Area(r.left, r.top, r.right, r.bottom)); }

// An empty area scrolls nothing, e.g. when the scrolling region has no width.
void CGridCtrl::ScrollClient(int dx, int dy, const GridRect& area) {
  const QRect a = Area(area.left, area.top, area.right, area.bottom);
  if (a.isValid()) viewport()->scroll(dx, dy, a);
}

// Returns the height, leading, average character width and width of a space, all measured with the
// cached font for this logical font.
GridFontMetrics CGridCtrl::FontMetrics(const GridLogFont& font) const {
  const QFontMetrics fm(MakeFont(font));
  return {fm.height(), fm.leading(), fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char(' '))};
}

// QFontMetrics::size with no flags honours line breaks, so multi-line text measures as its widest
// line by the sum of its line heights.
GridSize CGridCtrl::TextExtent(const GridLogFont& font, const std::string& text) const {
  const QFontMetrics fm(MakeFont(font));
  const QSize s = fm.size(0, QString::fromStdString(text));
  return {s.width(), s.height()};
}

// Reports the pointer in viewport coordinates, which may lie outside the viewport; the call always
// succeeds.
bool CGridCtrl::CursorPos(int& x, int& y) const {
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  x = p.x();
  y = p.y();
  return true;
}

// Zero and negative ids name no started timer and are skipped.
void CGridCtrl::KillTimer(int id) {
  if (id > 0) killTimer(id);
}

// The steps run later from the event loop, each one a full OnVScroll or OnHScroll. E.g. count 3
// with kLineDown moves three lines in one deferred call.
void CGridCtrl::PostScroll(int bar, int code, int count) {
  QMetaObject::invokeMethod(
      this,
      [this, bar, code, count] {
        for (int i = 0; i < count; ++i) bar == kVert ? OnVScroll(code) : OnHScroll(code);
      },
      Qt::QueuedConnection);
}

// Sets the third action's text from the current language each time the menu opens. Returns the
// chosen action's command id, or 0 when nothing is chosen.
int CGridCtrl::TrackPresetMenu(int x, int y) {
  const QList<QAction*> items = m_menu.actions();
  if (items.size() >= 3) items[2]->setText(language::Text(strid::kGridMenuDelete));
  return ExecMenu(m_menu, viewport()->mapToGlobal(QPoint(x, y)));
}

// Runs until the menu closes. No choice, or an action without data, gives 0.
int CGridCtrl::ExecMenu(QMenu& menu, const QPoint& globalPos) {
  const QAction* chosen = menu.exec(globalPos);
  return chosen ? chosen->data().toInt() : 0;
}

// Without an owner, every notification answers 0.
long CGridCtrl::NotifyOwner(const GridNotify& n) { return m_owner ? m_owner->OnGridNotify(n) : 0; }

// Queued, so the owner hears of the click after the current event has finished. The owner is
// looked up when the call runs, not when it is posted.
void CGridCtrl::PostClickToOwner() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (m_owner) m_owner->OnGridClick(ControlId());
      },
      Qt::QueuedConnection);
}

// Queued like PostClickToOwner, with the owner again checked when the command is delivered.
void CGridCtrl::PostCommandToOwner(int command) {
  QMetaObject::invokeMethod(
      this,
      [this, command] {
        if (m_owner) m_owner->OnGridCommand(command);
      },
      Qt::QueuedConnection);
}

int CGridCtrl::ControlId() const { return GetDlgCtrlID(this); }

// ---------------------------------------------------------------- painting

void CGridCtrl::PaintBackground(QPainter& p, const QRect& c) {
  // Fills the clip box region by region. The fixed-column strip runs down to the last visible row,
  // and the fixed-row strip runs across to the last visible column. The visible scrolling area
  // gets the text background. Everything right of or below the last cell gets the plain
  // background. cr and cb are exclusive edges, one past the clip's last pixels.
  GridRect v;
  GetVisibleScrollingRange(&v);
  const int w = GetFixedColumnsWidth(), h = GetFixedRowsHeight();
  const int cl = c.left(), ct = c.top(), cr = c.right() + 1, cb = c.bottom() + 1;
  const QColor fixedBk = ToQColor(GetFixedBkColor()), textBk = ToQColor(GetTextBkColor()),
               bk = ToQColor(GetBkColor());
  if (cl < w && ct < v.bottom) p.fillRect(Area(cl, ct, w, v.bottom), fixedBk);
  // The fixed-row strip starts at w - 1, overlapping the fixed-column strip by one pixel.
  if (ct < h && cr > w && cl < v.right) p.fillRect(Area(w - 1, ct, v.right, h), fixedBk);
  const int il = std::max(cl, v.left), it = std::max(ct, v.top), ir = std::min(cr, v.right),
            ib = std::min(cb, v.bottom);
  // The scrolling fill stays clear of the fixed strips, because its left and top are pushed to at
  // least w and h.
  if (il < ir && it < ib) p.fillRect(Area(std::max(w, il), std::max(h, it), ir, ib), textBk);
  if (v.right < cr) p.fillRect(Area(v.right, ct, cr, cb), bk);
  if (v.bottom < cb && cl < v.right) p.fillRect(Area(cl, v.bottom, v.right, cb), bk);
}

// Without a clip, the whole device is the clip box; an empty clip paints nothing.
void CGridCtrl::DrawGrid(QPainter& p) {
  const QRect clip = p.hasClipping() ? p.clipBoundingRect().toAlignedRect()
                                     : QRect(0, 0, p.device()->width(), p.device()->height());
  if (clip.isEmpty()) return;
  PaintBackground(p, clip);
  const int h = GetFixedRowsHeight(), w = GetFixedColumnsWidth();
  GridRect vr;
  const GridCellRange v = GetVisibleScrollingRange(&vr);
  const int nFixedRows = GetFixedRowCount(), nFixedCols = GetFixedColumnCount();
  // Cell rectangles are inclusive, so a cell counts as inside when any of its pixels lie within
  // the clip.
  const auto outside = [&](const GridRect& rc) {
    return rc.top > clip.bottom() || rc.bottom < clip.top() || rc.left > clip.right() || rc.right < clip.left();
  };
  // The fixed corner.
  GridRect rc;
  // Corner cells are laid out from (0, 0), each starting one pixel past the previous cell's
  // inclusive edge. E.g. widths 40 and 60 give columns 0..39 and 40..99.
  rc.bottom = -1;
  for (int r = 0; r < nFixedRows; ++r) {
    rc.top = rc.bottom + 1;
    rc.bottom = rc.top + GetRowHeight(r) - 1;
    rc.right = -1;
    for (int c = 0; c < nFixedCols; ++c) {
      rc.left = rc.right + 1;
      rc.right = rc.left + GetColumnWidth(c) - 1;
      DrawHeaderCell(p, r, c, rc);
    }
  }
  // Runs the cells of rows r0..r1 × columns c0..c1 from (x0, y0), skipping
  // what lies outside the clip box.
  const auto band = [&](int r0, int r1, int y0, int c0, int c1, int x0, bool heading) {
    GridRect cell;
    cell.bottom = y0 - 1;
    for (int r = r0; r <= r1; ++r) {
      cell.top = cell.bottom + 1;
      cell.bottom = cell.top + GetRowHeight(r) - 1;
      // Rows run downward, so the first row below the clip ends the band. Rows above the clip are
      // skipped but still advance the position.
      if (cell.top > clip.bottom()) break;
      if (cell.bottom < clip.top()) continue;
      cell.right = x0 - 1;
      for (int c = c0; c <= c1; ++c) {
        cell.left = cell.right + 1;
        cell.right = cell.left + GetColumnWidth(c) - 1;
        if (cell.left > clip.right()) break;
        if (outside(cell)) continue;
        heading ? DrawHeaderCell(p, r, c, cell) : DrawCell(p, r, c, cell);
      }
    }
  };
  // With no visible scrolling row or column, only the fixed corner is painted.
  if (v.minRow < 0 || v.minCol < 0) return;
  // First come the fixed columns beside the visible rows, then the fixed rows above the visible
  // columns, both drawn as headings. Scrolling cells follow only when the visible range lies past
  // the fixed rows and columns.
  band(v.minRow, v.maxRow, h, 0, nFixedCols - 1, 0, true);
  band(0, nFixedRows - 1, 0, v.minCol, v.maxCol, w, true);
  if (v.minRow >= nFixedRows && v.minCol >= nFixedCols) band(v.minRow, v.maxRow, h, v.minCol, v.maxCol, w, false);
  // Lines between the scrolling cells.
  QPen pen(ToQColor(GetGridColor()));
  pen.setWidth(0);
  p.setPen(pen);
  const int mode = GetGridLines();
  // Mode 2 or 3 draws a vertical line on each visible column's last pixel, and mode 1 or 3 a
  // horizontal line on each visible row's last pixel. Each line runs from the fixed edge to just
  // inside the scrolling area's bottom or right.
  if (v.minCol >= nFixedCols && (mode == 2 || mode == 3)) {
    int x = w;
    for (int c = v.minCol; c <= v.maxCol; ++c) {
      x += GetColumnWidth(c);
      p.drawLine(x - 1, h, x - 1, vr.bottom - 1);
    }
  }
  if (v.minRow >= nFixedRows && (mode == 1 || mode == 3)) {
    int y = h;
    for (int r = v.minRow; r <= v.maxRow; ++r) {
      y += GetRowHeight(r);
      p.drawLine(w, y - 1, vr.right - 1, y - 1);
    }
  }
  p.setPen(Qt::NoPen);
}

// Returns false, so nothing is drawn, while redraw is off. Otherwise asks GetItem for everything
// drawing needs plus extraMask, which DrawCell uses to add the state.
bool CGridCtrl::ReadForDrawing(int row, int col, uint32_t extraMask, GridItem& item) const {
  if (!IsRedrawAllowed()) return false;
  item.row = row;
  item.col = col;
  item.mask = gridmask::kText | gridmask::kImage | gridmask::kBkColour | gridmask::kTextColour |
              gridmask::kFormat | gridmask::kFont | extraMask;
  return GetItem(&item);
}

// When printing, the background fill is skipped so the paper shows through, while the bevel and
// the text are still drawn.
bool CGridCtrl::DrawHeaderCell(QPainter& p, int row, int col, GridRect rc, bool printing) {
  GridItem item;
  if (!ReadForDrawing(row, col, 0, item)) return false;
  const QPalette& pal = palette();
  if (!printing)
    p.fillRect(Cell(rc), ToQColor(item.bkColour == kGridColourDefault ? GetFixedBkColor() : item.bkColour));
  p.save();
  const GridCellId focus = GetFocusCell();
  // E.g. with the focus on cell (5, 2), the headings of row 5 and of column 2 draw sunken.
  const bool sunken = IsValidCell(focus) && (focus.row == row || focus.col == col);
  // A heading of the focus cell's row or column sinks, the others stand out.
  const QColor topLeft = pal.color(sunken ? QPalette::Shadow : QPalette::Light);
  const QColor bottomRight = pal.color(sunken ? QPalette::Light : QPalette::Shadow);
  p.setPen(topLeft);
  p.drawLine(rc.right, rc.top, rc.left, rc.top);
  p.drawLine(rc.left, rc.top, rc.left, rc.bottom);
  p.setPen(bottomRight);
  p.drawLine(rc.right, rc.top + (sunken ? 1 : 0), rc.right, rc.bottom);
  p.drawLine(rc.right, rc.bottom, rc.left + (sunken ? 1 : 0), rc.bottom);
  // Text stays inside the bevel and the margin: a cell spanning 0..79 with a margin of 2 draws its
  // text in 3..76.
  rc = {rc.left + 1 + GetMargin(), rc.top + 1, rc.right - 1 - GetMargin(), rc.bottom - 1};
  p.setFont(MakeFont(item.font));
  p.setPen(ToQColor(item.textColour == kGridColourDefault ? GetFixedTextColor() : item.textColour));
  wintext::DrawText(p, Cell(rc), QString::fromStdString(item.text), item.format);
  p.restore();
  return true;
}

// Unless printing, the state decides the look. The focus cell gets its own background, a black
// frame and a text box shrunk by one. A selected cell takes the palette's highlight colours. A
// drop target gets an extra black frame. When printing, only the background and the text are
// drawn.
bool CGridCtrl::DrawCell(QPainter& p, int row, int col, GridRect rc, bool printing) {
  GridItem item;
  if (!ReadForDrawing(row, col, gridmask::kState, item)) return false;
  const QPalette& pal = palette();
  const QColor bk = ToQColor(item.bkColour == kGridColourDefault ? GetTextBkColor() : item.bkColour);
  QColor text = ToQColor(item.textColour == kGridColourDefault ? GetTextColor() : item.textColour);
  // The rectangle grown by one to the right and below, filled as the window
  // system fills: up to the cell's own last pixel.
  const QRect grown = Area(rc.left, rc.top, rc.right + 1, rc.bottom + 1);
  p.save();
  if (!printing && (item.state & gridstate::kFocused)) {
    p.fillRect(grown, bk);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    rc = {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
  } else if (!printing && (item.state & gridstate::kSelected)) {
    p.fillRect(grown, pal.color(QPalette::Highlight));
    text = pal.color(QPalette::HighlightedText);
  } else {
    p.fillRect(grown, bk);
  }
  if (!printing && (item.state & gridstate::kDropHilited)) {
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
  }
  rc.left += GetMargin();
  rc.right -= GetMargin();
  p.setFont(MakeFont(item.font));
  p.setPen(text);
  wintext::DrawText(p, Cell(rc), QString::fromStdString(item.text), item.format);
  p.restore();
  return true;
}

// Draws the focus cell alone into an image of the cell's size. E.g. an 80 by 20 cell gives an 80
// by 20 image with its hot spot (80, 20) at the bottom-right corner. When the focus cell has no
// rectangle, the result is an empty pixmap.
QPixmap CGridCtrl::BuildDragImage(QPoint* hotSpot) const {
  GridRect rc;
  if (!GetCellRect(GetFocusCell(), rc)) return {};
  const int w = rc.right - rc.left + 1, h = rc.bottom - rc.top + 1;
  // As dense as the screen the grid is on, so the dragged cell's text stays sharp.
  QPixmap pm = pixelratio::Canvas(QSize(w, h), devicePixelRatioF());
  pm.fill(ToQColor(GetTextBkColor()));
  {
    QPainter p(&pm);
    // The cell is drawn at the image's origin exactly as on screen, state included.
    const_cast<CGridCtrl*>(this)->DrawCell(p, GetFocusCell().row, GetFocusCell().col, {0, 0, w - 1, h - 1});
  }
  if (hotSpot) *hotSpot = QPoint(w, h);
  return pm;
}

// ---------------------------------------------------------------- editing

void CGridCtrl::CreateInPlaceEditControl(const GridRect& rect, int style, int id, int row, int col,
                                         const std::string& text, int firstKey) {
  AdoptEditor(new CInPlaceEdit(this, rect, style, id, row, col, text, firstKey));
}

// ---------------------------------------------------------------- clipboard, drag

bool CGridCtrl::ClipboardHasText() const {
  // Returns false both when there is no clipboard data and when the data carries no text.
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText();
}

std::string CGridCtrl::ClipboardText() const { return QGuiApplication::clipboard()->text().toStdString(); }

// The clipboard takes ownership of the new mime data.
void CGridCtrl::SetClipboardText(const std::string& text) {
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(text));
  QGuiApplication::clipboard()->setMimeData(data);
}

// Returns only when the drag ends. Move is the default action, and a cancelled or refused drop
// gives kNone.
int CGridCtrl::DoDragDrop(const std::string& text) {
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(text));
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  return done == Qt::MoveAction ? griddrop::kMove : done == Qt::CopyAction ? griddrop::kCopy : griddrop::kNone;
}

// ---------------------------------------------------------------- text file

void CGridCtrl::ShowError(int textId, const std::vector<std::string>& values) {
  // Without prompts, errors pass silently. The code -2 or -3 picks a Chinese or English prompt
  // caption, and because it is below 1 it arms no self-closing timer.
  if (!m_prompts) return;
  const bool chinese = language::Chinese();
  const std::string text = CStringTable::Fill(CStringTable::Text(textId, chinese), values);
  m_prompts->MessageBox(text, prompt::kTypeOk, chinese ? -2 : -3);
}

// Any save error shows one message naming the path.
bool CGridCtrl::SaveToTextFile(const std::string& path) {
  if (GridTextFile::Save(*this, path) == GridFileError::kNone) return true;
  ShowError(strid::kGridFileCannotSave, {path});
  return false;
}

// Only success repaints. Too-large and non-text files each get their own message; every other
// error gets the cannot-open one.
bool CGridCtrl::LoadFromTextFile(const std::string& path) {
  switch (GridTextFile::Load(path, *this)) {
    case GridFileError::kNone: viewport()->update(); return true;
    case GridFileError::kTooLarge: ShowError(strid::kGridFileTooLarge, {path}); break;
    case GridFileError::kNotText: ShowError(strid::kGridFileNotText, {path}); break;
    default: ShowError(strid::kGridFileCannotOpen, {path}); break;
  }
  return false;
}

// ---------------------------------------------------------------- printing

QFont CGridCtrl::PrinterFont(bool bold) const {
  QFont f(QStringLiteral("Times New Roman"));
  f.setPixelSize(9);
  f.setWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

// Fills the layout input for LayOutGridPages, which splits the rows into pages. It gives the
// character size of the unbold printer font, the grid's total width and heading height, and the
// heights of the scrolling rows only.
GridPrintLayout CGridCtrl::PrintLayout(int paperWidth, int paperHeight) const {
  const QFontMetrics fm(PrinterFont(false));
  static const QString kSample = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ");
  GridPrintInput in;
  // The width is averaged over the sample letters, e.g. 52 letters spanning 364 pixels give 7.
  in.charWidth = fm.horizontalAdvance(kSample.left(52)) / 52;
  in.charHeight = fm.height();
  in.totalColumnWidth = GetTotalWidth();
  in.fixedRowsHeight = GetFixedRowsHeight();
  in.paperWidth = paperWidth;
  in.paperHeight = paperHeight;
  for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) in.rowHeights.push_back(GetRowHeight(r));
  return LayOutGridPages(in);
}

// Returns false when there is no print prompt or the choice is cancelled. It also returns false
// when the paper has no size, the layout has no width, the painter cannot start, a new page fails
// or ending the job fails; each of these later failures shows one error message.
bool CGridCtrl::Print() {
  if (!m_printPrompt) return false;
  const GridPrintRequest req = m_printPrompt->ChoosePrinter();
  if (!req.ok) return false;
  QPrinter printer(QPrinter::HighResolution);
  // A PDF path takes precedence over a printer name; with neither, the default printer is used.
  if (!req.pdfPath.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(req.pdfPath));
  } else if (!req.printerName.empty()) {
    printer.setPrinterName(QString::fromStdString(req.printerName));
  }
  printer.setDocName(language::Text(strid::kAppTitle));
  const QRect paper = printer.pageLayout().paintRectPixels(printer.resolution());
  const GridPrintLayout layout = PrintLayout(paper.width(), paper.height());
  const QFontMetrics fm(PrinterFont(false));
  // The page is the table plus eight character widths, four on each side. With a page width of
  // 1000 and a total grid width of 840, m_printCharW is 20 and the window starts at -80, so the
  // table begins 80 units in.
  m_printCharW = (layout.pageWidth - GetTotalWidth()) / 8;
  m_printCharH = fm.height();
  const int count = static_cast<int>(layout.pages.size());
  // Pages count from 1, and a missing bound means the first or last page. The upper bound is
  // capped, e.g. with 5 pages and toPage 9, pages 1 to 5 print.
  const int from = req.fromPage > 0 ? req.fromPage : 1;
  const int to = req.toPage > 0 ? std::min(req.toPage, count) : count;
  const std::string date = GridPrintDate(m_printPrompt->Now());
  bool ok = paper.width() > 0 && paper.height() > 0 && layout.pageWidth > 0;
  QPainter p;
  if (ok) ok = p.begin(&printer);
  for (int page = from; ok && page <= to; ++page) {
    if (page > from && !printer.newPage()) {
      ok = false;
      break;
    }
    p.setViewport(0, 0, paper.width(), paper.height());
    // Each page maps the layout's page size onto the paintable paper, so layout units scale to the
    // printer's pixels.
    p.setWindow(-4 * m_printCharW, 0, layout.pageWidth, layout.pageHeight);
    PrintPage(p, layout, page, date);
  }
  // A failed run is aborted while the painter is still active.
  if (!ok && p.isActive()) printer.abort();
  if (p.isActive() && !p.end()) ok = false;
  if (!ok) ShowError(strid::kGridPrintFailed, {});
  return ok;
}

// Lays out one page from top to bottom: a two-line header, one blank line, the heading rows, the
// page's scrolling rows, and a two-line footer at the foot of the page.
void CGridCtrl::PrintPage(QPainter& p, const GridPrintLayout& layout, int page, const std::string& date) {
  const int w = m_printCharW, h = m_printCharH;
  const int tableWidth = layout.pageWidth - 8 * w;
  p.setFont(PrinterFont(false));
  PrintHeader(p, QRect(0, 0, tableWidth, 2 * h));
  p.save();
  p.translate(0, 3 * h);
  PrintHeadingRows(p);
  p.translate(0, GetFixedRowsHeight());
  // A row taller than the page prints alone, cut at the page's room.
  p.setClipRect(QRect(-w, 0, tableWidth + 2 * w, std::max(layout.rowsHeight, 0)));
  // Pages are numbered from 1, and their rows count from the first scrolling row. E.g. with 2
  // fixed rows, a page whose firstRow is 30 starts at grid row 32.
  const GridPrintPage& rows = layout.pages[page - 1];
  int top = 0;
  for (int i = 0; i < rows.rowCount; ++i) {
    const int row = GetFixedRowCount() + rows.firstRow + i;
    const int height = GetRowHeight(row);
    int left = 0;
    for (int col = 0; col < GetColumnCount(); ++col) {
      const int width = GetColumnWidth(col);
      DrawCell(p, row, col, GridRect{left, top, left + width - 1, top + height - 1}, true);
      // Lines are drawn after the cell so its fill does not cover them. Only the first row on a
      // page draws its vertical lines from the row's own top.
      PrintCellLines(p, row, col, QRect(left, top, width, height), i == 0);
      left += width;
    }
    top += height;
  }
  p.restore();
  PrintFooter(p, QRect(0, layout.pageHeight - 2 * h, tableWidth, 2 * h), page,
              static_cast<int>(layout.pages.size()), date);
}

// Bit 1 of the mode draws horizontal lines and bit 2 vertical ones. Each cell draws its bottom and
// right edges, reaching back one pixel to join its neighbours' lines. The top edge is drawn only
// on table row 0, and the left edge only in column 0.
void CGridCtrl::PrintCellLines(QPainter& p, int tableRow, int col, const QRect& c, bool firstOnPage) {
  const int mode = GetGridLines();
  p.save();
  p.setPen(QPen(ToQColor(GetGridColor()), 0));
  const int left = c.left(), top = c.top(), right = c.right(), bottom = c.bottom();
  if (mode & 1) {
    p.drawLine(col == 0 ? left : left - 1, bottom, right, bottom);
    if (tableRow == 0) p.drawLine(left, top, right, top);
  }
  if (mode & 2) {
    p.drawLine(right, firstOnPage ? top : top - 1, right, bottom);
    if (col == 0) p.drawLine(left, top, left, bottom);
  }
  p.restore();
}

// Passing row == 0 as the first row keeps the top heading's vertical lines from reaching above the
// table.
void CGridCtrl::PrintHeadingRows(QPainter& p) {
  int top = 0;
  for (int row = 0; row < GetFixedRowCount(); ++row) {
    const int height = GetRowHeight(row);
    int left = 0;
    for (int col = 0; col < GetColumnCount(); ++col) {
      const int width = GetColumnWidth(col);
      DrawHeaderCell(p, row, col, GridRect{left, top, left + width - 1, top + height - 1}, true);
      PrintCellLines(p, row, col, QRect(left, top, width, height), row == 0);
      left += width;
    }
    top += height;
  }
}

// Puts the application title on the right and the title of the nearest ancestor with a non-empty
// window title in the centre, with a rule along the bottom.
void CGridCtrl::PrintHeader(QPainter& p, const QRect& rc) {
  p.save();
  p.setFont(PrinterFont(true));
  p.setPen(Qt::black);
  p.drawText(rc, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, language::Text(strid::kAppTitle));
  QString title;
  for (QWidget* w = parentWidget(); w && title.isEmpty(); w = w->parentWidget()) title = w->windowTitle();
  p.drawText(rc, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, title);
  p.setPen(QPen(Qt::black, 0));
  p.drawLine(rc.left(), rc.bottom(), rc.right(), rc.bottom());
  p.restore();
}

// Draws a rule along the top. The texts sit half a line lower, the filled page pattern on the left
// and the date on the right, and both may extend past the box.
void CGridCtrl::PrintFooter(QPainter& p, const QRect& rc, int page, int count, const std::string& date) {
  p.save();
  p.setPen(QPen(Qt::black, 0));
  p.drawLine(rc.left(), rc.top(), rc.right(), rc.top());
  p.setFont(PrinterFont(true));
  const QRect text = rc.translated(0, m_printCharH / 2);
  // The pattern is the table's own, with exactly two numbers.
  const std::string pattern(CStringTable::Text(strid::kGridPrintPage, language::Chinese()));
  char buf[160];
  // The filled text is cut off at 159 bytes.
  std::snprintf(buf, sizeof buf, pattern.c_str(), page, count);
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
             QString::fromUtf8(buf));
  p.drawText(text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
             QString::fromLocal8Bit(date.c_str()));
  p.restore();
}
