/*
 * Picks one face id for the button's state (enabled or not, checked or not, hover, pressed,
 * alternate look) and sizes the button to that face. It paints the face and lays a caption over
 * it, with a font and colour that follow the same state. Every setter that can change the face
 * ends in FitToFace, which resizes and repaints, and resizeEvent forces the face size back after
 * any outside resize. The mouse handlers feed the hover tracker and the pressed flag. The button
 * whose id is kLinkButtonId also turns presses into queued link-click codes, and a double click
 * cancels the single click that is still pending.
 */
#include "controls/widgets/BitButton.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QtMath>

#include "controls/widgets/FaceSource.h"
#include "controls/widgets/SystemButton.h"
#include "controls/widgets/WinDrawText.h"
#include "res/Language.h"
#include "res/PixelRatio.h"
#include "res/SkinPainter.h"

CBitButton::CBitButton(QWidget* parent) : QAbstractButton(parent) { setAttribute(Qt::WA_Hover, false); }

CBitButton::~CBitButton() = default;

void CBitButton::PreSubclassWindow(unsigned style) {
  // Only the two horizontal-alignment bits of the style are read. Anything that is neither BS_LEFT
  // nor BS_RIGHT counts as centred.
  switch (style & 0x300) {
    case BS_LEFT: m_textAlign = 0; break;
    case BS_RIGHT: m_textAlign = 2; break;
    default: m_textAlign = 1; break;
  }
  m_drawMode = systembutton::DrawModeFromStyle(style);
  update();
}

void CBitButton::SetBitmaps(unsigned normal, unsigned hover, unsigned down, unsigned checkedNormal,
                            unsigned checkedHover, unsigned checkedDown) {
  m_unchecked.normal = normal;
  m_unchecked.hover = hover;
  m_unchecked.down = down;
  // A checked face given as 0 falls back to the matching unchecked face, so SetBitmaps(10, 11, 12)
  // shows faces 10, 11 and 12 whether the button is checked or not.
  m_checkedSet.normal = checkedNormal ? checkedNormal : normal;
  m_checkedSet.hover = checkedHover ? checkedHover : hover;
  m_checkedSet.down = checkedDown ? checkedDown : down;
  FitToFace();
}

void CBitButton::SetCheckedBitmaps(unsigned id) {
  m_checkedSet.normal = m_checkedSet.hover = m_checkedSet.down = id;
  FitToFace();
}

void CBitButton::SetDisabledBitmaps(unsigned unchecked, unsigned checked) {
  m_disabledUnchecked = unchecked;
  m_disabledChecked = checked;
  FitToFace();
}

void CBitButton::SetAltBitmaps(unsigned unchecked, unsigned checked) {
  // This neither refits nor repaints; the new alternate faces appear at the next paint or refit.
  m_unchecked.alt = unchecked;
  m_checkedSet.alt = checked;
}

void CBitButton::SetAltLook(bool on) {
  if (m_altLook == on) return;
  m_altLook = on;
  FitToFace();
}

void CBitButton::SetTextColors(COLORREF normal, COLORREF hover, COLORREF down, COLORREF checkedNormal,
                               COLORREF checkedHover, COLORREF checkedDown) {
  // No repaint follows here; the colours are read at the next paint.
  m_unchecked.textNormal = normal;
  m_unchecked.textHover = hover;
  m_unchecked.textDown = down;
  m_checkedSet.textNormal = checkedNormal;
  m_checkedSet.textHover = checkedHover;
  m_checkedSet.textDown = checkedDown;
}

void CBitButton::SetFonts(QFont* normal, QFont* hover, QFont* down, QFont* checkedNormal,
                          QFont* checkedHover, QFont* checkedDown) {
  m_unchecked.fontNormal = normal;
  m_unchecked.fontHover = hover;
  m_unchecked.fontDown = down;
  // Only the pointers are stored, so the fonts must outlive the button. A null checked font falls
  // back to the unchecked one, and a null font at paint time leaves the painter's font as it is.
  m_checkedSet.fontNormal = checkedNormal ? checkedNormal : normal;
  m_checkedSet.fontHover = checkedHover ? checkedHover : hover;
  m_checkedSet.fontDown = checkedDown ? checkedDown : down;
}

