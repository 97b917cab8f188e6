/*
 * A slider drawn from skin bitmaps. A channel face fills the widget and a thumb face moves along
 * it, each with an optional active variant and an optional colour key for transparency. The
 * position runs from 0 to m_max. SliderGeometry (m_geo, read through Geo) converts between
 * positions and pixels, and without a channel it takes the widget's own size. Mouse, wheel and key
 * input change the position. A 50 ms timer turns drag movement into queued moving notices, and
 * release, wheel and key steps post released. Disabling drops any drag in progress and the partial
 * wheel sum.
 */
#include "controls/widgets/BitmapSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>

#include "controls/widgets/FaceSource.h"
#include "controls/widgets/core/SliderModes.h"
#include "res/PixelRatio.h"

CBitmapSlider::CBitmapSlider(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::ClickFocus);
  // The geometry keeps its own copy of the maximum, and every change to the range updates both
  // copies.
  m_geo.maximum = m_max;
}

CBitmapSlider::~CBitmapSlider() { StopMoveTimer(); }

// The minimum is ignored; only the maximum is applied.
void CBitmapSlider::SetRange(int, int max, bool redraw) { SetRangeMax(max, redraw); }

void CBitmapSlider::SetRangeMax(int max, bool redraw) {
  m_max = max;
  m_geo.maximum = max;
  if (redraw) update();
}

void CBitmapSlider::SetRangeMin(int, bool redraw) {
  // The minimum is fixed at 0: every position and mapping counts from it.
  if (redraw) update();
}

void CBitmapSlider::SetModeValue(int value) {
  // The value mode decides how a value maps to a position. RepaintNow shows the result at once
  // when the slider is visible.
  m_pos = slidermode::ValueToPos(m_valueMode, m_max, value);
  RepaintNow();
}

int CBitmapSlider::GetModeValue() const { return slidermode::PosToValue(m_valueMode, m_max, m_pos); }

void CBitmapSlider::SetFrequency(int hz) {
  // The frequency mapping also receives the current position along with the mode and range.
  m_pos = slidermode::FrequencyToPos(m_valueMode, m_max, m_pos, hz);
  update();
}

int CBitmapSlider::GetFrequency() const { return slidermode::PosToFrequency(m_valueMode, m_max, m_pos); }

void CBitmapSlider::SetReversedPos(int v) {
  // The position counts from the far end: with max 100, v = 30 gives position 70.
  m_pos = m_max - v;
  update();
}

int CBitmapSlider::SetPageSize(int page) {
  const int old = m_page;
  // The page size is the step used by Page Up and Page Down.
  m_page = page;
  return old;
}

void CBitmapSlider::SetMargin(int left, int top, int right, int bottom) {
  SetMarginLeft(left);
  SetMarginTop(top);
  SetMarginRight(right);
  SetMarginBottom(bottom);
}
// The margin setters change the geometry without repainting.
void CBitmapSlider::SetMarginLeft(int v) { m_geo.marginLeft = v; }
void CBitmapSlider::SetMarginTop(int v) { m_geo.marginTop = v; }
void CBitmapSlider::SetMarginRight(int v) { m_geo.marginRight = v; }
void CBitmapSlider::SetMarginBottom(int v) { m_geo.marginBottom = v; }
void CBitmapSlider::SetVertical(bool vertical) { m_geo.vertical = vertical; }

void CBitmapSlider::Enable(bool enable) {
  m_enabled = enable;
  if (!enable) {
    // A drag cut short by disabling reports nothing more: no tick, no click.
    // Part of a wheel notch turned before it is not finished after.
    m_wheelAccum = 0;
    m_dragging = false;
    m_pressed = false;
    m_moved = false;
    StopMoveTimer();
  }
  OnSetCursor();
  update();
}

void CBitmapSlider::Rekey(Face& f, const QBitmap& mask) {
  f.mask = mask;
  f.keyed = f.image;
  // The mask is applied only when it matches the face's size; otherwise keyed stays an unmasked
  // copy of the image.
  if (!mask.isNull() && mask.size() == f.image.size()) f.keyed.setMask(mask);
}

