/*
 * Runs a self-drawn drop-down button over its own DropListModel and a CDropWnd popup that Init
 * creates. The face colour follows the hover tracker, and the caption follows the committed item
 * while SetShowChoiceAsText is on. A press toggles the popup, which opens only below the button. A
 * choice from the popup commits both current and previous selection and posts chosen on the queue.
 */
#include "controls/widgets/DropBtn.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/widgets/DropWnd.h"
#include "controls/widgets/WinDrawText.h"
#include "res/WinFont.h"

CDropBtn::CDropBtn(QWidget* parent) : QAbstractButton(parent), m_tracker(this), m_font(winfont::Arial(15)) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover, false);
}

CDropBtn::~CDropBtn() { CloseDropList(); }

// A face of kDefault selects the default pair and ignores hoverFace. The font is copied, and the
// list's item height becomes the font's line height.
bool CDropBtn::Init(int notifyId, COLORREF face, COLORREF hoverFace, COLORREF ink, QFont* font) {
  if (face == kDefault) {
    m_face = QColor(255, 217, 205);
    m_hoverFace = QColor(233, 229, 255);
  } else {
    m_face = ToQColor(face);
    m_hoverFace = ToQColor(hoverFace);
  }
  m_font = font ? *font : winfont::Arial(15);
  m_ink = ink == kDefault ? QColor(0, 255, 0) : ToQColor(ink);
  m_listWidth = width();
  if (!m_drop) {
    m_drop = new CDropWnd(this, &m_model);
    connect(m_drop, &CDropWnd::chosen, this, &CDropBtn::OnChoice);
  }
  m_drop->List()->SetFont(m_font, QFontMetrics(m_font).height());
  m_notifyId = notifyId;
  update();
  return true;
}

// Unlike the skinned button, items can be added before Init. The model keeps them, and the list
// lays them out when the popup first gets a font or opens.
int CDropBtn::AddString(const QString& text) {
  const int i = m_model.AddString(text.toStdString());
  if (m_drop) m_drop->List()->Relayout();
  return i;
}

int CDropBtn::InsertString(int index, const QString& text) {
  const int i = m_model.InsertString(index, text.toStdString());
  if (m_drop) m_drop->List()->Relayout();
  return i;
}

void CDropBtn::ResetContent() {
  m_model.ResetContent();
  if (m_drop) m_drop->List()->Relayout();
}

// Current and previous selection both move. The caption changes only while the choice is shown as
// text.
void CDropBtn::SetCurSel(int index) {
  if (!m_model.SetCurSel(index)) return;
  m_model.SetPrevSel(index);
  const DropListModel::Item* item = m_model.At(index);
  if (m_showChoice) setText(item ? QString::fromStdString(item->text) : QString());
  update();
}

bool CDropBtn::IsDropListOpen() const { return m_drop && m_drop->IsOpen(); }

void CDropBtn::ShowDropList() {
  if (m_drop) m_drop->OpenFor(*this, m_listWidth, m_model.Count(), kMaxListHeight, false);
}

void CDropBtn::CloseDropList() {
  if (m_drop && m_drop->isVisible()) m_drop->close();
}

void CDropBtn::OnChoice(int index) {
  const DropListModel::Item* item = m_model.At(index);
  if (!item || item->header) return;
  m_model.SetCurSel(index);
  m_model.SetPrevSel(index);
  if (m_showChoice) {
    setText(QString::fromStdString(item->text));
    if (isVisible()) repaint();
  }
  const int id = m_notifyId;
  QMetaObject::invokeMethod(this, [this, id, index] { emit chosen(id, index); }, Qt::QueuedConnection);
}

void CDropBtn::paintEvent(QPaintEvent*) { OnPaint(); }

void CDropBtn::OnPaint() {
  QPainter p(this);
  DrawItem(p);
}

void CDropBtn::DrawItem(QPainter& p) {
  const QRect r = rect();
  p.setPen(Qt::black);
  p.setBrush(FaceColor());
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.setFont(m_font);
  const QFontMetrics fm(m_font);
  const int mw = fm.horizontalAdvance(QLatin1Char('M'));
  const int mh = fm.height();
  const int y0 = (r.height() - mh) / 2;
  const int x = r.right() + 1 - mw - 5;
  const int y = mh / 3 + y0;
  const QPoint tri[3] = {{x, y}, {x + mw - 1, y}, {x + mw / 2, y + mw / 2}};
  p.setPen(m_ink);
  p.setBrush(m_ink);
  p.drawPolygon(tri, 3);
  // The text is cut with an ellipsis 6 pixels short of the triangle's left edge.
  wintext::DrawText(p, QRect(QPoint(5, 0), QPoint(r.right() - mw - 10, r.bottom())), text(),
                    DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void CDropBtn::OnLButtonDown() {
  m_tracker.SetHover(false);
  if (IsDropListOpen())
    CloseDropList();
  else
    ShowDropList();
  update();
}

void CDropBtn::enterEvent(QEnterEvent* e) {
  m_tracker.ApplyCursor();
  // The face keeps its unlit colour while the list is open.
  if (!IsDropListOpen() && m_tracker.SetHover(true)) repaint();
  QAbstractButton::enterEvent(e);
}

void CDropBtn::leaveEvent(QEvent* e) {
  if (m_tracker.SetHover(false)) repaint();
  QAbstractButton::leaveEvent(e);
}

void CDropBtn::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonDown();
}

// Focus that comes back to the button while the list is open is passed on to the list, so Up,
// Down, Enter and Escape keep working.
void CDropBtn::focusInEvent(QFocusEvent* e) {
  QAbstractButton::focusInEvent(e);
  if (IsDropListOpen()) m_drop->List()->setFocus(Qt::OtherFocusReason);
}

void CDropBtn::hideEvent(QHideEvent* e) {
  CloseDropList();
  QAbstractButton::hideEvent(e);
}

void CDropBtn::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange && !isEnabled()) CloseDropList();
  QAbstractButton::changeEvent(e);
}
