/*
 * A skinned button that shows one of several bitmap faces, chosen by CurrentFace from its
 * selected, checked, disabled, hover and pressed state, with a caption drawn over it. Every state
 * setter and mouse handler ends in DrawItem, which sizes the widget to the face and repaints at
 * once. Draw paints the face and keeps a copy for states that have none. m_tracker tracks hover, a
 * held left button can send queued repeat ticks, and a language switch translates the captions
 * again and lets the language pick the faces again.
 */
#include "controls/widgets/XPButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include "controls/widgets/FaceSource.h"
#include "controls/widgets/FontStatic.h"
#include "controls/widgets/WinDrawText.h"
#include "res/Language.h"
#include "res/PixelRatio.h"
#include "res/SkinPainter.h"
#include "res/WinFont.h"

CXPButton::CXPButton(QWidget* parent) : QAbstractButton(parent) { m_captionFont = winfont::Arial(15, 700); }

CXPButton::~CXPButton() = default;

void CXPButton::SetBitmaps(unsigned selNormal, unsigned selHover, unsigned selDown, unsigned normal,
                           unsigned hover, unsigned down) {
  // Each set holds the normal, hover and pressed faces at index 0, 1 and 2. The selected set is
  // used while m_selected is true.
  m_selectedSet[0] = selNormal;
  m_selectedSet[1] = selHover;
  m_selectedSet[2] = selDown;
  m_normal[0] = normal;
  m_normal[1] = hover;
  m_normal[2] = down;
  DrawItem();
}

void CXPButton::SetSelected(bool selected) {
  m_selected = selected;
  DrawItem();
}

void CXPButton::SetNormalTextColor(COLORREF c) { m_normalTextColor = c; DrawItem(); }
void CXPButton::SetSecondTextColor(COLORREF c) { m_secondTextColor = c; DrawItem(); }
void CXPButton::SetHoverTextColor(COLORREF c) { m_hoverTextColor = c; DrawItem(); }

void CXPButton::SetHandCursor(bool on) { m_tracker.SetHandCursor(on); }

void CXPButton::SetSound(bool enabled, const char* name) {
  m_soundEnabled = enabled;
  m_soundName = name ? QString::fromUtf8(name) : QString();
}

void CXPButton::SetDisabledBitmaps(unsigned selectedSet, unsigned normalSet) {
  m_disabledSelected = selectedSet;
  m_disabledNormal = normalSet;
}

void CXPButton::SetDisabled(bool disabled) {
  m_disabled = disabled;
  DrawItem();
  // The disabled face is drawn before the widget's enabled state changes.
  setEnabled(!disabled);
}

void CXPButton::SetCheckedBitmaps(unsigned selectedSet, unsigned normalSet) {
  m_checkedSelected = selectedSet;
  m_checkedNormal = normalSet;
  DrawItem();
}

void CXPButton::SetCheck(bool checked) {
  if (m_checked == checked) return;
  m_checked = checked;
  DrawItem();
}

void CXPButton::SetCaptionOverride(const QString& text, bool on) {
  m_captionOverride = text;
  m_captionOverrideOn = on;
  DrawItem();
}

void CXPButton::SetTextId(int id) {
  setText(m_caption.Set(id));
  DrawItem();
}

void CXPButton::SetCaptionOverrideId(int id, bool on) { SetCaptionOverride(m_overrideCaption.Set(id), on); }

void CXPButton::OnLanguageChanged() {
  if (auto caption = m_caption.Refresh(text())) setText(*caption);
  // The override caption is refreshed only while m_captionOverride still holds the text its table
  // entry gave.
  if (auto caption = m_overrideCaption.Refresh(m_captionOverride)) m_captionOverride = *caption;
  // Every face id is handed by address to language::RepickFaces, so both sets and the disabled and
  // checked faces can follow the language.
  for (unsigned* set : {m_normal, m_selectedSet})
    language::RepickFaces(SkinRes::Bitmap, {&set[0], &set[1], &set[2]});
  language::RepickFaces(SkinRes::Bitmap, {&m_disabledSelected, &m_disabledNormal, &m_checkedNormal, &m_checkedSelected});
  DrawItem();
}

void CXPButton::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) OnLanguageChanged();
  QAbstractButton::changeEvent(e);
}

unsigned CXPButton::CurrentFace() const {
  const unsigned* set = m_selected ? m_selectedSet : m_normal;
  const unsigned checkedId = m_selected ? m_checkedSelected : m_checkedNormal;
  // Disabled wins over every other state. Under hover, a checked button keeps its checked face, a
  // set with no hover face yields 0, and a press shows the down face. Example: not selected,
  // hovered, pressed and unchecked gives m_normal[2].
  if (m_disabled) return m_selected ? m_disabledSelected : m_disabledNormal;
  if (GetHover()) {
    if (m_checked) return checkedId;
    if (set[1] == 0) return 0;
    return m_pressed ? set[2] : set[1];
  }
  return m_checked ? checkedId : set[0];
}

