/*
 * Builds the master-volume panel from a control table and keeps three views of one level in step.
 * Dragging the slider loads the hidden spin and posts UM_MASTER_VOLUME. A committed field or spin
 * value moves the slider and posts the same message. Every report goes through Post to the owner
 * given by SetOwner, while SetVolume and the Set... helpers only change what is shown. Return,
 * Enter and Escape, in the level field or on the panel, move the focus to the panel.
 */
#include "pages/output/GainDlg.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <mutex>

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/ComBoxBtn.h"
#include "link/WindowMessages.h"
#include "model/DeviceImage.h"
#include "model/ProcessState.h"
#include "pages/output/PageBuild.h"
#include "pages/output/core/OutputPageOwner.h"
#include "res/AppSetup.h"

namespace {
// Template 737 (53 x 140 units) converts so that the panel is 94 x 203 pixels.
constexpr dlgunits::BaseUnits kPanelUnits{7, 12};
}  // namespace

CGainDlg::CGainDlg(QWidget* parent) : QWidget(parent) {
  SetDlgCtrlID(this, kPanelId);
  setFocusPolicy(Qt::ClickFocus);
  resize(94, 203);
  // Each table row makes one control. The code after the loop dereferences every member, so the
  // table must supply a field, a spin, a slider, a drop list, the button with id 2819 and at least
  // one other button; the last such button becomes the page button.
  for (const CtrlRow& row : outputtable::MasterPanel()) {
    QWidget* w = nullptr;
    switch (row.kind) {
      case CtrlKind::NumEdit: w = m_editVolume = new CNumEdit(this); break;
      case CtrlKind::NumSpin: w = m_spinVolume = new CNumSpin(this); break;
      case CtrlKind::Slider: w = m_sliderVolume = new CBitmapSlider(this); break;
      case CtrlKind::DropList: w = m_selUnit = new CComBoxBtn(this); break;
      default: {
        auto* b = new CBitButton(this);
        b->SetBitmaps(row.faces[0], row.faces[1], row.faces[2], row.faces[3], row.faces[4], row.faces[5]);
        (row.id == 2819 ? m_btnMasterOn : m_btnPage) = b;
        w = b;
      }
    }
    pagebuild::Place(w, row, kPanelUnits);
    // A row marked not visible keeps its place but is greyed, not hidden.
    if (!row.visible) w->setEnabled(false);
  }
  m_spinVolume->SetBuddy(m_editVolume);
  m_editVolume->SetStep(1.0);
  m_editVolume->SetOffset(60);
  m_editVolume->SetValueType(25);
  // Spin and slider share the 0..66 range that SetVolume checks.
  m_spinVolume->SetRange32(0, 66);
  m_editVolume->setFont(g_FontArial14);
  m_editVolume->setAlignment(Qt::AlignCenter);
  m_editVolume->SetLinkedSlider(m_sliderVolume);
  m_sliderVolume->SetRange(0, 66, false);
  // The thumb's top stays inside the channel at the top of its travel.
  m_sliderVolume->SetMargin(pagebuild::ThumbCentredAcross(357, 358, true), 0, 1, 1);
  m_sliderVolume->SetBuddyEdit(m_editVolume);
  SetSliderBitmaps(357, 357);
  SetSliderThumb(358, 282);
  m_selUnit->CreateDropList(this, 2815);
  m_selUnit->EnableHoverNotify(true);
  SetUnitSelectorBitmaps(1148, 1147);

  // Slider signals carry the slider's own id, which the handlers compare with 2816 before acting.
  connect(m_sliderVolume, &CBitmapSlider::moving, this, [this](int id, int pos) { OnSliderMoving(id, pos); });
  connect(m_sliderVolume, &CBitmapSlider::released, this, [this](int id, int pos) { OnSliderReleased(id, pos); });
  connect(m_editVolume, &CNumEdit::command, this, [this](int) { OnVolumeChanged(); });
  connect(m_spinVolume, &CNumSpin::command, this, [this](int) { OnVolumeChanged(); });
  connect(m_btnMasterOn, &QAbstractButton::clicked, this, [this] { OnMasterOn(); });
  connect(m_btnPage, &QAbstractButton::clicked, this, [this] { OnPageButton(); });
  connect(m_selUnit, &CComBoxBtn::chosen, this, [this](int, int index) { OnUnitChosen(index); });
  m_editVolume->installEventFilter(this);
  SetVolume(0);
}

void CGainDlg::Post(unsigned message, int value) {
  // Without an owner the message is dropped, so a panel used before SetOwner reports nothing.
  if (m_pOwner) m_pOwner->PostViewMessage(message, kPanelId, value);
}

