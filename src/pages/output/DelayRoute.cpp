/*
 * Builds one output's delay strip at a fixed 104 x 201 pixels: group buttons A..D, a select label,
 * step buttons, three number fields each buddied to a hidden spin, and a vertical bitmap slider.
 * The constructor places and wires the controls, and Init, called afterwards, gives them faces,
 * ranges and value types. Each user edit goes to the shared DelayPageLogic together with the
 * strip's index. The logic sends values back through LoadDelay, ShowDelay, SetSelected and
 * ShowGroup.
 */
#include "pages/output/DelayRoute.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/FaceSource.h"
#include "controls/widgets/WinDefs.h"
#include "model/ProcessState.h"
#include "pages/output/PageBuild.h"
#include "pages/output/core/DelayPageLogic.h"
#include "res/AppSetup.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

namespace {

// The template's dialog units at the strip's fixed 104 x 201 pixels.
QRect Du(int x, int y, int w, int h) {
  // The +46 and +96 are half of 92 and 192, so each value rounds to the nearest pixel. For
  // example, x 63 gives (6552+46)/92 = 71, and y 10 gives (2010+96)/192 = 10.
  auto px = [](int u) { return (u * CDelayRoute::kWidth + 46) / 92; };
  auto py = [](int u) { return (u * CDelayRoute::kHeight + 96) / 192; };
  return QRect(px(x), py(y), px(w), py(h));
}

// Group buttons A..D: normal, hover, checked.
constexpr unsigned kGroupFaces[4][3] = {
    {1242, 1243, 1244}, {1240, 1237, 1239}, {1236, 1241, 1238}, {1233, 1234, 1235}};

}  // namespace