// Draws at once rather than waiting for the next paint, so a state change
// shows before the handler that made it returns.
void CXPButton::DrawItem() {
  const unsigned id = CurrentFace();
  if (id) {
    const QSize size = faces::BitmapSize(id);
    // A face with a valid size other than the widget's resizes the widget to match; face 0 leaves
    // the size alone.
    if (size.isValid() && size != this->size()) resize(size);
  }
  repaint();
}

void CXPButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Draw(p);
}

void CXPButton::Draw(QPainter& p) {
  ++m_drawCount;
  const unsigned id = CurrentFace();
  // A disabled state paints even with face 0. DrawFace falls back to the system face whenever the
  // bitmap it gets is null.
  if (id || m_disabled) {
    // The face and its caption go straight onto the widget, so that what a
    // painter is asked to draw is what shows; a copy is kept for a state
    // without a face, as dense as the screen.
    DrawFace(p, id);
    m_lastPicture = pixelratio::Canvas(size(), pixelratio::Of(p));
    QPainter pp(&m_lastPicture);
    DrawFace(pp, id);
  } else if (!m_lastPicture.isNull()) {
    // A state without a face leaves the previous picture on screen.
    p.drawPixmap(0, 0, m_lastPicture);
  }
  if (m_linkedLabel) m_linkedLabel->InvalidateArea();
}

void CXPButton::DrawFace(QPainter& p, unsigned id) {
  const QRect r(QPoint(0, 0), size());
  const QPixmap face = faces::Bitmap(id, pixelratio::Of(p));
  if (face.isNull())
    CSkinPainter::PaintSystemFace(p, r);
  else
    p.drawPixmap(r, face);
  const QString caption = Caption();
  if (!caption.isEmpty()) {
    p.save();
    p.setFont(m_captionFont);
    // The caption colour depends only on hover.
    p.setPen(ToQColor(GetHover() ? m_hoverTextColor : m_normalTextColor));
    wintext::DrawText(p, r, caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    p.restore();
  }
}

void CXPButton::PlayHoverSound() {
  if (!m_soundEnabled) return;
  // No wave sound ships with the program: an empty name gives the standard beep.
  if (m_soundName.isEmpty()) QApplication::beep();
}

void CXPButton::OnMouseMove(QPoint pos, unsigned keyFlags) {
  // Only the move that starts hovering redraws, sounds and notifies.
  if (!m_tracker.SetHover(true)) return;
  DrawItem();
  if (GetHoverSound()) PlayHoverSound();
  // The position notice goes out only when m_tracker finds it due, and carries the key flags and
  // this control's id.
  if (m_tracker.NoticeDue(pos)) emit hoverPosition(keyFlags, GetDlgCtrlID(this));
}

void CXPButton::OnMouseLeave() {
  m_tracker.SetHover(false);
  DrawItem();
}

void CXPButton::OnLButtonDown() {
  m_pressed = true;
  if (m_autoRepeat) {
    m_repeatCount = 0;
    if (m_repeatTimer) killTimer(m_repeatTimer);
    // With auto-repeat on, a press restarts an 80 ms timer and resets the tick count to 0; a
    // release stops the timer.
    m_repeatTimer = startTimer(80);
  }
  DrawItem();
}

void CXPButton::OnLButtonUp() {
  m_pressed = false;
  if (m_autoRepeat) {
    if (m_repeatTimer) killTimer(m_repeatTimer);
    m_repeatTimer = 0;
    m_repeatCount = 0;
  }
  DrawItem();
}

void CXPButton::OnSetCursor() { m_tracker.ApplyCursor(); }

void CXPButton::OnTimer(int id) {
  if (id != kRepeatTimer) return;
  // The count is 1 on the first tick after a press.
  const int count = ++m_repeatCount;
  const int ctrl = GetDlgCtrlID(this);
  // The signal is queued, so its handlers run after this timer event returns rather than inside
  // it.
  QMetaObject::invokeMethod(this, [this, ctrl, count] { emit repeatTick(ctrl, count); },
                            Qt::QueuedConnection);
}

void CXPButton::enterEvent(QEnterEvent* e) {
  // The cursor is applied before the enter is handled as a first move, which starts hover.
  OnSetCursor();
  OnMouseMove(e->position().toPoint(), CHoverTracker::KeyFlags(*e));
  QAbstractButton::enterEvent(e);
}

void CXPButton::leaveEvent(QEvent* e) {
  OnMouseLeave();
  QAbstractButton::leaveEvent(e);
}

void CXPButton::mouseMoveEvent(QMouseEvent* e) {
  OnMouseMove(e->position().toPoint(), CHoverTracker::KeyFlags(*e));
  QAbstractButton::mouseMoveEvent(e);
}

void CXPButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonDown();
  QAbstractButton::mousePressEvent(e);
}

void CXPButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonUp();
  QAbstractButton::mouseReleaseEvent(e);
}

void CXPButton::timerEvent(QTimerEvent* e) {
  // The Qt timer id is mapped to kRepeatTimer here; other timers reach only the base class.
  if (e->timerId() == m_repeatTimer) OnTimer(kRepeatTimer);
  QAbstractButton::timerEvent(e);
}
