/*
 * Paints a skin-bitmap button with left, middle and right zones over a numeric field, picking the
 * face from the zone under the pointer. While active, which the parent field sets on focus
 * changes, it steps the linked CNumSpin by -1 on the left zone and +1 on the right. It steps once
 * per double-click, or repeatedly after a press rests kHoverMs. Each press first goes to the
 * parent CNumEdit, which tells the page and keeps the focus.
 */
#include "controls/fields/SpinBtn.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QWheelEvent>

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/FaceSource.h"
#include "controls/widgets/WinDrawText.h"
#include "res/PixelRatio.h"
#include "res/SkinPainter.h"

CSpinBtn::CSpinBtn(QWidget* parent) : QAbstractButton(parent) {
  // The field keeps the focus; the button only shows and steps.
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  setCursor(Qt::ArrowCursor);
}

CSpinBtn::~CSpinBtn() = default;

void CSpinBtn::PreSubclassWindow(unsigned style) {
  // The low four bits are the button style: check boxes draw in mode 2, auto radio buttons in mode
  // 4, which paints nothing, and all others in mode 0.
  const unsigned s = style & 0xF;
  if (s == BS_CHECKBOX || s == BS_AUTOCHECKBOX)
    m_drawMode = 2;
  else if (s == BS_AUTORADIOBUTTON)
    m_drawMode = 4;
  else
    m_drawMode = 0;
  update();
}

void CSpinBtn::SetBitmaps(int idle, int left, int middle, int right) {
  m_bitmaps[0] = idle;
  m_bitmaps[1] = left;
  m_bitmaps[2] = middle;
  m_bitmaps[3] = right;
  const QPixmap face = faces::Bitmap(static_cast<unsigned>(idle));
  if (!face.isNull()) resize(pixelratio::LogicalSize(face));
  // Zones are laid out only here, after the resize, so they follow a size change only through
  // another SetBitmaps call.
  LayoutZones();
  update();
}

void CSpinBtn::LayoutZones() {
  const QRect r = rect();
  // The outer zones are width/5.5 wide: at width 110, w is 20, giving zones 0..19, 20..89 and
  // 90..109.
  const double w = r.width() / 5.5;
  const int a = static_cast<int>(r.left() + w);
  const int b = static_cast<int>(r.left() + r.width() - w);
  const int right = r.left() + r.width();
  m_zones[0] = QRect(QPoint(r.left(), r.top()), QPoint(a - 1, r.bottom()));
  m_zones[1] = QRect(QPoint(a, r.top()), QPoint(b - 1, r.bottom()));
  m_zones[2] = QRect(QPoint(b, r.top()), QPoint(right - 1, r.bottom()));
}

QRect CSpinBtn::Zone(int zone) const { return zone >= 1 && zone <= 3 ? m_zones[zone - 1] : QRect(); }

int CSpinBtn::ZoneAt(QPoint pos) const {
  // The middle zone first, as the button always tested it.
  if (m_zones[1].contains(pos)) return 2;
  if (m_zones[0].contains(pos)) return 1;
  if (m_zones[2].contains(pos)) return 3;
  return 0;
}

void CSpinBtn::SetHotZone(int zone) {
  if (zone == m_hotZone) return;
  m_hotZone = zone;
  update();
}

void CSpinBtn::SetActive(int on) {
  m_active = on ? 1 : 0;
  // An active button shows the middle face, an inactive one the idle face.
  m_hotZone = on ? 2 : 0;
  update();
}

void CSpinBtn::Link(int id, CNumSpin* spin) {
  m_linkId = id;
  m_spin = spin;
}

void CSpinBtn::StepByZone() {
  if (!m_active || !m_spin) return;
  if (m_hotZone == 1) m_spin->Step(-1);
  if (m_hotZone == 3) m_spin->Step(+1);
}

int CSpinBtn::CurrentFace() const {
  if (!isEnabled()) return m_disabledBitmap;
  // The hot zone indexes m_bitmaps: 0 idle, 1 left, 2 middle, 3 right.
  return m_bitmaps[std::clamp(m_hotZone, 0, 3)];
}

void CSpinBtn::StartTimer(int id, int ms) {
  StopTimer(id);
  (id == kHoverTimer ? m_hoverTimer : m_repeatTimer) = startTimer(ms);
}

