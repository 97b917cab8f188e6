/*
 * Builds one output's phase dialog at fixed pixel positions and ties each value to several
 * controls: phase and frequency each have an edit field, a hidden spin and a slider, while
 * polarity has a button plus a slider used only as a picture. A change from any control ends in
 * OnPhaseChanged or OnFreqChanged, which sets all three controls to the value and writes it to the
 * output under ModelMutex; OnPolarity flips the polarity the same way. SetChannel must supply the
 * output before OnInitDialog or RefreshFromOutput, since the refresh and every handler do nothing
 * while it is null. The phase is stored as the output's attack value and the frequency as its
 * release value.
 */
#include "pages/output/PhaseSettingDlg.h"

#include <QKeyEvent>
#include <QPainter>
#include <mutex>

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/FaceSource.h"
#include "controls/widgets/WinDefs.h"
#include "model/FreqTables.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "pages/output/PageBuild.h"
#include "res/AppSetup.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

namespace {

// The template's dialog units at the background's fixed 720 x 360 pixels.
QRect PhaseDu(int x, int y, int w, int h) {
  // Scales dialog units to pixels with rounding to nearest, 542 x 239 units filling kWidth x
  // kHeight; for x 90, (90*720+271)/542 = 65071/542 = 120.
  auto px = [](int u) { return (u * CPhaseSettingDlg::kWidth + 271) / 542; };
  // For y 65, (65*360+119)/239 = 23519/239 = 98.
  auto py = [](int u) { return (u * CPhaseSettingDlg::kHeight + 119) / 239; };
  return QRect(px(x), py(y), px(w), py(h));
}

// Polarity button faces (normal, hover, pressed) by language and polarity.
constexpr unsigned kPolarityFaces[2][2][3] = {{{4370, 4371, 4373}, {4373, 4374, 4370}},
                                              {{4380, 4381, 4383}, {4383, 4384, 4380}}};

}  // namespace