void CBitButton::SetTextOffset(bool on, int pixels) {
  m_textOffsetOn = on;
  m_textOffset = pixels;
}

void CBitButton::SetTextId(int id) {
  setText(m_caption.Set(id));
  update();
}

void CBitButton::OnLanguageChanged() {
  // The caption is replaced only when the table text hands back a new one for the current
  // language.
  if (auto caption = m_caption.Refresh(text())) setText(*caption);
  for (StateSet* s : {&m_unchecked, &m_checkedSet})
    language::RepickFaces(SkinRes::Bitmap, {&s->normal, &s->hover, &s->down, &s->alt});
  language::RepickFaces(SkinRes::Bitmap, {&m_disabledUnchecked, &m_disabledChecked});
  // The face of the other language may have another size.
  FitToFace();
}

void CBitButton::SetCheck(bool checked) {
  m_checked = checked;
  m_partners.PassHover(m_checked, checked);
  FitToFace();
}

void CBitButton::SetHover(bool hover) {
  m_tracker.SetHover(hover);
  FitToFace();
}

void CBitButton::SetPartners(CBitButton* first, CBitButton* second) { m_partners.Set(first, second); }

void CBitButton::ShowWindow(int nCmdShow) {
  if (nCmdShow == SW_HIDE) {
    m_partners.Forget();
    m_tracker.SetHover(false);
    m_pressed = false;
  }
  setVisible(nCmdShow != SW_HIDE);
}

unsigned CBitButton::CurrentFace() const {
  // The state is checked in a fixed order: disabled first, then the checked or unchecked set, then
  // hover. A pressed button shows its down face only while hovered; pressed and moved off it shows
  // the normal or alternate face.
  if (!isEnabled()) return m_checked ? m_disabledChecked : m_disabledUnchecked;
  const StateSet& s = m_checked ? m_checkedSet : m_unchecked;
  if (!GetHover()) return m_altLook ? s.alt : s.normal;
  return m_pressed ? s.down : s.hover;
}

QSize CBitButton::FaceSize() const {
  if (m_drawMode != 0) return {};
  return faces::BitmapSize(CurrentFace());
}

void CBitButton::FitToFace() {
  // A button always takes the size of its current face, keeping its corner.
  const QSize size = FaceSize();
  // An invalid size, which comes with draw modes other than 0, leaves the geometry alone. The
  // repaint still happens in every case.
  if (size.isValid() && size != this->size()) resize(size);
  update();
}

void CBitButton::changeEvent(QEvent* e) {
  // Enabling or disabling switches to another face, which may have another size.
  if (e->type() == QEvent::EnabledChange) FitToFace();
  if (e->type() == QEvent::LanguageChange) OnLanguageChanged();
  QAbstractButton::changeEvent(e);
}

void CBitButton::resizeEvent(QResizeEvent* e) {
  QAbstractButton::resizeEvent(e);
  // A template rectangle set after the faces does not stretch them: the face
  // size wins, as it does whenever the face changes.
  const QSize size = FaceSize();
  // After the resize the sizes match, so the nested resize event stops here and cannot recurse.
  if (size.isValid() && size != this->size()) resize(size);
}

void CBitButton::paintEvent(QPaintEvent*) { OnPaint(); }

void CBitButton::OnPaint() {
  // Draw mode 4 paints nothing at all.
  if (m_drawMode == 4) return;
  if (m_drawMode == 2) {
    // Left to the system's own button drawing.
    const QStyle::State sunken = m_pressed && GetHover() ? QStyle::State_Sunken : QStyle::State_None;
    systembutton::Paint(*this, (m_checked ? QStyle::State_On : QStyle::State_Off) | sunken);
    return;
  }
  QPainter p(this);
  DrawItem(p);
}

