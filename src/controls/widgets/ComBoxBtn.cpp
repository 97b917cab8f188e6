/*
 * Drives a skinned drop-down selector. The button paints a bitmap face picked by enabled and hover
 * state, with the committed item's text over it, and owns the DropListModel that its CDropWnd
 * popup reads through a pointer. CreateDropList must run first; until then list calls return kErr
 * or do nothing. Edits go to the model and then relayout the popup's list. Choices come back from
 * the popup into OnChoice, which commits the item and posts chosen.
 */
#include "controls/widgets/ComBoxBtn.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "controls/widgets/DropWnd.h"
#include "controls/widgets/FaceSource.h"
#include "controls/widgets/SystemButton.h"
#include "controls/widgets/WinDrawText.h"
#include "model/ProcessState.h"
#include "res/PixelRatio.h"
#include "res/SkinPainter.h"
#include "res/WinFont.h"

namespace {
constexpr int kFontHeight = 14;  // cell height of the button's own font, and the list's item height
}

CComBoxBtn::CComBoxBtn(QWidget* parent)
    : QAbstractButton(parent), m_tracker(this), m_ownFont(winfont::Arial(kFontHeight)) {
  m_normalFont = m_hoverFont = &m_ownFont;
  setFocusPolicy(Qt::StrongFocus);
}

CComBoxBtn::~CComBoxBtn() {
  // The popup is a child: closing it first leaves no grab behind.
  CloseDropList();
}

// Draw mode 0 paints the bitmap face and fits the button to it, 2 hands painting to
// systembutton::Paint, and 4 paints nothing. Any other value paints like 0 but never resizes.
void CComBoxBtn::PreSubclassWindow(unsigned style) {
  m_drawMode = systembutton::DrawModeFromStyle(style);
  update();
}

void CComBoxBtn::SetBitmap(unsigned normal, unsigned hover) {
  m_normalFace = normal;
  m_hoverFace = hover;
  FitToFace();
}

void CComBoxBtn::SetDisabledBitmap(unsigned id) {
  m_disabledFace = id;
  FitToFace();
}

// Disabled wins over hover. A zero id means no bitmap, and DrawItem then paints the system face.
unsigned CComBoxBtn::CurrentFace() const {
  if (!isEnabled()) return m_disabledFace;
  return m_tracker.Hover() ? m_hoverFace : m_normalFace;
}

// The first match wins: disabled, then hover, then the highlight colour when SetHighlighted is on
// or when this control's id is kMixerSourceSelector while g_MixerSourceIsInput is nonzero, else
// the normal colour.
COLORREF CComBoxBtn::CurrentTextColor() const {
  if (!isEnabled()) return m_disabledTextColor;
  if (m_tracker.Hover()) return m_hoverTextColor;
  if (m_highlighted || (GetDlgCtrlID(this) == kMixerSourceSelector && g_MixerSourceIsInput != 0))
    return m_highlightTextColor;
  return m_normalTextColor;
}

void CComBoxBtn::FitToFace() {
  // The button takes its face's size whenever face or state change, never
  // while painting.
  const unsigned id = CurrentFace();
  if (m_drawMode == 0 && id) {
    const QPixmap face = faces::Bitmap(id);
    // Sizes are compared in logical pixels, so a high-density bitmap does not enlarge the button.
    // A null bitmap leaves the size as it is.
    if (!face.isNull() && pixelratio::LogicalSize(face) != size())
      resize(pixelratio::LogicalSize(face));
  }
  update();
}

// The list width is copied from the button's width now and does not follow later resizes. A second
// call keeps the existing popup; the list keeps the first font it was given. The result is true in
// every case.
bool CComBoxBtn::CreateDropList(QWidget*, int notifyId) {
  m_listWidth = width();
  if (!m_drop) {
    m_drop = new CDropWnd(this, &m_model);
    connect(m_drop, &CDropWnd::chosen, this, &CComBoxBtn::OnChoice);
  }
  m_drop->List()->SetFont(*m_normalFont, kFontHeight);
  m_notifyId = notifyId;
  return true;
}

int CComBoxBtn::AddString(const QString& text) {
  if (!m_drop) return DropListModel::kErr;
  const int i = m_model.AddString(text.toStdString());
  m_drop->List()->Relayout();
  return i;
}