CPhaseSettingDlg::CPhaseSettingDlg(QWidget* parent) : QDialog(parent) {
  setFixedSize(kWidth, kHeight);
  // With ClickFocus a click on the dialog's background takes focus away from the fields.
  setFocusPolicy(Qt::ClickFocus);
  m_btnPolarity = new CBitButton(this);
  SetDlgCtrlID(m_btnPolarity, kIdPolarity);
  m_btnPolarity->setGeometry(PhaseDu(90, 65, 34, 12));
  auto field = [this](int id, QRect r) {
    auto* f = new CNumEdit(this);
    SetDlgCtrlID(f, id);
    // Each field grows 3 pixels above and below its template rectangle.
    f->setGeometry(r.adjusted(0, -3, 0, 3));
    f->setAlignment(Qt::AlignCenter);
    f->setMaxLength(6);
    f->setFont(g_FontArial14);
    return f;
  };
  m_editPhase = field(kIdPhaseField, PhaseDu(253, 65, 40, 9));
  m_editFreq = field(kIdFreqField, PhaseDu(465, 65, 40, 9));
  auto spin = [this](int id) {
    auto* s = new CNumSpin(this);
    SetDlgCtrlID(s, id);
    // The spins are never shown; each becomes its field's buddy and carries that value's range.
    s->hide();
    return s;
  };
  m_spinPhase = spin(kIdPhaseSpin);
  m_spinFreq = spin(kIdFreqSpin);
  auto slider = [this](int id, QPoint at) {
    auto* s = new CBitmapSlider(this);
    SetDlgCtrlID(s, id);
    s->move(at);
    return s;
  };
  m_sliderPhase = slider(kIdPhaseSlider, PhaseDu(187, 88, 18, 14).topLeft());
  m_polarityPicture = slider(kIdPolarityPicture, PhaseDu(9, 88, 20, 20).topLeft());
  // The polarity picture only shows a thumb chosen by polarity; mouse events pass through it to
  // the dialog.
  m_polarityPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_sliderFreq = slider(kIdFreqSlider, PhaseDu(381, 89, 20, 20).topLeft());
  connect(m_btnPolarity, &QAbstractButton::clicked, this, [this] { OnPolarity(); });
  // The edit field and the spin each read their own position, so either one reaches the same
  // handler.
  connect(m_editPhase, &CNumEdit::command, this, [this](int) { OnPhaseChanged(m_editPhase->GetPos()); });
  connect(m_spinPhase, &CNumSpin::command, this, [this](int) { OnPhaseChanged(m_spinPhase->GetPos()); });
  connect(m_editFreq, &CNumEdit::command, this, [this](int) { OnFreqChanged(m_editFreq->GetPos()); });
  connect(m_spinFreq, &CNumSpin::command, this, [this](int) { OnFreqChanged(m_spinFreq->GetPos()); });
  for (CBitmapSlider* s : {m_sliderPhase, m_sliderFreq}) {
    // Both moving and releasing a slider apply its value, so the output follows the drag.
    connect(s, &CBitmapSlider::moving, this, [this](int id, int) { OnSliderChanged(id); });
    connect(s, &CBitmapSlider::released, this, [this](int id, int) { OnSliderChanged(id); });
  }

  m_spinPhase->SetBuddy(m_editPhase);
  // The spin's 20..200 and the slider's 0..180 span the same 181 steps, and the field is given an
  // offset of 20.
  m_spinPhase->SetRange32(20, 200);
  m_editPhase->SetStep(1.0);
  m_editPhase->SetOffset(20.0);
  m_editPhase->SetValueType(34, QString());
  m_sliderPhase->SetBitmapChannel(1205, 1205, false, 0);
  m_sliderPhase->resize(faces::BitmapSize(1205));
  m_sliderPhase->SetBitmapThumb(1177, 1177, true, 0xFF000000);
  m_sliderPhase->SetRange(0, 180);
  m_sliderPhase->SetValueMode(34);
  // ThumbCentredAcross gives half the height difference of the channel and thumb faces, or 0 if
  // either face is missing, which centres the thumb on the groove.
  m_sliderPhase->SetMargin(27, pagebuild::ThumbCentredAcross(1205, 1177, false), 25, 0);
  m_sliderPhase->SetBuddyEdit(m_editPhase);
  m_sliderPhase->SetVertical(false);
  m_sliderPhase->EnableHoverNotify(true);
  m_spinFreq->SetBuddy(m_editFreq);
  // The upper limit is 40000 when g_WideRange is set and 20000 otherwise; the slider's range stays
  // 0..19980 either way.
  m_spinFreq->SetRange32(20, g_WideRange ? 40000 : 20000);
  m_editFreq->SetStep(20.0);
  m_editFreq->SetOffset(20.0);
  m_editFreq->SetValueType(8, QString());
  m_sliderFreq->SetBitmapChannel(1175, 1175, false, 0);
  m_sliderFreq->resize(faces::BitmapSize(1175));
  // Every thumb face is keyed at its top-left pixel: its corners never show.
  m_sliderFreq->SetBitmapThumb(1206, 1206, true, 0xFF000000);
  m_sliderFreq->SetRange(0, 19980);
  m_sliderFreq->SetValueMode(34);
  m_sliderFreq->SetMargin(27, pagebuild::ThumbCentredAcross(1175, 1206, false), 28, 0);
  m_sliderFreq->SetBuddyEdit(m_editFreq);
  m_sliderFreq->SetVertical(false);
  m_sliderFreq->EnableHoverNotify(true);
  m_polarityPicture->SetBitmapChannel(1175, 1175, false, 0);
  m_polarityPicture->resize(faces::BitmapSize(1175));
  m_polarityPicture->SetVertical(false);
  // Both polarity thumbs have one size.
  m_polarityPicture->SetMargin(27, pagebuild::ThumbCentredAcross(1175, 1177, false), 15, 0);
}

// Only stores the values; nothing on screen changes until OnInitDialog or RefreshFromOutput.
void CPhaseSettingDlg::SetChannel(int index, CKTV_OutData* out, const QString& name) {
  m_nIndex = index;
  m_pOut = out;
  m_name = name;
}

void CPhaseSettingDlg::OnInitDialog() {
  setWindowTitle(language::Text(strid::kPhaseCaption));
  RefreshFromOutput();
}