void CBitButton::DrawItem(QPainter& p) {
  const QRect r = rect();
  const unsigned id = CurrentFace();
  const QPixmap face = faces::Bitmap(id, pixelratio::Of(p));
  // An id with no bitmap, including 0, falls back to the system button face.
  if (face.isNull())
    CSkinPainter::PaintSystemFace(p, r);
  else
    p.drawPixmap(r, face);

  const QString caption = text();
  if (!isEnabled()) {
    if (m_disabledFont) p.setFont(*m_disabledFont);
    const QRect room = r.adjusted(m_disabledTextIndent, 0, 0, 0);
    // Greyed, yet read: the pen keeps 3:1 against the face under the caption.
    p.setPen(CSkinPainter::ReadableDisabled(ToQColor(m_disabledTextColor), face,
                                            room.adjusted(2, 2, -2, -2)));
    DrawCaption(p, caption, room, m_disabledTextFormat);
    return;
  }
  // An enabled button with no caption shows only its face.
  if (caption.isEmpty()) return;
  const StateSet& s = m_checked ? m_checkedSet : m_unchecked;
  QFont* font = s.fontNormal;
  COLORREF colour = s.textNormal;
  // The down font and colour apply only while the button is both pressed and hovered, matching
  // CurrentFace.
  if (GetHover() && m_pressed) {
    font = s.fontDown;
    colour = s.textDown;
  } else if (GetHover()) {
    font = s.fontHover;
    colour = s.textHover;
  }
  if (font) p.setFont(*font);
  p.setPen(ToQColor(colour));
  if (m_textOffsetOn) {
    // The offset moves the top of the text box down, and the alignment from the style is combined
    // with centring.
    wintext::DrawText(p, r.adjusted(0, m_textOffset, 0, 0), caption,
                      static_cast<unsigned>(m_textAlign) | DT_CENTER | DT_VCENTER);
  } else {
    DrawCaption(p, caption, r, DT_CENTER);
  }
}

