/*
 * Builds one matrix column: per row a switch, a fader, a hidden spin and an edit, all driven by
 * m_logic, which holds the output binding and the levels. The calls go in order: the constructor
 * creates the controls, SetOutput binds the output, then InitColumn sets ranges, buddies and faces
 * and loads the levels. Control signals reach handlers that read the control's own value and hand
 * it to m_logic. ShowLevel and ShowSwitch put values back into the controls. An event filter on
 * the column and its controls runs OnPress before a left press reaches the control, and turns
 * commit keys into a focus move.
 */
#include "pages/input/matrix/RouteMixCom.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/FaceSource.h"
#include "controls/widgets/RegionBlit.h"
#include "controls/widgets/WinDefs.h"
#include "res/AppSetup.h"
#include "res/Language.h"
#include "res/PixelRatio.h"
#include "res/core/StringTable.h"

namespace {

// The value type of a plain integer without a unit.
constexpr int kPlainInteger = 33;
// Fader value mode: value = position.
constexpr int kSliderModePlain = 33;
// The key is the colour of a face's top-left pixel.
constexpr COLORREF kKeyAtCorner = 0xFF000000;

QRect ToQRect(const matrixtable::Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

}  // namespace

CRouteMixCom::CRouteMixCom(QWidget* parent) : QWidget(parent) {
  SetDlgCtrlID(this, kTemplateId);
  // The column takes the focus so that a field loses it and commits.
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(matrixtable::kColumnWidth, matrixtable::kColumnHeight);
  CreateControls();
  // The column filters its own events too, so a press on a bare part of the column also makes the
  // output current.
  installEventFilter(this);
}

CRouteMixCom::~CRouteMixCom() = default;

void CRouteMixCom::CreateControls() {
  for (int r = 1; r <= matrixtable::kRows; ++r) {
    const matrixtable::RowIds& ids = matrixtable::Row(r);
    const matrixtable::RowPlace place = matrixtable::Place(r);
    const int k = r - 1;
    auto* sw = m_Switch[k] = new CBitButton(this);
    SetDlgCtrlID(sw, ids.switchId);
    sw->setGeometry(ToQRect(place.switchBox));
    // With tab focus only, a click on a switch does not take the focus from an edit.
    sw->setFocusPolicy(Qt::TabFocus);
    auto* slider = m_Slider[k] = new CBitmapSlider(this);
    SetDlgCtrlID(slider, ids.sliderId);
    slider->setGeometry(ToQRect(place.slider));
    auto* spin = m_Spin[k] = new CNumSpin(this);
    SetDlgCtrlID(spin, ids.spinId);
    // The spin is never shown; it holds the row's value once InitColumn makes it the edit's buddy.
    spin->hide();
    auto* edit = m_Edit[k] = new CNumEdit(this);
    SetDlgCtrlID(edit, ids.editId);
    edit->setGeometry(ToQRect(place.edit));
    edit->setAlignment(Qt::AlignCenter);
    edit->setTextMargins(0, 0, 0, 0);
    edit->setMaxLength(3);
    // Where edit and fader meet, the edit lies above.
    edit->raise();

    // Each lambda captures its row by value; the fader handlers instead get the control id and
    // find the row in OnSlider.
    connect(sw, &QAbstractButton::clicked, this, [this, r] { OnRowSwitch(r); });
    connect(edit, &CNumEdit::command, this, [this, r](int) { OnLevelEdit(r); });
    connect(spin, &CNumSpin::command, this, [this, r](int) { OnLevelSpin(r); });
    connect(slider, &CBitmapSlider::moving, this, [this](int id, int pos) { OnSliderMoving(id, pos); });
    connect(slider, &CBitmapSlider::released, this, [this](int id, int pos) { OnSliderReleased(id, pos); });
    connect(slider, &CBitmapSlider::clicked, this, [this, r](int) { OnSliderClick(r); });
    // The spin is left out of the filter, as it is hidden.
    for (QWidget* w : {static_cast<QWidget*>(sw), static_cast<QWidget*>(slider), static_cast<QWidget*>(edit)})
      w->installEventFilter(this);
  }
}

void CRouteMixCom::SetOutput(int output, CKTV_OutData* out) { m_logic.Bind(output, out); }

void CRouteMixCom::InitColumn() {
  UpdateTips();
  UpdateSkin();
  for (int k = 0; k < matrixtable::kRows; ++k) {
    // The buddy links are made here, after SetOutput, not in CreateControls.
    m_Spin[k]->SetBuddy(m_Edit[k]);
    m_Edit[k]->SetStep(1.0);
    m_Edit[k]->SetValueType(kPlainInteger);
    // The spin and the fader share the range 0..kMaxLevel, so a level loaded into one fits the
    // other.
    m_Spin[k]->SetRange32(0, MixColumnLogic::kMaxLevel);
    m_Edit[k]->SetLinkedSlider(m_Slider[k]);
    m_Edit[k]->setFont(g_FontArial14);
    m_Slider[k]->SetValueMode(kSliderModePlain);
    m_Slider[k]->SetVertical(false);
    m_Slider[k]->SetRange(0, MixColumnLogic::kMaxLevel, false);
    m_Slider[k]->SetMargin(2, 2, 1, 2);
    m_Slider[k]->SetBuddyEdit(m_Edit[k]);
  }
  // The levels are loaded last, after every range and buddy is in place.
  ReloadLevels();
}

void CRouteMixCom::ReloadLevels() {
  m_logic.ReloadLevels();
  update();
}

void CRouteMixCom::UpdateTips() {
  for (int r = 1; r <= matrixtable::kRows; ++r) {
    const QString name = language::Text(strid::kMatrixRowName + r - 1);
    m_Edit[r - 1]->setToolTip(name);
    m_Slider[r - 1]->setToolTip(name);
  }
}

void CRouteMixCom::UpdateSkin() {
  const bool current = m_logic.IsCurrent();
  // The faces it wears already, faders included, change nothing.
  const bool bare = !m_Slider[0]->ChannelLoaded();
  // On the first call, m_skinApplied is false and the faces load. Later calls with the same
  // current state and faders already loaded return at once.
  if (m_skinApplied && !bare && current == m_skinCurrent) return;
  m_skinApplied = true;
  for (int r = 1; r <= matrixtable::kRows; ++r) {
    const matrixtable::RowFaces f = matrixtable::Faces(r, current);
    CBitmapSlider* s = m_Slider[r - 1];
    s->SetBitmapChannel(f.channel, f.channel, false, kKeyAtCorner);
    // The thumbs' square corners carry the skin's key colour: keyed out, the
    // thumb shows rounded over its channel.
    s->SetBitmapThumb(f.thumb, f.thumbActive, true, kKeyAtCorner);
    const auto& sw = f.switchFaces;
    m_Switch[r - 1]->SetBitmaps(sw[0], sw[1], sw[2], sw[3], sw[4], sw[5]);
  }
  // The background face depends on m_skinCurrent through BackgroundFace, so the column repaints
  // only when that state flips.
  if (current != m_skinCurrent) {
    m_skinCurrent = current;
    update();
  }
}

void CRouteMixCom::ApplySpeakerTypeLevels(unsigned type) { m_logic.ApplySpeakerTypeLevels(type); }

void CRouteMixCom::OnStripMixInput(int input, bool on) { m_logic.OnStripMixInput(input, on); }

// --- Handlers ---

void CRouteMixCom::OnLevelEdit(int row) {
  if (IsRow(row)) m_logic.OnLevelEdit(row, m_Edit[row - 1]->GetPos());
}

void CRouteMixCom::OnLevelSpin(int row) {
  if (IsRow(row)) m_logic.OnLevelSpin(row, m_Spin[row - 1]->GetPos());
}

void CRouteMixCom::OnRowSwitch(int row) { m_logic.OnRowSwitch(row); }

void CRouteMixCom::OnSliderClick(int row) { m_logic.OnSliderClick(row); }

void CRouteMixCom::OnSliderMoving(int id, int) { OnSlider(id); }

void CRouteMixCom::OnSliderReleased(int id, int) { OnSlider(id); }

void CRouteMixCom::OnSlider(int id) {
  // Only a fader of this column; the value is read from the fader itself.
  const int row = matrixtable::RowOfId(id);
  // The id has to be the slider id of the row it maps to, so another control's id on the same row
  // is rejected.
  if (!IsRow(row) || matrixtable::Row(row).sliderId != id) return;
  m_logic.OnSlider(row, m_Slider[row - 1]->GetModeValue());
}

void CRouteMixCom::OnLButtonDown() {
  // OnPress runs before the focus moves, so the output is made current before the field that loses
  // focus commits.
  m_logic.OnPress();
  setFocus(Qt::MouseFocusReason);
}

// --- Controls ---

void CRouteMixCom::ShowLevel(int row, int level) {
  if (!IsRow(row)) return;
  // Only the spin and the fader are written here; the edit is the buddy of both and is not set
  // directly.
  m_Spin[row - 1]->LoadPos(level);
  m_Slider[row - 1]->SetModeValue(level);
}

void CRouteMixCom::ShowSwitch(int row, bool on) {
  // SetCheck is called only when the state differs.
  if (IsRow(row) && m_Switch[row - 1]->GetCheck() != on) m_Switch[row - 1]->SetCheck(on);
}

CNumEdit* CRouteMixCom::Edit(int row) const { return IsRow(row) ? m_Edit[row - 1] : nullptr; }
CNumSpin* CRouteMixCom::Spin(int row) const { return IsRow(row) ? m_Spin[row - 1] : nullptr; }
CBitmapSlider* CRouteMixCom::Slider(int row) const { return IsRow(row) ? m_Slider[row - 1] : nullptr; }
CBitButton* CRouteMixCom::Switch(int row) const { return IsRow(row) ? m_Switch[row - 1] : nullptr; }

unsigned CRouteMixCom::BackgroundFace() const { return matrixtable::ColumnBackground(m_skinCurrent); }

// --- Events ---

bool CRouteMixCom::eventFilter(QObject* watched, QEvent* e) {
  // The press is not consumed; it still goes on to the control after OnLButtonDown.
  if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    // Before the control's own handling: make the output current first.
    OnLButtonDown();
  } else if (e->type() == QEvent::KeyPress && watched != this) {
    switch (static_cast<QKeyEvent*>(e)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        // The field commits as it loses the focus; nothing else happens.
        setFocus(Qt::OtherFocusReason);
        // The key is consumed, so the field never sees Return, Escape or Tab itself.
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void CRouteMixCom::paintEvent(QPaintEvent* e) { OnPaint(e->region()); }

void CRouteMixCom::OnPaint(const QRegion& region) {
  QPainter p(this);
  // The face is fetched at the painter's pixel ratio, so it stays sharp on each screen.
  const QPixmap back = faces::Bitmap(BackgroundFace(), pixelratio::Of(p));
  regionblit::DrawFace(p, region, QPoint(0, 0), back);
  // The face is a pixel shorter than the column.
  const int faceHeight = pixelratio::LogicalSize(back).height();
  // The widget paints opaquely, so the rows below the face are filled black rather than left
  // unpainted.
  if (faceHeight < height()) p.fillRect(0, faceHeight, width(), height() - faceHeight, Qt::black);
}