void CPhaseSettingDlg::RefreshFromOutput() {
  // Without an output the controls keep the state they were built with.
  if (!m_pOut) return;
  ShowPolarity(m_pOut->GetPolarity());
  ShowPhase(m_pOut->GetAttack());
  ShowFreq(m_pOut->GetRelease());
}

void CPhaseSettingDlg::ShowPolarity(int polarity) {
  // Faces are picked by language and by whether polarity is nonzero; the picture's thumb switches
  // with them.
  const unsigned* f = kPolarityFaces[g_Chinese ? 1 : 0][polarity ? 1 : 0];
  m_btnPolarity->SetBitmaps(f[0], f[1], f[2]);
  const unsigned thumb = polarity ? 1176 : 1177;
  m_polarityPicture->SetBitmapThumb(thumb, thumb, true, 0xFF000000);
  m_polarityPicture->update();
}

void CPhaseSettingDlg::ShowPhase(int value) {
  // All three controls get the same value, so whichever the user moves next starts from it.
  m_editPhase->LoadPos(value);
  m_spinPhase->LoadPos(value);
  m_sliderPhase->SetModeValue(value);
}

void CPhaseSettingDlg::ShowFreq(int value) {
  m_editFreq->LoadPos(value);
  m_spinFreq->LoadPos(value);
  m_sliderFreq->SetModeValue(value);
}

void CPhaseSettingDlg::OnPolarity() {
  if (!m_pOut) return;
  // Any nonzero polarity counts as set and flips to 0.
  const int next = m_pOut->GetPolarity() == 0 ? 1 : 0;
  ShowPolarity(next);
  // Only the model write is under ModelMutex; the controls are updated before the lock is taken.
  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  m_pOut->SetPolarity(next);
}

void CPhaseSettingDlg::OnPhaseChanged(int value) {
  // Returns early when the value equals the stored attack, so repeated slider notices at one
  // position write nothing.
  if (!m_pOut || value == m_pOut->GetAttack()) return;
  ShowPhase(value);
  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  m_pOut->SetAttack(value);
}

void CPhaseSettingDlg::OnFreqChanged(int value) {
  if (!m_pOut || value == m_pOut->GetRelease()) return;
  ShowFreq(value);
  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  m_pOut->SetRelease(value);
}

// Ids other than the two sliders are ignored; the result is always 1.
int CPhaseSettingDlg::OnSliderChanged(int ctrlId) {
  if (ctrlId == kIdPhaseSlider) OnPhaseChanged(m_sliderPhase->GetModeValue());
  else if (ctrlId == kIdFreqSlider) OnFreqChanged(m_sliderFreq->GetModeValue());
  return 1;
}

CBitmapSlider* CPhaseSettingDlg::Slider(int id) const {
  return id == kIdPhaseSlider ? m_sliderPhase : id == kIdFreqSlider ? m_sliderFreq : nullptr;
}

CNumEdit* CPhaseSettingDlg::Field(int id) const {
  return id == kIdPhaseField ? m_editPhase : id == kIdFreqField ? m_editFreq : nullptr;
}

CNumSpin* CPhaseSettingDlg::Spin(int id) const {
  return id == kIdPhaseSpin ? m_spinPhase : id == kIdFreqSpin ? m_spinFreq : nullptr;
}

void CPhaseSettingDlg::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  // Enter, Return and Escape only move focus to the dialog itself, taking it out of a field, and
  // never reach QDialog's accept or reject handling.
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
    setFocus(Qt::OtherFocusReason);
    return;
  }
  QDialog::keyPressEvent(e);
}

void CPhaseSettingDlg::paintEvent(QPaintEvent*) { OnPaint(); }

void CPhaseSettingDlg::OnPaint() {
  // The background face depends on g_Chinese.
  pagebuild::PaintBackground(this, g_Chinese ? 1173 : 1174);
  QPainter p(this);
  // The fields draw light text on whatever lies behind them.
  for (const CNumEdit* f : {m_editPhase, m_editFreq}) p.fillRect(f->geometry(), QColor(44, 50, 62));
  p.setPen(QColor(156, 156, 156));
  p.setFont(g_FontArial16Bold);
  // The channel number is 1-based: index 0 draws "CH1  " followed by the name.
  p.drawText(280, 40, QString("CH%1  ").arg(m_nIndex + 1) + m_name);
}
