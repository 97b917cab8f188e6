/*
 * Skinned push, check or radio button that paints one of several bitmap faces and keeps its own
 * checked, down and hover state beside QAbstractButton's. SetSkin loads the faces and an optional
 * mask, which both shapes the window and blanks pixels when drawing. DrawItem picks the face from
 * the enabled, held or checked, hover and focus states. Radio buttons clear the rest of their
 * group through posted kGroupUncheck events. With repeat on, a held button emits repeat on a timer
 * until release, focus loss, hiding or disabling stops it.
 */
#include "controls/widgets/xSkinButton.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <qdrawutil.h>

#include "controls/widgets/FaceSource.h"
#include "res/PixelRatio.h"
#include "res/SkinPainter.h"
#include "res/WinFont.h"

// One event type is registered for the whole process and shared by every instance; it carries the
// group uncheck between buttons.
const QEvent::Type CxSkinButton::kGroupUncheck = static_cast<QEvent::Type>(QEvent::registerEventType());

CxSkinButton::CxSkinButton(QWidget* parent)
    : QAbstractButton(parent), m_tracker(this), m_font(winfont::Arial(18, 500)) {
  // Hover comes from m_tracker in enterEvent and leaveEvent rather than from Qt's hover events.
  setAttribute(Qt::WA_Hover, false);
  // Every face is drawn whole; nothing under the button is erased.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

CxSkinButton::~CxSkinButton() = default;

// Only the low four style bits are read. Bits 1 and 2 together make a check box, bits 1 and 8 a
// radio, tested in that order: 3 and 11 are check boxes, 9 is a radio, and anything else is a push
// button.
void CxSkinButton::PreSubclassWindow(unsigned style) {
  const unsigned s = style & 0xF;
  m_kind = (s & 3) == 3 ? CheckKind : (s & 9) == 9 ? RadioKind : PushKind;
  setFocusPolicy(Qt::StrongFocus);
}

void CxSkinButton::SetSkin(unsigned normal, unsigned pressed, unsigned hover, unsigned disabled,
                           unsigned focus, unsigned mask, short drawMode, short border, short focusMargin) {
  m_normal = faces::Bitmap(normal);
  m_pressed = faces::Bitmap(pressed);
  m_hover = faces::Bitmap(hover);
  m_focus = faces::Bitmap(focus);
  // A disabled id of 0 reuses the normal face.
  m_disabled = disabled ? faces::Bitmap(disabled) : m_normal;
  // Draw mode is held in 0..2: 0 draws the face at its own size clipped to the button, 1 stretches
  // it, 2 tiles it.
  m_drawMode = drawMode >= 2 ? 2 : drawMode < 0 ? 0 : drawMode;
  m_border = border;
  m_focusMargin = focusMargin < 0 ? 0 : focusMargin;
  // The old mask is dropped first, so an absent or unloadable new mask leaves the button unshaped.
  m_mask = QImage();
  if (mask) {
    // The mask shapes the window, whose region is in logical pixels.
    const QPixmap pm = faces::Bitmap(mask, 1);
    if (!pm.isNull()) m_mask = pm.toImage().convertToFormat(QImage::Format_RGB32);
  }
  if (!m_mask.isNull()) {
    const QRegion region = CreateRgnFromBitmap(m_mask);
    if (!region.isEmpty()) setMask(region);
    if (m_drawMode == 0) resize(m_mask.size());
  } else {
    clearMask();
  }
  // The parent repaints as well, since a changed shape can uncover parts of it.
  if (parentWidget()) parentWidget()->update();
  update();
}

// Turns every non-transparent pixel into window region, one 1-pixel-high rectangle per run of
// other colours in a row. Example: a row transparent, opaque, opaque, transparent, opaque gives
// rectangles at x 1 width 2 and at x 4 width 1.
QRegion CxSkinButton::CreateRgnFromBitmap(const QImage& mask, QRgb transparent) {
  const QImage img = mask.convertToFormat(QImage::Format_RGB32);
  // Alpha is forced on both sides, so only the colour decides.
  const QRgb clear = transparent | 0xFF000000u;
  QList<QRect> rects;
  rects.reserve(40);
  // Rows top down: a region is built from rectangles in y-x bands.
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    int x = 0;
    while (x < img.width()) {
      while (x < img.width() && (line[x] | 0xFF000000u) == clear) ++x;
      const int start = x;
      while (x < img.width() && (line[x] | 0xFF000000u) != clear) ++x;
      if (x > start) rects.append(QRect(start, y, x - start, 1));
    }
  }
  QRegion region;
  region.setRects(rects.constData(), static_cast<int>(rects.size()));
  return region;
}