bool CBitmapSlider::LoadFace(unsigned id, Face& f, bool transparent, COLORREF colour, int x, int y) {
  // The face is cleared first, so a failed load leaves it empty rather than half filled.
  f = Face{};
  const QPixmap pm = faces::Bitmap(id);
  if (pm.isNull()) return false;
  f.image = pm;
  f.keyed = pm;
  if (transparent) {
    QColor key;
    // This colour asks for the key to be read from the face itself. A logical point (3, 0) on a
    // face with a pixel ratio of 2 reads device pixel (6, 0), clamped to the image.
    if (colour == 0xFF000000u) {
      // (x, y) is a logical pixel: the key is read where it lands in the face.
      const QImage img = pm.toImage();
      const qreal ratio = pm.devicePixelRatio();
      key = img.pixelColor(std::clamp(int(x * ratio), 0, img.width() - 1),
                           std::clamp(int(y * ratio), 0, img.height() - 1));
    } else {
      key = ToQColor(colour);
    }
    // With Qt::MaskInColor, pixels of the key colour become transparent in the keyed copy, while
    // the image keeps them.
    f.mask = pm.createMaskFromColor(key, Qt::MaskInColor);
    f.keyed.setMask(f.mask);
  }
  return true;
}

bool CBitmapSlider::SetBitmapChannel(unsigned channelId, unsigned activeId, bool transparent,
                                     COLORREF colour, int pixelX, int pixelY) {
  // Whatever was loaded before goes first; a failure leaves the channel unloaded.
  m_channel = m_activeChannel = Face{};
  m_hasActiveChannel = false;
  m_channelLoaded = false;
  if (channelId == 0) {
    update();
    return true;
  }
  if (!LoadFace(channelId, m_channel, transparent, colour, pixelX, pixelY)) {
    update();
    return false;
  }
  if (activeId != 0) {
    // An active channel must have the same logical size as the main one; on a mismatch both faces
    // are dropped and false is returned.
    if (!LoadFace(activeId, m_activeChannel, transparent, colour, pixelX, pixelY) ||
        pixelratio::LogicalSize(m_activeChannel.image) !=
            pixelratio::LogicalSize(m_channel.image)) {
      m_channel = m_activeChannel = Face{};
      update();
      return false;
    }
    m_hasActiveChannel = true;
  }
  const QSize size = pixelratio::LogicalSize(m_channel.image);
  m_geo.channelWidth = size.width();
  m_geo.channelHeight = size.height();
  // The widget takes the channel's logical size, and the geometry is given the same size.
  resize(size);
  m_channelTransparent = transparent;
  m_channelLoaded = true;
  InvalidateParentArea(this);
  return true;
}

bool CBitmapSlider::SetBitmapThumb(unsigned thumbId, unsigned activeId, bool transparent,
                                   COLORREF colour, int pixelX, int pixelY) {
  // Asking again for the thumb that is already loaded is a no-op that reports success.
  if (thumbId == m_thumbId && thumbId != 0) return true;
  m_thumb = m_activeThumb = Face{};
  m_hasActiveThumb = false;
  m_thumbLoaded = false;
  // The id is set to -1 until the load succeeds, so after a failure the same id is not mistaken
  // for loaded and gets reloaded.
  m_thumbId = static_cast<unsigned>(-1);
  if (thumbId == 0) {
    update();
    return true;
  }
  if (!LoadFace(thumbId, m_thumb, transparent, colour, pixelX, pixelY)) {
    update();
    return false;
  }
  if (activeId != 0) {
    if (!LoadFace(activeId, m_activeThumb, transparent, colour, pixelX, pixelY)) {
      m_thumb = m_activeThumb = Face{};
      update();
      return false;
    }
    m_hasActiveThumb = true;
  }
  // With no channel loaded, the thumb travels over the widget's current size.
  if (!m_channelLoaded) {
    m_geo.channelWidth = width();
    m_geo.channelHeight = height();
  }
  m_geo.thumbWidth = pixelratio::LogicalSize(m_thumb.image).width();
  m_geo.thumbHeight = pixelratio::LogicalSize(m_thumb.image).height();
  m_thumbTransparent = transparent;
  m_thumbLoaded = true;
  m_thumbId = thumbId;
  // The counter goes up once for each successful thumb load.
  ++m_thumbLoads;
  InvalidateParentArea(this);
  return true;
}