CDelayRoute::CDelayRoute(int index, DelayPageLogic& logic, QWidget* parent)
    : QWidget(parent), m_logic(logic), m_nIndex(index) {
  setFixedSize(kWidth, kHeight);
  setFocusPolicy(Qt::ClickFocus);
  // Buttons take no focus, so clicking one leaves keyboard focus where it was.
  auto button = [this](int id, QRect r) {
    auto* b = new CBitButton(this);
    SetDlgCtrlID(b, id);
    b->setGeometry(r);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  // The group ids run consecutively from kIdGroupA, which Button() relies on to index m_btnGroup.
  const int groupX[4] = {8, 26, 45, 64};
  for (int g = 0; g < 4; ++g) {
    m_btnGroup[g] = button(kIdGroupA + g, Du(groupX[g], 10, 15, 14));
    connect(m_btnGroup[g], &QAbstractButton::clicked, this, [this, g] { OnGroupButton(g + 1); });
  }
  m_btnSelect = button(kIdSelect, Du(7, 34, 57, 17));
  m_btnStepUp = button(kIdStepUp, Du(63, 62, 13, 12));
  m_btnStepDown = button(kIdStepDown, Du(62, 113, 13, 12));
  auto field = [this](int id, int y) {
    auto* f = new CNumEdit(this);
    SetDlgCtrlID(f, id);
    // Wide and tall enough for "10.417" in the strip's font.
    f->setGeometry(Du(8, y, 30, 10).adjusted(0, -3, 4, 3));
    f->setAlignment(Qt::AlignCenter);
    f->setFont(g_FontArial12);
    // The strip filters each field's keys so it can turn them into navigate signals in
    // eventFilter.
    f->installEventFilter(this);
    return f;
  };
  m_editMs = field(kIdMsField, 65);
  m_editCm = field(kIdCmField, 86);
  m_editInch = field(kIdInchField, 110);
  auto spin = [this](int id, QRect r) {
    auto* s = new CNumSpin(this);
    SetDlgCtrlID(s, id);
    s->setGeometry(r);
    // The spins are never shown. They hold the code for their buddy fields, and their command
    // signals still reach the handlers.
    s->hide();
    return s;
  };
  m_spinMs = spin(kIdMsSpin, Du(78, 178, 14, 14));
  m_spinCm = spin(kIdCmSpin, Du(78, 163, 14, 14));
  m_spinInch = spin(kIdInchSpin, Du(74, 152, 14, 14));
  m_slider = new CBitmapSlider(this);
  SetDlgCtrlID(m_slider, kIdSlider);
  // Only the position is taken here; Init sizes the slider from its channel bitmap and moves it
  // again.
  m_slider->move(Du(63, 73, 18, 14).topLeft());
  connect(m_btnSelect, &QAbstractButton::clicked, this, [this] { OnSelect(); });
  connect(m_btnStepUp, &QAbstractButton::clicked, this, [this] { OnStepUp(); });
  connect(m_btnStepDown, &QAbstractButton::clicked, this, [this] { OnStepDown(); });
  // A field and its spin both land in the same handler, which reads the spin's position as the
  // code.
  connect(m_editMs, &CNumEdit::command, this, [this](int) { OnMsChanged(); });
  connect(m_spinMs, &CNumSpin::command, this, [this](int) { OnMsChanged(); });
  connect(m_editCm, &CNumEdit::command, this, [this](int) { OnCmChanged(); });
  connect(m_spinCm, &CNumSpin::command, this, [this](int) { OnCmChanged(); });
  connect(m_editInch, &CNumEdit::command, this, [this](int) { OnInchChanged(); });
  connect(m_spinInch, &CNumSpin::command, this, [this](int) { OnInchChanged(); });
  // Both moving and released commit, so the delay follows the thumb during a drag as well as on
  // release.
  connect(m_slider, &CBitmapSlider::moving, this, [this](int id, int) { OnSliderChanging(id); });
  connect(m_slider, &CBitmapSlider::released, this, [this](int id, int) { OnSliderChanging(id); });
}

void CDelayRoute::Init() {
  for (int g = 0; g < 4; ++g) {
    const unsigned* f = kGroupFaces[g];
    // Hover and pressed share f[1], and all checked states share f[2].
    m_btnGroup[g]->SetBitmaps(f[0], f[1], f[1], f[2], f[2], f[2]);
  }
  m_btnStepUp->SetBitmaps(1245, 1246, 1246);
  m_btnStepDown->SetBitmaps(1247, 1248, 1248);
  m_slider->SetVertical(true);
  m_slider->SetBitmapChannel(1249, 1249, false, 0);
  m_slider->resize(faces::BitmapSize(1249));
  // The channel is as wide as its thumb, so the thumb shows whole; it stands
  // centred under the step-up button and clear of it, and the step-down
  // button just below it.
  const QRect up = m_btnStepUp->geometry();
  // Worked numbers: the step-up button sits at x 71, width 15, y 65, height 13, so its centre x is
  // 78 and its bottom is 77. The slider is centred on x 79, and its y becomes max(76, 78) = 78.
  m_slider->move(up.center().x() + 1 - m_slider->width() / 2, std::max(m_slider->y(), up.bottom() + 1));
  // Step-down keeps its x and sits three pixels below the slider's bottom.
  m_btnStepDown->move(m_btnStepDown->x(), m_slider->geometry().bottom() + 3);
  m_slider->SetBitmapThumb(611, 613, true, 0xFF000000);
  // The slider's range matches the spins' range set below, so all of them share one code scale.
  m_slider->SetRange(0, delaypage::kMaxCode);
  m_slider->SetMargin(pagebuild::ThumbCentredAcross(1249, 611, true), 6, 0, 6);
  // The order matters: the range is set while the field still has its
  // first value type, so every unit steps one sample.
  struct Unit { CNumSpin* spin; CNumEdit* edit; int type; };
  for (const Unit& u : {Unit{m_spinCm, m_editCm, 1}, Unit{m_spinMs, m_editMs, 0}, Unit{m_spinInch, m_editInch, 2}}) {
    u.spin->SetBuddy(u.edit);
    u.spin->SetRange32(0, delaypage::kMaxCode);
    u.edit->SetValueType(u.type, QString());
    // Each field is tied to the same slider.
    u.edit->SetLinkedSlider(m_slider);
  }
}

void CDelayRoute::SetLabelBitmaps(unsigned normal, unsigned hover, unsigned selected) {
  m_btnSelect->SetBitmaps(normal, hover, selected, selected, selected, selected);
}

// Unlike a plain ShowDelay(code, false), loading also moves the slider.
void CDelayRoute::LoadDelay(int code) { ShowDelay(code, true); }

void CDelayRoute::ShowDelay(int code, bool slider) {
  // Only the spins are loaded; each buddy field shows its spin's code through its own value type.
  for (CNumSpin* s : {m_spinMs, m_spinCm, m_spinInch}) s->LoadPos(code);
  if (slider) m_slider->SetModeValue(code);
}

void CDelayRoute::SetSelected(bool on) { m_btnSelect->SetCheck(on); }
bool CDelayRoute::IsSelected() const { return m_btnSelect->GetCheck(); }

void CDelayRoute::ShowGroup(int group) {
  // A group outside 1..4, such as 0, unchecks all four; group 2 checks only B.
  for (int g = 0; g < 4; ++g) m_btnGroup[g]->SetCheck(group == g + 1);
}

void CDelayRoute::OnStepUp() { m_logic.StepUp(m_nIndex); }
void CDelayRoute::OnStepDown() { m_logic.StepDown(m_nIndex); }
void CDelayRoute::OnSelect() { m_logic.OnSelect(m_nIndex); }

void CDelayRoute::OnGroupButton(int group) {
  // The button's check after the click goes to the logic, along with the 1-based group.
  m_logic.OnGroupButton(m_nIndex, group, m_btnGroup[group - 1]->GetCheck());
}

void CDelayRoute::OnMsChanged() { m_logic.ChangeDelay(m_nIndex, m_spinMs->GetPos()); }
void CDelayRoute::OnCmChanged() { m_logic.ChangeDelay(m_nIndex, m_spinCm->GetPos()); }
void CDelayRoute::OnInchChanged() { m_logic.ChangeDelay(m_nIndex, m_spinInch->GetPos()); }

int CDelayRoute::OnSliderChanging(int ctrlId) {
  // Only this strip's slider id is acted on; the return value is 1 in every case.
  if (ctrlId == kIdSlider) m_logic.ChangeDelay(m_nIndex, m_slider->GetModeValue(), true);
  return 1;
}

void CDelayRoute::CommitTypedText() {
  for (CNumEdit* f : {m_editMs, m_editCm, m_editInch})
    if (f->hasFocus() || f->isModified()) OnFieldChanged(GetDlgCtrlID(f));
}

void CDelayRoute::OnFieldChanged(int fieldId) {
  // Unknown ids are ignored.
  if (fieldId == kIdMsField) OnMsChanged();
  else if (fieldId == kIdCmField) OnCmChanged();
  else if (fieldId == kIdInchField) OnInchChanged();
}

CNumEdit* CDelayRoute::Field(int id) const {
  return id == kIdMsField ? m_editMs : id == kIdCmField ? m_editCm : id == kIdInchField ? m_editInch : nullptr;
}

CNumSpin* CDelayRoute::Spin(int fieldId) const {
  return fieldId == kIdMsField ? m_spinMs : fieldId == kIdCmField ? m_spinCm : fieldId == kIdInchField ? m_spinInch : nullptr;
}

CBitButton* CDelayRoute::Button(int id) const {
  // Ids kIdGroupA to kIdGroupA+3 map to groups A to D.
  if (id >= kIdGroupA && id < kIdGroupA + 4) return m_btnGroup[id - kIdGroupA];
  return id == kIdSelect ? m_btnSelect : id == kIdStepUp ? m_btnStepUp : id == kIdStepDown ? m_btnStepDown : nullptr;
}

bool CDelayRoute::eventFilter(QObject* watched, QEvent* e) {
  auto* f = qobject_cast<CNumEdit*>(watched);
  if (f && e->type() == QEvent::KeyPress) {
    const int id = GetDlgCtrlID(f);
    // Enter, Tab and Right move on (39), and Left moves back (37), as the header's signal
    // describes. Shift+Tab arrives as Backtab and is not caught. Escape moves focus to the strip
    // itself. All other events pass through.
    switch (static_cast<QKeyEvent*>(e)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Tab:
      case Qt::Key_Right:
        emit navigate(m_nIndex, id, 39);
        return true;
      case Qt::Key_Left:
        emit navigate(m_nIndex, id, 37);
        return true;
      case Qt::Key_Escape:
        setFocus(Qt::OtherFocusReason);
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void CDelayRoute::mousePressEvent(QMouseEvent* e) {
  // Clicking the strip's background takes focus from a field.
  setFocus(Qt::MouseFocusReason);
  QWidget::mousePressEvent(e);
}

void CDelayRoute::paintEvent(QPaintEvent* e) { OnPaint(e->region()); }

void CDelayRoute::OnPaint(const QRegion& region) {
  const QPixmap face = faces::Bitmap(1229);
  // The cache key covers the face, the language flag and the field places, so moving a field or
  // switching language redraws instead of reusing a stale image.
  const QString key = QStringLiteral("delaystrip/%1/%2").arg(face.cacheKey()).arg(g_Chinese ? 1 : 0);
  pagebuild::PaintCached(this, key + pagebuild::FieldPlaces(this), [&](QPainter& p) {
    p.drawPixmap(0, 0, face);
    // A dark well under each field (the fields draw light text on whatever
    // lies behind them) and its unit beside it.
    QFont font = g_FontArial12;
    font.setPixelSize(10);
    p.setFont(font);
    const int ids[3] = {strid::kDelayUnitMs, strid::kDelayUnitCm, strid::kDelayUnitInch};
    const CNumEdit* fields[3] = {m_editMs, m_editCm, m_editInch};
    for (int k = 0; k < 3; ++k) {
      const QRect r = fields[k]->geometry();
      CSkinPainter::PaintWell(p, r, 0);
      p.setPen(QColor(60, 66, 80));
      // Each unit label spans from three pixels right of its field to the slider's left edge, at
      // the field's height.
      p.drawText(QRect(r.right() + 3, r.top(), m_slider->x() - r.right() - 3, r.height()),
                 Qt::AlignVCenter | Qt::AlignLeft, language::Text(ids[k]));
    }
  }, region);
}