void CxSkinButton::SetToolTipText(const QString& text) {
  if (!m_tip) {
    // A tooltip window of its own, so its colours never touch the
    // application's tooltip palette.
    m_tip = new QLabel(this, Qt::ToolTip);
    m_tip->setMargin(3);
    m_tip->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_tip->setAutoFillBackground(true);
  }
  m_tip->setText(text);
  m_tip->adjustSize();
}

// Does nothing until SetToolTipText has created the label.
void CxSkinButton::SetToolTipColor(COLORREF text, COLORREF back) {
  if (!m_tip) return;
  QPalette pal = m_tip->palette();
  pal.setColor(QPalette::WindowText, ToQColor(text));
  pal.setColor(QPalette::Window, ToQColor(back));
  m_tip->setPalette(pal);
}

// Shows the label 2 pixels right of and 20 below the pointer; with no text, nothing shows.
void CxSkinButton::ShowTip(QPoint global) {
  if (!m_tip || m_tip->text().isEmpty()) return;
  m_tip->move(global + QPoint(2, 20));
  m_tip->show();
}

COLORREF CxSkinButton::SetTextColor(COLORREF colour) {
  const COLORREF old = m_textColor;
  m_textColor = colour;
  return old;
}

void CxSkinButton::SetRepeat(int value) {
  m_repeat = 1;
  m_repeatValue = value;
}

void CxSkinButton::SetCheck(bool checked) {
  // Push buttons never stay checked, and only a radio that ends up checked notifies its group.
  m_checked = checked && m_kind != PushKind;
  if (m_checked && m_kind == RadioKind) {
    // The rest of the group hears of it later, as a posted notice.
    for (const QPointer<QWidget>& w : m_group)
      if (w && w != this) QCoreApplication::postEvent(w, new QEvent(kGroupUncheck));
  }
  update();
}

// Members are held by QPointer, so SetCheck skips a member that has been destroyed.
void CxSkinButton::SetRadioGroup(const QList<QWidget*>& members) {
  m_group.clear();
  for (QWidget* w : members) m_group.append(w);
}

// Runs on the posted kGroupUncheck; an unchecked button neither changes nor repaints.
void CxSkinButton::OnGroupUncheck() {
  if (!m_checked) return;
  m_checked = false;
  update();
}

void CxSkinButton::ResetState() {
  m_checked = false;
  m_down = false;
  update();
}

// Clears both m_down and QAbstractButton's down state, since DrawItem and the mouse handlers read
// them separately.
void CxSkinButton::CancelCapture() {
  if (QWidget::mouseGrabber() == this) releaseMouse();
  StopRepeat();
  m_down = false;
  setDown(false);
  update();
}

void CxSkinButton::StopRepeat() {
  if (m_repeatTimer) killTimer(m_repeatTimer);
  m_repeatTimer = 0;
}

// A tick that arrives after release emits nothing.
void CxSkinButton::OnTimer(int id) {
  if (id != kRepeatTimer || !m_down) return;
  emit repeat(GetDlgCtrlID(this), m_repeatValue);
}