void CBitmapSlider::SetThumbMask(unsigned id) {
  // The face is keyed from its top-left pixel. It serves as the disabled thumb, and its mask
  // re-keys both the normal and the active thumb.
  if (!LoadFace(id, m_disabledThumb, true, 0xFF000000u, 0, 0)) return;
  Rekey(m_thumb, m_disabledThumb.mask);
  Rekey(m_activeThumb, m_disabledThumb.mask);
  update();
}

void CBitmapSlider::SetBuddyEdit(CSliderBuddy* buddy) {
  // Only a weak token is kept, so a buddy destroyed later is skipped when focus changes.
  m_buddy = buddy ? buddy->BuddyToken() : std::weak_ptr<CSliderBuddy*>();
}

void CBitmapSlider::SetActiveLook(bool on) {
  if (m_activeLook == on) return;
  m_activeLook = on;
  update();
}

void CBitmapSlider::SetDrawFocusMark(bool on, bool redraw) {
  m_drawFocusMark = on;
  if (redraw) update();
}

void CBitmapSlider::OnTakeFocus() {
  setFocus(Qt::OtherFocusReason);
  SetActiveLook(true);
}

QRect CBitmapSlider::ThumbRect() const {
  const SliderGeometry::Box b = Geo().ThumbBox(m_pos);
  return QRect(b.x, b.y, b.width, b.height);
}

QRect CBitmapSlider::GrooveRect() const {
  const SliderGeometry::Box b = Geo().GrooveBox();
  return QRect(b.x, b.y, b.width, b.height);
}

void CBitmapSlider::SetPos(int pos) {
  // Every position setter that goes through here stays within 0 to Geo().Max().
  m_pos = std::clamp(pos, 0, Geo().Max());
  update();
}

void CBitmapSlider::RepaintNow() {
  // A hidden widget cannot repaint synchronously, so it only schedules an update.
  if (isVisible())
    repaint();
  else
    update();
}

void CBitmapSlider::PostMoving() {
  // The id and position are captured when the notice is posted, so the receiver sees the values
  // from that moment even if the slider moves again first.
  const int id = GetDlgCtrlID(this), pos = m_pos;
  QMetaObject::invokeMethod(this, [this, id, pos] { emit moving(id, pos); }, Qt::QueuedConnection);
}

void CBitmapSlider::PostReleased() {
  const int id = GetDlgCtrlID(this), pos = m_pos;
  QMetaObject::invokeMethod(this, [this, id, pos] { emit released(id, pos); }, Qt::QueuedConnection);
}

void CBitmapSlider::StopMoveTimer() {
  if (m_moveTimer) killTimer(m_moveTimer);
  m_moveTimer = 0;
}

void CBitmapSlider::paintEvent(QPaintEvent*) { OnPaint(); }

void CBitmapSlider::DrawFace(QPainter& p, const Face& f, bool transparent, const QRect& target,
                             const QRect& source) const {
  if (target.isEmpty()) return;
  // `source` is in the face's logical pixels; the pixmap counts device ones.
  const QPixmap& pm = transparent ? f.keyed : f.image;
  // For example, a 10x20 logical source on a face with a pixel ratio of 2 reads 20x40 device
  // pixels.
  const qreal ratio = pm.devicePixelRatio();
  p.drawPixmap(QRectF(target), pm,
               QRectF(source.x() * ratio, source.y() * ratio, source.width() * ratio,
                      source.height() * ratio));
}

