/*
 * Keeps two arrays indexed by face state: the pictures as loaded, and a rotated or flipped copy of
 * each that is built on first draw. Loading clears the copies of the faces it fills, and a new
 * rotate/flip code clears all of them. A paint asks pngstate for the state from enabled, checked,
 * hover, pressed and second-set use, then for a face that has a picture, and stretches that face's
 * copy over the widget. Mouse handlers set the hover and pressed flags through the tracker,
 * repaint, and pass hover on to the partners.
 */
#include "controls/widgets/BtnPng.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/widgets/FaceSource.h"
#include "controls/widgets/SystemButton.h"
#include "controls/widgets/WinDefs.h"
#include "model/ProcessState.h"
#include "res/PixelRatio.h"

// Qt's own hover handling is switched off; hover comes from m_tracker, fed by the enter, leave and
// move handlers.
CBtnPng::CBtnPng(QWidget* parent) : QAbstractButton(parent), m_tracker(this) {
  setAttribute(Qt::WA_Hover, false);
}

CBtnPng::~CBtnPng() = default;

void CBtnPng::PreSubclassWindow(unsigned style) {
  m_drawMode = systembutton::DrawModeFromStyle(style);
  update();
}

QTransform CBtnPng::RotateFlipTransform(int code) {
  // Codes 0..3 turn clockwise by 0, 90, 180, 270 degrees; 4..7 do the same
  // and then mirror left to right.
  QTransform t;
  // For code 6, 6 & 3 = 2 gives a 180 degree turn and 6 & 4 adds the mirror.
  t.rotate(90.0 * (code & 3));
  if (code & 4) t *= QTransform::fromScale(-1, 1);
  return t;
}

// Fills consecutive states from first, one per id, so LoadImages6 fills SecondNormal and the five
// states after it.
void CBtnPng::Load(int first, std::initializer_list<unsigned> ids) {
  int s = first;
  for (unsigned id : ids) {
    // A picture that cannot be read leaves its face without one.
    m_images[static_cast<size_t>(s)] = faces::Png(id);
    // Drops any copy made from the old picture so the next draw rebuilds it.
    m_prepared[static_cast<size_t>(s)] = QImage();
    ++s;
  }
  update();
}

void CBtnPng::FitTo(int state) {
  const QImage& img = m_images[static_cast<size_t>(state)];
  // A null picture leaves m_faceSize as it was, so the button keeps its last size.
  if (!img.isNull()) m_faceSize = pixelratio::LogicalSize(img);
  if (m_faceSize.isValid()) resize(m_faceSize);
  raise();
}

void CBtnPng::LoadImages(unsigned normal, unsigned hover, unsigned down) {
  Load(pngstate::Normal, {normal, hover, down});
  FitTo(pngstate::Normal);
}

void CBtnPng::LoadCheckedImages(unsigned normal, unsigned hover, unsigned down) {
  Load(pngstate::CheckedNormal, {normal, hover, down});
}

void CBtnPng::LoadImages6(unsigned normal, unsigned hover, unsigned down, unsigned checkedNormal,
                          unsigned checkedHover, unsigned checkedDown) {
  Load(pngstate::SecondNormal, {normal, hover, down, checkedNormal, checkedHover, checkedDown});
  // The second set is chosen only while g_Chinese is nonzero, as CurrentState shows.
  m_secondSet = true;
}

void CBtnPng::LoadDisabledImages(unsigned disabled, unsigned disabledChecked) {
  Load(pngstate::Disabled, {disabled, disabledChecked});
  FitTo(pngstate::Disabled);
}

void CBtnPng::SetRotateFlip(int code) {
  // Only the low three bits are kept, so 9 acts as 1; every face must be rebuilt under the new
  // code.
  m_rotateFlip = code & 7;
  m_prepared.fill(QImage());
  update();
}

const QImage& CBtnPng::Prepared(int state) {
  QImage& out = m_prepared[static_cast<size_t>(state)];
  const QImage& in = m_images[static_cast<size_t>(state)];
  // Built once per state; with code 0 the copy is the loaded image itself; a face with no picture
  // stays null.
  if (out.isNull() && !in.isNull()) out = m_rotateFlip ? in.transformed(RotateFlipTransform(m_rotateFlip)) : in;
  return out;
}