int CComBoxBtn::InsertString(int index, const QString& text) {
  if (!m_drop) return DropListModel::kErr;
  const int i = m_model.InsertString(index, text.toStdString());
  m_drop->List()->Relayout();
  return i;
}

int CComBoxBtn::AddItem(const QString& text, int group, COLORREF textColour, COLORREF highlightColour) {
  if (!m_drop) return DropListModel::kErr;
  const int i = m_model.AddItem(text.toStdString(), group, textColour, highlightColour);
  m_drop->List()->Relayout();
  return i;
}

int CComBoxBtn::DeleteString(int index) {
  if (!m_drop) return DropListModel::kErr;
  const int r = m_model.DeleteString(index);
  m_drop->List()->Relayout();
  return r;
}

void CComBoxBtn::ResetContent() {
  if (!m_drop) return;
  // Part of a notch turned over the old items does not step the new ones.
  m_wheelAccum = 0;
  m_model.ResetContent();
  m_drop->List()->Relayout();
}

int CComBoxBtn::GetCount() const { return m_drop ? m_model.Count() : DropListModel::kErr; }

void CComBoxBtn::SetCurSel(int index) {
  // When the model refuses the index, nothing changes. Unlike OnChoice, this leaves the previous
  // selection where it was.
  if (!m_drop || !m_model.SetCurSel(index)) return;
  const DropListModel::Item* item = m_model.At(index);
  setText(item ? QString::fromStdString(item->text) : QString());
  if (isVisible()) repaint();
}

int CComBoxBtn::GetCurSel() const { return m_drop ? m_model.GetCurSel() : DropListModel::kErr; }

void CComBoxBtn::SetTextColors(COLORREF normal, COLORREF hover) {
  m_normalTextColor = normal;
  m_hoverTextColor = hover;
}

void CComBoxBtn::SetFonts(QFont* normal, QFont* hover) {
  m_normalFont = normal ? normal : &m_ownFont;
  m_hoverFont = hover ? hover : &m_ownFont;
}

void CComBoxBtn::SetHighlighted(bool on) {
  if (m_highlighted == on) return;
  m_highlighted = on;
  update();
}

void CComBoxBtn::SetHover(bool hover) {
  if (m_tracker.SetHover(hover)) FitToFace();
}

bool CComBoxBtn::IsDropListOpen() const { return m_drop && m_drop->IsOpen(); }

void CComBoxBtn::ShowDropList() {
  if (m_drop) m_drop->OpenFor(*this, m_listWidth, m_model.Count(), m_maxListHeight, true);
}

void CComBoxBtn::CloseDropList() {
  if (m_drop && m_drop->isVisible()) m_drop->close();
}

void CComBoxBtn::PostChosen(int index) {
  // The id is captured now and the signal is queued. Receivers therefore run after the current
  // event (the popup's close or the wheel event) has finished, and they get the notify id that was
  // current at the choice.
  const int id = m_notifyId;
  QMetaObject::invokeMethod(this, [this, id, index] { emit chosen(id, index); }, Qt::QueuedConnection);
}

void CComBoxBtn::OnChoice(int index) {
  const DropListModel::Item* item = m_model.At(index);
  // Headers and indexes outside the list cannot be chosen. Afterwards the button shows the hover
  // look wherever the pointer is, until the view clears it.
  if (!item || item->header) return;
  setText(QString::fromStdString(item->text));
  m_model.SetCurSel(index);
  m_model.SetPrevSel(index);
  m_tracker.SetHover(true);
  FitToFace();
  if (isVisible()) repaint();
  PostChosen(index);
}

void CComBoxBtn::OnMouseWheel(int delta) {
  // With no list to step, a notch is spent here: kept, it would step the
  // list the moment one appears.
  if (!m_drop || m_model.Count() == 0) {
    m_wheelAccum = 0;
    return;
  }
  // Deltas add up and clamp at one notch either way. Example: two half-notch deltas of +60 reach
  // 120 and step once toward the top, while +60 then -60 cancel to 0 and step nothing. At -120 the
  // target is the item after the current one; at +120 with nothing committed, it is Step's answer
  // from -1.
  m_wheelAccum = std::clamp(m_wheelAccum + delta, -120, 120);
  int target;
  if (m_wheelAccum == -120)
    target = m_model.Step(m_model.GetCurSel(), +1);
  else if (m_wheelAccum == 120)
    target = m_model.GetCurSel() < 0 ? m_model.Step(-1, +1) : m_model.Step(m_model.GetCurSel(), -1);
  else
    return;
  m_wheelAccum = 0;
  // A negative target means Step found nowhere to go. The accumulator has already been spent.
  if (target < 0) return;
  SetCurSel(target);
  PostChosen(target);
}