void CxSkinButton::timerEvent(QTimerEvent* e) {
  // Only the repeat timer is handled here; any other timer goes to the base class.
  if (e->timerId() == m_repeatTimer)
    OnTimer(kRepeatTimer);
  else
    QAbstractButton::timerEvent(e);
}

// Consuming the tooltip event shows the button's own label instead of Qt's standard tooltip.
bool CxSkinButton::event(QEvent* e) {
  if (e->type() == kGroupUncheck) {
    OnGroupUncheck();
    return true;
  }
  if (e->type() == QEvent::ToolTip) {
    ShowTip(static_cast<QHelpEvent*>(e)->globalPos());
    return true;
  }
  return QAbstractButton::event(e);
}

void CxSkinButton::paintEvent(QPaintEvent*) { OnPaint(); }

void CxSkinButton::OnPaint() {
  QPainter p(this);
  DrawItem(p);
}

// Mode 2 tiles the face and ignores the mask.
void CxSkinButton::DrawBitmap(QPainter& p, const QPixmap& bmp, const QRect& r) {
  if (m_drawMode == 2) {
    p.drawTiledPixmap(r, bmp);
    return;
  }
  if (!m_mask.isNull()) {
    // Mask white keeps what was there, mask black shows the image. Both are
    // brought to the image's device pixels; the mask is a logical one.
    const qreal ratio = bmp.devicePixelRatio();
    // Example: ratio 2 and a 40x20 logical face give an 80x40 image, with the mask stretched to
    // the same size so their pixels line up.
    const QSize logical = m_drawMode == 1 ? r.size() : pixelratio::LogicalSize(bmp);
    const QSize size = logical * ratio;
    QImage img = bmp.toImage().convertToFormat(QImage::Format_ARGB32).scaled(size);
    img.setDevicePixelRatio(ratio);
    const QImage mask = m_mask.scaled(size);
    for (int y = 0; y < size.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
      for (int x = 0; x < size.width(); ++x)
        if ((m[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = 0;
    }
    p.save();
    p.setClipRect(r);
    p.drawImage(r.topLeft(), img);
    p.restore();
    return;
  }
  if (m_drawMode == 1) {
    p.drawPixmap(r, bmp);
  } else {
    p.save();
    p.setClipRect(r);
    p.drawPixmap(r.topLeft(), bmp);
    p.restore();
  }
}

void CxSkinButton::DrawItem(QPainter& p) {
  const QRect r = rect();
  // The caption area is the button less the focus margin plus 2 more pixels on each side.
  QRect t = r.adjusted(m_focusMargin + 2, 0, -(m_focusMargin + 2), 0);
  const QString caption = text();
  const QColor face = CSkinPainter::SystemFaceColor();
  if (!isEnabled()) {
    if (m_disabled.isNull())
      p.fillRect(r, face);
    else
      DrawBitmap(p, m_disabled, r);
    if (m_border) qDrawWinPanel(&p, r, palette(), false);
    // A disabled caption is drawn twice: a highlight-coloured copy, then the disabled text one
    // pixel up and left. Checked moves the pair so the text itself lands on t.
    const QRect shadow = m_checked ? t.translated(1, 1) : t;
    p.setPen(palette().color(QPalette::Highlight));
    p.drawText(shadow, Qt::AlignCenter | Qt::TextSingleLine, caption);
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    p.drawText(shadow.translated(-1, -1), Qt::AlignCenter | Qt::TextSingleLine, caption);
    return;
  }
  // Held or checked, the button shows the pressed face and a sunken panel, with the caption nudged
  // one pixel down and right.
  if (isDown() || m_checked) {
    if (m_pressed.isNull())
      p.fillRect(r, face);
    else
      DrawBitmap(p, m_pressed, r);
    t.translate(1, 1);
    if (m_border) qDrawWinPanel(&p, r, palette(), true);
  } else {
    // Without a normal face the button fills with the system colour even when other faces exist;
    // otherwise hover beats focus, which beats normal.
    if (m_normal.isNull())
      p.fillRect(r, face);
    else if (m_tracker.Hover() && !m_hover.isNull())
      DrawBitmap(p, m_hover, r);
    else if (hasFocus() && !m_focus.isNull())
      DrawBitmap(p, m_focus, r);
    else
      DrawBitmap(p, m_normal, r);
    if (m_border) qDrawWinPanel(&p, r, palette(), false);
  }
  if (hasFocus() && m_focusMargin > 0) {
    QPen dots(Qt::black, 1, Qt::DotLine);
    p.setPen(dots);
    p.setBrush(Qt::NoBrush);
    // The right and bottom shrink by one more pixel, since drawRect with a 1-pixel pen covers one
    // pixel past the width.
    p.drawRect(r.adjusted(m_focusMargin, m_focusMargin, -m_focusMargin - 1, -m_focusMargin - 1));
  }
  p.setFont(m_font);
  // The hover colour is used while hovered or while held by the mouse.
  p.setPen(ToQColor(m_tracker.Hover() || m_down ? m_hoverTextColor : m_textColor));
  p.drawText(t, Qt::AlignCenter | Qt::TextSingleLine, caption);
}

void CxSkinButton::OnLButtonDown() {
  if (m_tip) m_tip->hide();
  m_tracker.SetHover(false);
  m_down = true;
  // The timer starts once per press; a running one is kept.
  if (m_repeat && !m_repeatTimer) m_repeatTimer = startTimer(kRepeatMs);
  update();
}

void CxSkinButton::OnLButtonUp(QPoint pos) {
  // A radio checks only when the press began on it and the release lands on it.
  if (m_down && m_kind == RadioKind && hitButton(pos)) SetCheck(true);
  m_down = false;
  StopRepeat();
  update();
}

void CxSkinButton::OnMouseLeave() {
  m_tracker.SetHover(false);
  if (m_tip) m_tip->hide();
  update();
}

// Shared by focus loss, hiding and disabling; each of them ends a press and its repeat.
void CxSkinButton::OnKillFocus() {
  if (QWidget::mouseGrabber() == this) releaseMouse();
  if (m_down) {
    m_down = false;
    setDown(false);
  }
  StopRepeat();
  update();
}

void CxSkinButton::enterEvent(QEnterEvent* e) {
  m_tracker.ApplyCursor();
  // Entering while held leaves hover off; a repaint follows only when SetHover returns true.
  if (!m_down && m_tracker.SetHover(true)) update();
  QAbstractButton::enterEvent(e);
}

void CxSkinButton::leaveEvent(QEvent* e) {
  OnMouseLeave();
  QAbstractButton::leaveEvent(e);
}

void CxSkinButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonDown();
  QAbstractButton::mousePressEvent(e);
}

void CxSkinButton::mouseDoubleClickEvent(QMouseEvent* e) {
  // A double click presses the button a second time.
  mousePressEvent(e);
}

void CxSkinButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonUp(e->position().toPoint());
  QAbstractButton::mouseReleaseEvent(e);
}

void CxSkinButton::keyPressEvent(QKeyEvent* e) {
  // Space toggles a check box or checks a radio as the key goes down, ignoring key repeat; the
  // base class then handles the key too.
  if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
    if (m_kind == CheckKind) SetCheck(!m_checked);
    if (m_kind == RadioKind) SetCheck(true);
  }
  QAbstractButton::keyPressEvent(e);
}

void CxSkinButton::focusOutEvent(QFocusEvent* e) {
  OnKillFocus();
  QAbstractButton::focusOutEvent(e);
}

void CxSkinButton::hideEvent(QHideEvent* e) {
  OnKillFocus();
  if (m_tip) m_tip->hide();
  QAbstractButton::hideEvent(e);
}

void CxSkinButton::changeEvent(QEvent* e) {
  // Disabling ends a press the same way focus loss does.
  if (e->type() == QEvent::EnabledChange && !isEnabled()) OnKillFocus();
  QAbstractButton::changeEvent(e);
}