void CBitmapSlider::OnPaint() {
  QPainter p(this);
  if (m_channelLoaded) {
    const QRect all = pixelratio::LogicalRect(m_channel.image);
    if (m_hasActiveChannel && m_enabled) {
      // The active channel shows on the near side of the thumb.
      const int t = std::clamp(ThumbPixel(), 0, m_geo.vertical ? all.height() : all.width());
      QRect rest, active;
      if (m_geo.vertical) {
        rest = QRect(0, t, all.width(), all.height() - t);
        active = QRect(0, 0, all.width(), t);
      } else {
        rest = QRect(t, 0, all.width() - t, all.height());
        active = QRect(0, 0, t, all.height());
      }
      DrawFace(p, m_channel, m_channelTransparent, rest, rest);
      DrawFace(p, m_activeChannel, m_channelTransparent, active, active);
    } else {
      DrawFace(p, m_channel, m_channelTransparent, all, all);
    }
  }
  const QRect thumb = ThumbRect();
  if (m_thumbLoaded && m_enabled) {
    // The active thumb shows while dragging or while the active look is on, such as during focus.
    const bool active = m_hasActiveThumb && (m_dragging || m_activeLook);
    const Face& f = active ? m_activeThumb : m_thumb;
    DrawFace(p, f, m_thumbTransparent, thumb, pixelratio::LogicalRect(f.image));
  } else if (!m_disabledThumb.image.isNull()) {
    const QRect face = pixelratio::LogicalRect(m_disabledThumb.image);
    // The disabled thumb keeps its own size and is placed at the thumb rectangle's top-left
    // corner, not stretched to fit it.
    DrawFace(p, m_disabledThumb, m_thumbTransparent, face.translated(thumb.topLeft()), face);
  }
}

void CBitmapSlider::OnLButtonDown(QPoint pos) {
  if (!m_enabled) return;
  m_pressed = true;
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  m_dragging = true;
  const int t = ThumbPixel();
  const int a = AxisCoord(pos);
  const int half = Geo().Half();
  const int len = m_geo.vertical ? m_geo.thumbHeight : m_geo.thumbWidth;
  // A press on the thumb keeps the distance between the press and the thumb centre, so the thumb
  // does not jump under the pointer. A press outside the thumb uses an offset of 0.
  m_dragOffset = (a >= t - half && a < t - half + len) ? a - t : 0;
  const int target = Geo().ClampPixel(a - m_dragOffset);
  // A press off the thumb moves one position toward it. With the thumb at position 50, a press
  // that maps to 80 gives 51, and the drag ends.
  if (target != t) {
    // Off the thumb: one step toward the press, no drag.
    const int under = Geo().PixelToPos(target);
    const int old = m_pos;
    SetPos(m_pos + (under < m_pos ? -1 : 1));
    m_dragging = false;
    if (m_pos != old) m_moved = true;
  }
  // The timer runs until release or disable and reports movement at most once per tick.
  if (!m_moveTimer) m_moveTimer = startTimer(50);
  update();
}

void CBitmapSlider::OnMouseMove(QPoint pos, unsigned keyFlags) {
  if (m_dragging && m_enabled) {
    // Drag targets are clamped to the channel, so a pointer past either end pins the thumb there.
    const int target = Geo().ClampPixel(AxisCoord(pos) - m_dragOffset);
    if (target != ThumbPixel()) {
      const int old = m_pos;
      SetPos(Geo().PixelToPos(target));
      if (m_pos != old) m_moved = true;
    }
    return;
  }
  if (m_tracker.NoticeDue(pos)) emit hoverPosition(keyFlags, GetDlgCtrlID(this));
}

void CBitmapSlider::OnLButtonUp() {
  if (!m_enabled) return;
  // A release ends the drag and queues released. clicked is emitted at once, and only when the
  // press started on this enabled slider.
  const bool click = m_pressed;
  m_pressed = false;
  m_dragging = false;
  update();
  PostReleased();
  m_moved = false;
  StopMoveTimer();
  if (click) emit clicked(GetDlgCtrlID(this));
}