void CGainDlg::SetUnitSelectorBitmaps(unsigned a, unsigned) { m_selUnit->SetBitmap(a, a); }
void CGainDlg::AddUnitItem(const QString& text) { m_selUnit->AddString(text); }
void CGainDlg::SetUnitSel(int i) { m_selUnit->SetCurSel(i); }
int CGainDlg::GetUnitSel() const { return m_selUnit->GetCurSel(); }
void CGainDlg::ResetUnitItems() { m_selUnit->ResetContent(); }
int CGainDlg::GetVolume() const { return m_sliderVolume->GetModeValue(); }

void CGainDlg::SetVolume(int v) {
  // Out-of-range levels leave the controls as they were; for example, 67 or -1 changes nothing.
  if (v < 0 || v > 66) return;
  m_sliderVolume->SetModeValue(v);
  m_spinVolume->LoadPos(v);
}

void CGainDlg::SetSliderBitmaps(unsigned channel, unsigned active) {
  m_sliderVolume->SetBitmapChannel(channel, active, false, 0xff000000);
  // The slider takes its channel's size.
  m_sliderVolume->resize(faces::BitmapSize(channel));
}
void CGainDlg::SetSliderThumb(unsigned thumb, unsigned active) {
  m_sliderVolume->SetBitmapThumb(thumb, active, true, 0xff000000);
}
void CGainDlg::SetSliderThumbMask(unsigned id) { m_sliderVolume->SetThumbMask(id); }
void CGainDlg::SetSliderRange(int min, int max, bool redraw) { m_sliderVolume->SetRange(min, max, redraw); }

void CGainDlg::ApplyLanguage() {
  if (g_Chinese) m_btnPage->SetBitmaps(1011, 1010, 1012, 1012, 1016, 1011);
  else m_btnPage->SetBitmaps(1013, 1014, 1015, 1015, 1017, 1013);
  update();
}

// While the slider is dragged, each step is copied into the spin and posted at once, so the owner
// follows the drag live. Other ids are ignored.
int CGainDlg::OnSliderMoving(int id, int) {
  if (id == 2816) {
    const int v = m_sliderVolume->GetModeValue();
    m_spinVolume->LoadPos(v);
    Post(UM_MASTER_VOLUME, v);
  }
  return 1;
}

int CGainDlg::OnSliderReleased(int id, int pos) {
  // A release repeats the move's update, then gives the field the focus so that typed keys and
  // Return apply to the level.
  OnSliderMoving(id, pos);
  if (id == 2816) m_editVolume->setFocus(Qt::OtherFocusReason);
  return 1;
}

void CGainDlg::OnVolumeChanged() {
  const int v = m_spinVolume->GetPos();
  m_sliderVolume->SetModeValue(v);
  Post(UM_MASTER_VOLUME, v);
}

void CGainDlg::OnMasterOn() {
  if (!m_pOwner) return;
  m_pOwner->StartBusyTimer();
  // The check is read before it is flipped, so the stored byte is 1 when the button was checked at
  // click time and 0 otherwise; the button then shows the opposite.
  const bool muted = m_btnMasterOn->GetCheck();
  {
    // System block 5 is shared model data, so the byte is written under the model mutex.
    std::lock_guard lock(ModelMutex());
    g_SystemBlock5[6] = muted ? 1 : 0;
  }
  m_pOwner->SetBlock5Pending(1);
  m_btnMasterOn->SetCheck(!muted);
}

void CGainDlg::OnUnitChosen(int index) {
  // Only entries 0..2 are reported, shifted to 1..3: entry 2 posts 3, and any other index posts
  // nothing.
  if (index >= 0 && index <= 2) Post(UM_DELAY_UNIT, index + 1);
}

void CGainDlg::OnPageButton() {
  if (!m_pOwner) return;
  const bool checked = m_btnPage->GetCheck();
  // A checked button posts 0 and an unchecked one posts 1, then the check flips, in the same
  // read-then-flip order as the master button.
  Post(UM_SHOW_WORKING_PAGE, checked ? 0 : 1);
  m_btnPage->SetCheck(!checked);
}

unsigned CGainDlg::ShownBackground() const {
  if (g_Chinese) return g_OutputLocked ? 1211 : 739;
  return g_OutputLocked ? 1212 : 1153;
}

void CGainDlg::paintEvent(QPaintEvent* e) { OnPaint(e->region()); }

void CGainDlg::OnPaint(const QRegion& region) { pagebuild::PaintBackgroundWithWells(this, ShownBackground(), region); }

bool CGainDlg::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_editVolume && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    // The field commits as the panel takes the focus; the key goes no further.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void CGainDlg::keyPressEvent(QKeyEvent* e) {
  // The same keys pressed on the panel itself keep the focus here and are not passed on to the
  // base class.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
    setFocus(Qt::OtherFocusReason);
    return;
  }
  QWidget::keyPressEvent(e);
}