void CComBoxBtn::paintEvent(QPaintEvent*) { OnPaint(); }

void CComBoxBtn::OnPaint() {
  if (m_drawMode == 4) return;
  if (m_drawMode == 2) {
    systembutton::Paint(*this, QStyle::State_None);
    return;
  }
  QPainter p(this);
  DrawItem(p);
}

void CComBoxBtn::DrawItem(QPainter& p) {
  const unsigned id = CurrentFace();
  const QPixmap face = id ? faces::Bitmap(id, pixelratio::Of(p)) : QPixmap();
  if (face.isNull())
    CSkinPainter::PaintSystemFace(p, rect());
  else
    p.drawPixmap(rect(), face);
  if (text().isEmpty()) return;
  // Disabled text always uses the button's own font, whatever SetFonts set.
  QFont* font = !isEnabled() ? nullptr : m_tracker.Hover() ? m_hoverFont : m_normalFont;
  p.setFont(font ? *font : m_ownFont);
  // The right 20 pixels of the face are the arrow.
  const QRect caption = rect().adjusted(5, 0, -20, 0);
  // A greyed selector's caption still reads at 3:1 against its face.
  p.setPen(isEnabled() ? ToQColor(CurrentTextColor())
                       : CSkinPainter::ReadableDisabled(ToQColor(CurrentTextColor()), face,
                                                        caption.adjusted(0, 2, 0, -2)));
  // On a 100-pixel-wide button the caption is centred between x 5 and 79, clear of the arrow.
  wintext::DrawText(p, caption, text(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CComBoxBtn::OnMouseMove(QPoint pos, unsigned keyFlags) {
  SetHover(true);
  // Notices go out only when the tracker says one is due for this position. While the list is
  // open, the key flags are replaced by 0xFFFFFFFF. While the list is closed and the button has
  // focus, no notice is sent.
  if (m_tracker.NoticeDue(pos)) {
    if (IsDropListOpen())
      emit hoverPosition(0xFFFFFFFFu, GetDlgCtrlID(this));
    else if (!hasFocus())
      emit hoverPosition(keyFlags, GetDlgCtrlID(this));
  }
}

// A press on the button while the list is open does not get here: the popup takes that press,
// closes and does not replay it, so the list does not reopen.
void CComBoxBtn::OnLButtonDown() {
  SetHover(false);
  setFocus(Qt::MouseFocusReason);
  if (m_drop && !m_drop->IsOpen()) ShowDropList();
  update();
}

void CComBoxBtn::enterEvent(QEnterEvent* e) {
  OnMouseMove(e->position().toPoint(), CHoverTracker::KeyFlags(*e));
  QAbstractButton::enterEvent(e);
}

void CComBoxBtn::leaveEvent(QEvent* e) {
  SetHover(false);
  QAbstractButton::leaveEvent(e);
}

void CComBoxBtn::mouseMoveEvent(QMouseEvent* e) {
  OnMouseMove(e->position().toPoint(), CHoverTracker::KeyFlags(*e));
}

void CComBoxBtn::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonDown();
}

void CComBoxBtn::mouseReleaseEvent(QMouseEvent*) {}

void CComBoxBtn::wheelEvent(QWheelEvent* e) {
  const QPoint d = e->angleDelta();
  // A purely horizontal wheel or tilt steps the list as well.
  OnMouseWheel(d.y() != 0 ? d.y() : d.x());
  e->accept();
}

void CComBoxBtn::focusOutEvent(QFocusEvent* e) {
  // Focus going to the open list is not a loss of hover.
  if (!IsDropListOpen()) SetHover(false);
  QAbstractButton::focusOutEvent(e);
}

void CComBoxBtn::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) {
    // Disabling closes an open list. The face is refitted on either change, because CurrentFace
    // depends on isEnabled.
    if (!isEnabled()) CloseDropList();
    FitToFace();
  }
  QAbstractButton::changeEvent(e);
}

void CComBoxBtn::hideEvent(QHideEvent* e) {
  CloseDropList();
  QAbstractButton::hideEvent(e);
}