void CBitmapSlider::OnMouseWheel(int delta) {
  // Disabled means untouchable: no step and no notice.
  if (!m_enabled) return;
  // Wheel deltas add up in steps of 120, with the sum capped at ±240. Scrolling down gives a
  // negative delta and moves the position up: -120 gives +1, and two deltas of -60 together give
  // one step.
  m_wheelAccum = std::clamp(m_wheelAccum + delta, -240, 240);
  int steps = 0;
  while (m_wheelAccum <= -120) {
    ++steps;
    m_wheelAccum += 120;
  }
  while (m_wheelAccum >= 120) {
    --steps;
    m_wheelAccum -= 120;
  }
  if (steps) SetPos(m_pos + steps);
  // released is posted for every wheel event, even one that did not complete a step.
  PostReleased();
}

bool CBitmapSlider::OnKeyDown(int key) {
  if (!m_enabled) return false;
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up: SetPos(m_pos - 1); break;
    case Qt::Key_Right:
    case Qt::Key_Down: SetPos(m_pos + 1); break;
    case Qt::Key_Home: SetPos(0); break;
    case Qt::Key_End: SetPos(m_max); break;
    case Qt::Key_PageUp: SetPos(m_pos - m_page); break;
    case Qt::Key_PageDown: SetPos(m_pos + m_page); break;
    // An unhandled key returns false, so keyPressEvent passes it to the base class.
    default: return false;
  }
  PostReleased();
  return true;
}

void CBitmapSlider::OnSetFocus() {
  // The buddy, if it still exists, takes the active look along with the slider; a moving notice
  // then reports the current position.
  if (auto buddy = m_buddy.lock()) (*buddy)->SetActiveLook(true);
  m_activeLook = true;
  PostMoving();
  update();
}

void CBitmapSlider::OnKillFocus() {
  m_activeLook = false;
  if (auto buddy = m_buddy.lock()) (*buddy)->SetActiveLook(false);
  update();
}

void CBitmapSlider::OnSetCursor() { m_tracker.SetHandCursor(m_enabled); }

void CBitmapSlider::OnTimer(int id) {
  if (id != kMoveTimer) return;
  // Movement from drags and presses since the last tick turns into a single moving notice.
  if (m_moved) {
    PostMoving();
    m_moved = false;
  }
}

void CBitmapSlider::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonDown(e->position().toPoint());
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent* e) {
  OnMouseMove(e->position().toPoint(), CHoverTracker::KeyFlags(*e));
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonUp();
}

void CBitmapSlider::wheelEvent(QWheelEvent* e) {
  const QPoint d = e->angleDelta();
  // Vertical wheel motion is used first, and horizontal motion only when there is none. The event
  // is accepted so it goes no further.
  OnMouseWheel(d.y() != 0 ? d.y() : d.x());
  e->accept();
}

void CBitmapSlider::keyPressEvent(QKeyEvent* e) {
  if (!OnKeyDown(e->key())) QWidget::keyPressEvent(e);
}

void CBitmapSlider::focusInEvent(QFocusEvent* e) {
  OnSetFocus();
  QWidget::focusInEvent(e);
}

void CBitmapSlider::focusOutEvent(QFocusEvent* e) {
  OnKillFocus();
  QWidget::focusOutEvent(e);
}

void CBitmapSlider::timerEvent(QTimerEvent* e) {
  if (e->timerId() == m_moveTimer)
    OnTimer(kMoveTimer);
  else
    QWidget::timerEvent(e);
}

void CBitmapSlider::resizeEvent(QResizeEvent* e) { QWidget::resizeEvent(e); }

const SliderGeometry& CBitmapSlider::Geo() const {
  // Without a channel the thumb travels over the whole client area.
  if (!m_channelLoaded) {
    // Geo() is const but rewrites the geometry's channel size from the widget, so each conversion
    // reads the current size.
    m_geo.channelWidth = width();
    m_geo.channelHeight = height();
  }
  return m_geo;
}