void CBtnPng::SetCheck(bool checked) {
  // An unchanged state returns at once, with no repaint and no partner notice.
  if (m_checked == checked) return;
  m_checked = checked;
  m_partners.PassHover(m_checked, checked);
  update();
}

void CBtnPng::SetPartners(CBtnPng* first, CBtnPng* second) { m_partners.Set(first, second); }

void CBtnPng::SetHover(bool hover) {
  m_tracker.SetHover(hover);
  update();
}

void CBtnPng::ShowWindow(int nCmdShow) {
  if (nCmdShow == SW_HIDE) m_partners.Forget();
  update();
  setVisible(nCmdShow != SW_HIDE);
}

int CBtnPng::CurrentState() const {
  return pngstate::Choose(isEnabled(), m_checked, m_tracker.Hover(), m_pressed, m_secondSet && g_Chinese != 0);
}

int CBtnPng::ShownImage() const {
  // Presence flags let ImageFor fall back to a face that has a picture, or give -1 when none does.
  std::array<bool, pngstate::kCount> has{};
  for (size_t i = 0; i < has.size(); ++i) has[i] = !m_images[i].isNull();
  return pngstate::ImageFor(has, CurrentState());
}

void CBtnPng::paintEvent(QPaintEvent*) { OnPaint(); }

void CBtnPng::OnPaint() {
  // Mode 4 draws nothing, and mode 2 hands drawing to the system button.
  if (m_drawMode == 4) return;
  if (m_drawMode == 2) {
    // Sunken only while the press is held and the pointer is still over the button, so dragging
    // off shows it raised.
    const QStyle::State sunken = m_pressed && m_tracker.Hover() ? QStyle::State_Sunken : QStyle::State_None;
    systembutton::Paint(*this, (m_checked ? QStyle::State_On : QStyle::State_Off) | sunken);
    return;
  }
  QPainter p(this);
  DrawItem(p);
}

void CBtnPng::DrawItem(QPainter& p) {
  // Nothing is erased: the parent under the button shows through the alpha.
  const int shown = ShownImage();
  // No face has a picture: nothing is drawn.
  if (shown < 0) return;
  const QImage& img = Prepared(shown);
  // Smooth scaling, because the picture is stretched to the whole widget whatever its own size.
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(rect(), img);
}

void CBtnPng::OnMouseMove(QPoint pos, unsigned keyFlags) {
  OnMouseHover();
  // A notice goes out only when the tracker says one is due; hover is set first either way.
  if (m_tracker.NoticeDue(pos)) emit hoverPosition(keyFlags, GetDlgCtrlID(this));
}

void CBtnPng::OnMouseHover() {
  // A false result from SetHover skips both the repaint and the partner notice.
  if (!m_tracker.SetHover(true)) return;
  update();
  m_partners.PassHover(m_checked, true);
}

void CBtnPng::OnMouseLeave() {
  m_tracker.SetHover(false);
  update();
  m_partners.PassHover(m_checked, false);
}

void CBtnPng::OnLButtonDown() {
  m_pressed = true;
  update();
}

void CBtnPng::OnLButtonUp() {
  m_pressed = false;
  update();
}

void CBtnPng::enterEvent(QEnterEvent* e) {
  m_tracker.ApplyCursor();
  // The entry point counts as a move, so hover starts without waiting for the pointer to move.
  OnMouseMove(e->position().toPoint(), CHoverTracker::KeyFlags(*e));
  QAbstractButton::enterEvent(e);
}

void CBtnPng::leaveEvent(QEvent* e) {
  OnMouseLeave();
  QAbstractButton::leaveEvent(e);
}

void CBtnPng::mouseMoveEvent(QMouseEvent* e) {
  OnMouseMove(e->position().toPoint(), CHoverTracker::KeyFlags(*e));
  QAbstractButton::mouseMoveEvent(e);
}

void CBtnPng::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonDown();
  // The base handler still runs, so QAbstractButton's press and click handling and its signals go
  // on as usual.
  QAbstractButton::mousePressEvent(e);
}

void CBtnPng::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonUp();
  QAbstractButton::mouseReleaseEvent(e);
}