void CBitButton::DrawCaption(QPainter& p, const QString& raw, const QRect& room,
                             unsigned flags) const {
  // With no face to keep inside (another draw mode, the system face, or empty text), the caption
  // is drawn as one plain line.
  if (m_drawMode != 0 || CurrentFace() == 0 || raw.isEmpty()) {
    wintext::DrawText(p, room, raw, flags | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  const QString caption = wintext::StripPrefix(raw, flags);
  // A face's rounded border is a pixel wide with corners of three: a caption
  // keeps inside it, smaller when it must (never below legible); an overhang,
  // a descender or a tall ideograph that would still touch the border moves
  // the line by whole pixels instead.
  const QRectF inside = QRectF(rect()).adjusted(2, 1, -2, -1);
  // The font is shrunk as needed to fit the room less 4 pixels across and the face's inner height.
  p.setFont(CSkinPainter::FitToRoom(p.font(), caption, QSizeF(room.width() - 4, inside.height())));
  const QFontMetricsF fm(p.font());
  const qreal advance = fm.horizontalAdvance(caption);
  int x = room.left();
  // For example, a room at x 10 that is 100 wide and a caption 60 wide gives x = 10 + 20 = 30 when
  // centred, or 50 when right-aligned.
  if (flags & DT_RIGHT)
    x = qRound(room.left() + room.width() - advance);
  else if (flags & DT_CENTER)
    x = qRound(room.left() + (room.width() - advance) / 2);
  // The line box is centred upright. With a room 24 high at top 0, ascent 12 and descent 4, the
  // baseline is (24 - 16) / 2 + 12 = 16.
  int baseline =
      qRound(room.top() + (room.height() - fm.ascent() - fm.descent()) / 2 + fm.ascent());
  const QRectF ink = fm.tightBoundingRect(caption).translated(x, baseline);
  // The function returns whole pixels that bring the ink back inside the border. The 0.01 keeps a
  // tiny overhang from costing an extra pixel: an ink left at 0.995 against an inside edge of 2
  // moves by ceil(0.995) = 1. An ink right at 90.3 against 88 moves by -ceil(2.29) = -3.
  auto nudge = [](qreal low, qreal high, qreal from, qreal to) {
    if (low < from) return qCeil(from - low - 0.01);
    if (high > to) return -qCeil(high - to - 0.01);
    return 0;
  };
  x += nudge(ink.left(), ink.right(), inside.left(), inside.right());
  baseline += nudge(ink.top(), ink.bottom(), inside.top(), inside.bottom());
  p.save();
  // The clip keeps a nudged line from painting outside its room.
  p.setClipRect(room, Qt::IntersectClip);
  p.drawText(QPoint(x, baseline), caption);
  p.restore();
}

void CBitButton::OnMouseMove(QPoint pos, unsigned keyFlags) {
  // The partners and the face are refreshed only when SetHover returns true.
  if (m_tracker.SetHover(true)) {
    m_partners.PassHover(m_checked, true);
    FitToFace();
  }
  // The tracker decides when a new position is worth a notice; the notice carries this control's
  // dialog id.
  if (m_tracker.NoticeDue(pos)) emit hoverPosition(keyFlags, GetDlgCtrlID(this));
}

void CBitButton::OnMouseLeave() {
  m_tracker.SetHover(false);
  FitToFace();
  // The button refits itself before it passes the leave on to its partners.
  m_partners.PassHover(m_checked, false);
}

void CBitButton::OnLButtonDown() {
  m_pressed = true;
  FitToFace();
}

void CBitButton::OnLButtonUp() { m_pressed = false; FitToFace(); }

void CBitButton::OnSetCursor() { m_tracker.ApplyCursor(); }

void CBitButton::PostLinkClick(int code) {
  // The signal is queued, so receivers run after the current mouse event has finished.
  QMetaObject::invokeMethod(this, [this, code] { emit linkClick(code); }, Qt::QueuedConnection);
}

void CBitButton::OnTimer(int id) {
  if (id != kLinkClickTimer) return;
  // The timer acts once: it is killed before the single-click code is posted.
  if (m_clickTimer) killTimer(m_clickTimer);
  m_clickTimer = 0;
  PostLinkClick(513);
}

void CBitButton::enterEvent(QEnterEvent* e) {
  OnSetCursor();
  OnMouseMove(e->position().toPoint(), CHoverTracker::KeyFlags(*e));
  QAbstractButton::enterEvent(e);
}

void CBitButton::leaveEvent(QEvent* e) {
  OnMouseLeave();
  QAbstractButton::leaveEvent(e);
}

void CBitButton::mouseMoveEvent(QMouseEvent* e) {
  OnMouseMove(e->position().toPoint(), CHoverTracker::KeyFlags(*e));
  QAbstractButton::mouseMoveEvent(e);
}

void CBitButton::mousePressEvent(QMouseEvent* e) {
  if (LinkButton()) {
    if (e->button() == Qt::RightButton) PostLinkClick(516);
    if (e->button() == Qt::LeftButton) {
      if (m_clickTimer) killTimer(m_clickTimer);
      // Each left press restarts the 200 ms wait. If no double click arrives in that time, the
      // timer posts the single click.
      m_clickTimer = startTimer(200);
    }
  }
  if (e->button() == Qt::LeftButton) OnLButtonDown();
  QAbstractButton::mousePressEvent(e);
}

void CBitButton::mouseDoubleClickEvent(QMouseEvent* e) {
  if (LinkButton() && e->button() == Qt::LeftButton) {
    // The double click posts its own code and drops the pending single click, so only one of the
    // two codes arrives.
    PostLinkClick(515);
    if (m_clickTimer) killTimer(m_clickTimer);
    m_clickTimer = 0;
  }
  // The second press of a double click presses the button as a single one does.
  if (e->button() == Qt::LeftButton) OnLButtonDown();
  // The base press handler is called so that QAbstractButton also sees the second press as a
  // press.
  QAbstractButton::mousePressEvent(e);
}

void CBitButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonUp();
  QAbstractButton::mouseReleaseEvent(e);
}

void CBitButton::timerEvent(QTimerEvent* e) {
  // Only this button's click timer is handled here; any other timer goes to the base class.
  if (e->timerId() == m_clickTimer)
    OnTimer(kLinkClickTimer);
  else
    QAbstractButton::timerEvent(e);
}