void CSpinBtn::StopTimer(int id) {
  int& t = id == kHoverTimer ? m_hoverTimer : m_repeatTimer;
  if (t) killTimer(t);
  t = 0;
}

void CSpinBtn::OnTimer(int id) {
  if (id == kHoverTimer) {
    // The pointer rested a second on the pressed button: repeat from now on.
    StopTimer(kHoverTimer);
    // Repeating starts only if the press is still held.
    if (m_pressed) StartTimer(kRepeatTimer, kRepeatMs);
  } else if (id == kRepeatTimer) {
    StepByZone();
  }
}

void CSpinBtn::timerEvent(QTimerEvent* e) {
  if (e->timerId() == m_hoverTimer)
    OnTimer(kHoverTimer);
  else if (e->timerId() == m_repeatTimer)
    OnTimer(kRepeatTimer);
  else
    QAbstractButton::timerEvent(e);
}

void CSpinBtn::OnMouseMove(QPoint pos) { SetHotZone(m_active ? ZoneAt(pos) : 0); }

void CSpinBtn::OnMouseLeave() {
  // Leaving drops the press and both timers; the face returns to middle or idle.
  m_pressed = 0;
  StopTimer(kHoverTimer);
  StopTimer(kRepeatTimer);
  m_hotZone = m_active ? 2 : 0;
  update();
}

void CSpinBtn::OnLButtonDown(QPoint pos) {
  // The field hears of the press and keeps (or takes) the focus, which
  // activates the button.
  if (auto* field = qobject_cast<CNumEdit*>(parentWidget())) field->PressFromChild();
  m_pressed = 1;
  if (m_active) {
    SetHotZone(ZoneAt(pos));
    // A press never steps by itself; only a press resting kHoverMs starts the repeat.
    StartTimer(kHoverTimer, kHoverMs);
  }
}

void CSpinBtn::OnLButtonUp() {
  m_pressed = 0;
  StopTimer(kHoverTimer);
  StopTimer(kRepeatTimer);
}

void CSpinBtn::OnLButtonDblClk(QPoint pos) {
  if (m_active) SetHotZone(ZoneAt(pos));
  StepByZone();
}

void CSpinBtn::mouseMoveEvent(QMouseEvent* e) {
  OnMouseMove(e->position().toPoint());
  QAbstractButton::mouseMoveEvent(e);
}

void CSpinBtn::leaveEvent(QEvent* e) {
  OnMouseLeave();
  QAbstractButton::leaveEvent(e);
}

void CSpinBtn::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonDown(e->position().toPoint());
  QAbstractButton::mousePressEvent(e);
}

void CSpinBtn::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonUp();
  QAbstractButton::mouseReleaseEvent(e);
}

void CSpinBtn::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    OnLButtonDblClk(e->position().toPoint());
    // Counts as a press for release and leave but starts no hover timer; the base class never sees
    // the double-click.
    m_pressed = 1;
    return;
  }
  QAbstractButton::mouseDoubleClickEvent(e);
}

void CSpinBtn::wheelEvent(QWheelEvent* e) {
  // The wheel never steps the value.
  e->accept();
}

void CSpinBtn::paintEvent(QPaintEvent*) { OnPaint(); }

void CSpinBtn::OnPaint() {
  if (m_drawMode == 4) return;
  QPainter p(this);
  DrawItem(p);
}

void CSpinBtn::DrawItem(QPainter& p) {
  const QRect r = rect();
  const int id = CurrentFace();
  const QPixmap face =
      id > 0 ? faces::Bitmap(static_cast<unsigned>(id), pixelratio::Of(p)) : QPixmap();
  if (face.isNull())
    CSkinPainter::PaintSystemFace(p, r);
  else
    p.drawPixmap(r, face);
  const QString caption = text();
  const unsigned flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (!isEnabled()) {
    // Greyed, yet read: 3:1 against the face under the caption.
    p.setPen(CSkinPainter::ReadableDisabled(ToQColor(kDisabledTextColour), face,
                                            r.adjusted(2, 2, -2, -2)));
    wintext::DrawText(p, r, caption, flags);
    return;
  }
  if (caption.isEmpty()) return;
  p.setPen(ToQColor(kTextColour));
  // Enabled captions are centred in a rect 5 pixels shorter, so they sit slightly above the
  // middle.
  wintext::DrawText(p, r.adjusted(0, 0, 0, -5), caption, flags);
}
