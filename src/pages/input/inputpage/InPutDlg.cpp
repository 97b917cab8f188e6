/*
 * Builds and drives the input page. It creates the equaliser rows (per band: a label, three number
 * fields with hidden spins, a gain fader and a bypass button), the source, AUX-mode and level
 * buttons, the Mixer source menu, the response graph and the connector panel, all on the first
 * show. Decisions and model changes belong to InputPageLogic (m_logic): each user action calls it,
 * then redraws from the Change or Outcome it returns, and ShowChange is the one place a source or
 * mode change is shown. Controls are found by id through m_controls. Filter values are read under
 * ModelMutex.
 */
#include "pages/input/inputpage/InPutDlg.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <mutex>

#include "controls/fields/FStatic.h"
#include "controls/fields/FieldKeyRing.h"
#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/fields/core/BandFieldRing.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/FaceSource.h"
#include "controls/widgets/FontStatic.h"
#include "controls/widgets/PaintHold.h"
#include "controls/widgets/WinDefs.h"
#include "controls/widgets/XPButton.h"
#include "model/Filter.h"
#include "model/GlobalObjects.h"
#include "model/KTV_Data.h"
#include "model/Music_InData.h"
#include "model/ProcessState.h"
#include "pages/input/inputpage/InMode_Dlg.h"
#include "pages/input/inputpage/InputPageFaces.h"
#include "pages/input/inputpage/InputPageLayout.h"
#include "pages/input/inputpage/MixSourceMenu.h"
#include "res/core/StringTable.h"

// Set by OnInitDialog, and cleared by the destructor only while it still points to that page.
CInPutDlg* g_pInputDlg = nullptr;

namespace {

using inputlayout::Du;
using inputlayout::FieldRect;
using inputlayout::PxX;
using inputlayout::PxY;

constexpr int kBands = InputPageLogic::kBands;
constexpr COLORREF kLabelBlack = 0;
constexpr COLORREF kLabelRed = RGB(255, 0, 0);

constexpr int kLabel = 3500, kFreq = 3550, kQ = 3600, kGain = 3650;
constexpr int kFreqSpin = 3700, kQSpin = 3750, kGainSpin = 3800;
constexpr int kSlider = 3850, kBypass = 3900;
constexpr int kBypassAll = 3950, kReset = 3951, kEqMode = 3940, kGraph = 3952;
constexpr int kGeqLegend = 3881, kSourcePicture = 3953, kMixer = 3967;
constexpr int kSourceButton = 3960, kAuxMode = 3956, kHiLevel = 3980;

// Checks whether id lies in [first, first + count). For example, In(3605, kQ) is true, and 3605 -
// kQ = 5 is the band.
bool In(int id, int first, int count = kBands) { return id >= first && id < first + count; }

// Maps each logic question to its string-table text; ResetAll breaks out of the switch and takes
// the text after it.
std::string QuestionText(InputPageLogic::Question q) {
  switch (q) {
    case InputPageLogic::Question::BypassAll: return std::string(CStringTable::Text(strid::kBypassAllEq));
    case InputPageLogic::Question::RestoreAll: return std::string(CStringTable::Text(strid::kRestoreAllEq));
    case InputPageLogic::Question::PeqToGeq: return std::string(CStringTable::Text(strid::kPeqToGeq));
    case InputPageLogic::Question::GeqToPeq: return std::string(CStringTable::Text(strid::kGeqToPeq));
    case InputPageLogic::Question::ResetAll: break;
  }
  return std::string(CStringTable::Text(strid::kResetAllEq));
}

}  // namespace

// The key ring is given a lookup from field id to edit, so it can move the focus between edits it
// does not own.
CInPutDlg::CInPutDlg(CKTV_Data* tree, IInputPageOwner* owner, IPrompts& prompts, QWidget* parent)
    : QWidget(parent),
      m_logic(prompts, &QuestionText),
      m_pData(tree),
      m_pOwner(owner),
      m_keyRing([this](int id) -> QWidget* { return Edit(id); }) {
  SetDlgCtrlID(this, kTemplateId);
  // After every key move, the band of the field just reached is selected: its label turns red and
  // the graph is redrawn for it.
  m_keyRing.SetAfterMove([this](int id, int, bool) { SelectBand(KeyRingLayout().BandOf(id)); });
  setFocusPolicy(Qt::ClickFocus);
  resize(kWidth, kHeight);
  m_logic.AttachData(tree);
  m_logic.SetOwner(owner);
}

CInPutDlg::~CInPutDlg() {
  // Clears every input's filter owner that points at these sliders before the sliders are
  // destroyed; `all` keeps none, not even the shown input's.
  DetachSliders(true);
  // A spin filters its field's events; the fields go first, so each spin
  // lets go of its field while both still stand.
  for (int id = kFreqSpin; id < kGainSpin + kBands; ++id)
    if (CNumSpin* spin = Spin(id)) spin->SetBuddy(nullptr);
  // Another page may have taken the global pointer since this one set it, so it is cleared only if
  // it is still this page.
  if (g_pInputDlg == this) g_pInputDlg = nullptr;
}

QWidget* CInPutDlg::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}
CNumEdit* CInPutDlg::Edit(int id) const { return qobject_cast<CNumEdit*>(Control(id)); }
CNumSpin* CInPutDlg::Spin(int id) const { return qobject_cast<CNumSpin*>(Control(id)); }
CBitmapSlider* CInPutDlg::Slider(int id) const { return qobject_cast<CBitmapSlider*>(Control(id)); }
CFontStatic* CInPutDlg::Label(int id) const { return qobject_cast<CFontStatic*>(Control(id)); }
CXPButton* CInPutDlg::XP(int id) const { return qobject_cast<CXPButton*>(Control(id)); }
CBitButton* CInPutDlg::Bit(int id) const { return qobject_cast<CBitButton*>(Control(id)); }

// --- Set-up ---

void CInPutDlg::showEvent(QShowEvent* e) {
  // Controls are created before the base show, so they exist when the widget first appears.
  EnsureSetUp();
  QWidget::showEvent(e);
}

void CInPutDlg::EnsureSetUp() {
  // Runs once. The order matters: the controls are created first, then the graph gets its data,
  // then language faces and grey-out apply, and last the source and mode load the bands. Every
  // later step uses controls made by OnInitDialog.
  if (m_bSetUp) return;
  m_bSetUp = true;
  OnInitDialog();
  AttachData();
  ApplyLanguage();
  ApplyGreyOut();
  ApplySourceAndMode();
}

void CInPutDlg::OnInitDialog() {
  inputpagefaces::Register();
  m_pLabel = nullptr;
  m_pActiveField = nullptr;
  g_pInputDlg = this;
  InitControls();
}

void CInPutDlg::CreateBandRow(int i) {
  // r is the display row. Bands at or beyond kShownBands reuse a row's rectangles (i modulo
  // kShownBands), but their widgets stay hidden.
  const int r = i % kShownBands;
  const bool shown = i < kShownBands;
  auto place = [&](QWidget* w, int id, const QRect& rect) {
    SetDlgCtrlID(w, id);
    w->setGeometry(rect);
    w->setVisible(shown);
    m_controls[id] = w;
  };
  const QRect freq = FieldRect(r, 0), q = FieldRect(r, 1), gain = FieldRect(r, 2);

  auto* label = new CFontStatic(this);
  place(label, kLabel + i, Du(inputlayout::kLabelX[r], 187, 29, 8));
  label->SetFontInfo(QString(), 14, kLabelBlack, 1);
  label->SetText(QString::number(i + 1));

  // Index 0 is frequency, 1 is Q and 2 is gain, in both arrays and in the id arrays below.
  CNumEdit* edits[3];
  CNumSpin* spins[3];
  const int editIds[3] = {kFreq + i, kQ + i, kGain + i};
  const int spinIds[3] = {kFreqSpin + i, kQSpin + i, kGainSpin + i};
  const QRect rects[3] = {freq, q, gain};
  for (int k = 0; k < 3; ++k) {
    edits[k] = new CNumEdit(this);
    place(edits[k], editIds[k], rects[k]);
    edits[k]->setMaxLength(5);
    edits[k]->installEventFilter(this);
    // One handler per field decodes the sender's id range into field kind and band, so a single
    // lambda serves all three edits of every row.
    connect(edits[k], &CNumEdit::command, this, [this](int id) {
      if (In(id, kFreq)) OnFreqChanged(id - kFreq);
      else if (In(id, kQ)) OnQChanged(id - kQ);
      else if (In(id, kGain)) OnGainChanged(id - kGain);
    });
    spins[k] = new CNumSpin(this);
    // The spins have no geometry and stay hidden. As buddies of the edits they hold the range and
    // position, and the change handlers read values through them.
    place(spins[k], spinIds[k], QRect());
    spins[k]->hide();
    spins[k]->SetBuddy(edits[k]);
    connect(spins[k], &CNumSpin::command, this, [this](int id) {
      if (In(id, kFreqSpin)) OnFreqChanged(id - kFreqSpin);
      else if (In(id, kQSpin)) OnQChanged(id - kQSpin);
      else if (In(id, kGainSpin)) OnGainChanged(id - kGainSpin);
    });
  }
  // g_WideRange is read only when the row is created, so it sets the upper frequency limit (40000
  // or 20000) for the life of the page.
  spins[0]->SetRange32(20, g_WideRange ? 40000 : 20000);
  edits[0]->SetValueType(4, QString());
  edits[1]->SetValueType(11, QString());
  // The Q field holds a bandwidth index from 0 to 295, which LoadBand fills from
  // GetBandwidthIndex.
  spins[1]->SetRange32(0, 295);
  // The gain spin takes gain codes 80..320; LoadBand, ShowBandBypass and the slider all exchange
  // this same code.
  spins[2]->SetRange32(80, 320);
  edits[2]->SetStep(0.1);
  edits[2]->SetOffset(20.0);
  edits[2]->SetValueType(10, QString());

  auto* slider = new CBitmapSlider(this);
  slider->SetBitmapChannel(610, 610);
  slider->SetBitmapThumb(626, 627, true, 0xFF000000);
  slider->SetThumbMask(628);
  slider->SetRange(0, 240);
  slider->EnableHoverNotify(true);
  slider->SetMargin(0, 1, 1, 1);
  slider->SetValueMode(10);
  // The link goes both ways, so the slider and the gain edit each follow the other.
  slider->SetBuddyEdit(edits[2]);
  edits[2]->SetLinkedSlider(slider);
  const QSize channel = faces::BitmapSize(623);
  // The fader is centred under the gain field and sized by face 623, the middle-row PEQ channel
  // that ApplyEqModeLayout later gives it.
  place(slider, kSlider + i, QRect(QPoint(gain.center().x() - channel.width() / 2, PxY(241)), channel));
  connect(slider, &CBitmapSlider::moving, this, [this](int id, int pos) { OnSliderMoving(id, pos); });
  connect(slider, &CBitmapSlider::released, this, [this](int id, int pos) { OnSliderReleased(id, pos); });

  auto* bypass = new CXPButton(this);
  bypass->SetBitmaps(8832, 8833, 8833, 8830, 8831, 8831);
  bypass->SetSelected(false);
  bypass->EnableHoverNotify(true);
  const QSize face = faces::BitmapSize(8830);
  place(bypass, kBypass + i, QRect(QPoint(gain.center().x() - face.width() / 2, PxY(297)), face));
  connect(bypass, &QAbstractButton::clicked, this, [this, i] { OnBandBypass(i); });

  // Only shown rows record their rectangles; ApplyEqModeLayout moves the fields and faders between
  // these positions when the EQ mode changes.
  if (shown) m_rects[r] = {freq, q, gain, slider->geometry()};
}

void CInPutDlg::InitControls() {
  m_pMenu = mixsourcemenu::Create(this);
  connect(m_pMenu, &QMenu::triggered, this, [this](QAction* a) {
    // Each menu action's data carries a command id counted from kFirstCommand, so subtracting it
    // gives the Mixer source index.
    SelectMixSource(a->data().toInt() - mixsourcemenu::kFirstCommand);
  });

  m_pGraph = new CFStatic(this);
  SetDlgCtrlID(m_pGraph, kGraph);
  m_pGraph->setGeometry(Du(5, 9, 814, 156));
  m_pGraph->show();
  m_controls[kGraph] = m_pGraph;
  for (int i = 0; i < kBands; ++i) CreateBandRow(i);

  auto button = [this](int id, QPoint at, std::function<void()> onClick) {
    auto* b = new CBitButton(this);
    SetDlgCtrlID(b, id);
    b->move(at);
    b->show();
    m_controls[id] = b;
    if (onClick) connect(b, &QAbstractButton::clicked, this, std::move(onClick));
    return b;
  };
  // The buttons the template leaves to the page's right-hand column.
  CBitButton* legend = button(kGeqLegend, QPoint(3, PxY(214)), nullptr);
  legend->SetDisabledBitmaps(797, 796);
  legend->resize(faces::BitmapSize(797));
  legend->setEnabled(false);
  legend->hide();
  CBitButton* picture = button(kSourcePicture, QPoint(1020, 16), nullptr);
  picture->SetDisabledBitmaps(452, 452);
  picture->resize(faces::BitmapSize(452));
  picture->setEnabled(false);
  for (int s = 0; s < 6; ++s) {
    // Six source buttons stacked 25 pixels apart. For source s the faces are 8100+s, 8110+s and
    // 8120+s, later replaced per language by SetSourceButtonFaces.
    CBitButton* b = button(kSourceButton + s, QPoint(1020, 44 + 25 * s), [this, s] { OnSourceButton(s); });
    b->SetBitmaps(8100 + s, 8110 + s, 8120 + s, 8120 + s, 8120 + s, 8120 + s);
  }
  // The three AUX-mode buttons sit in a second column next to the source buttons.
  for (int m = 0; m < 3; ++m) button(kAuxMode + m, QPoint(1100, 44 + 25 * m), [this, m] { SetAuxMode(m); });
  button(kHiLevel, QPoint(1100, 130), [this] { OnHiLevelMode0(); });
  button(kHiLevel + 1, QPoint(1100, 155), [this] { OnHiLevelMode1(); });
  CBitButton* mixer = button(kMixer, QPoint(1020, 200), [this] { OnMixerSourceButton(); });
  mixer->SetBitmaps(722, 723, 723);
  button(kBypassAll, Du(891, 316, 16, 12).topLeft(), [this] { OnBypassAll(); });
  button(kReset, Du(891, 339, 16, 12).topLeft(), [this] { OnResetEq(); });
  button(kEqMode, Du(891, 361, 16, 12).topLeft(), [this] { OnEqModeSwitch(); });

  m_pPanel = new CInMode_Dlg(this);
  m_pPanel->move(221, 462);
  // Below the bypass buttons, whose bottom edge its transparent top covers.
  m_pPanel->lower();
  m_pPanel->show();
  connect(m_pPanel, &CInMode_Dlg::sourceClicked, this, [this](int s) { OnPanelSource(s); });
}

void CInPutDlg::AttachData() {
  // The graph notifies this page, and bandChanged reaches OnGraphBand.
  m_pGraph->SetNotifyWnd(this);
  m_pGraph->SetData(m_pData, 3);
  if (m_pData) m_pGraph->ShowMusicInput(0);
  m_pGraph->SetKind(3);
  // UniqueConnection stops a second call of AttachData from connecting the handler twice.
  connect(m_pGraph, &CFStatic::bandChanged, this, &CInPutDlg::OnGraphBand, Qt::UniqueConnection);
}

void CInPutDlg::DetachSliders(bool all) {
  // A band moves the slider it names: only the shown input's bands may name
  // the page's sliders, and none once the page goes.
  if (!m_pData || !m_bSetUp) return;
  // With all == false, the shown input's filters keep their sliders, and every other input's
  // filters let go.
  CMusic_InData* keep = all ? nullptr : m_logic.Input();
  std::lock_guard lock(ModelMutex());
  for (int n = 0; n < InputPageLogic::kInputs; ++n) {
    CMusic_InData* in = m_pData->GetMusicIn(n);
    if (!in || in == keep) continue;
    for (int b = 0; b < kBands; ++b)
      if (CFilter* f = in->GetFilter(b); f && f->GetOwner() == Slider(kSlider + b)) f->SetOwner(nullptr);
  }
}

// --- Language and grey-out ---

void CInPutDlg::ApplyLanguage() {
  if (!m_bSetUp) return;
  const bool zh = g_Chinese != 0;
  if (zh) {
    Bit(kReset)->SetBitmaps(7004, 7003, 7003, 7004, 7003, 7003);
    Bit(kReset)->SetDisabledBitmaps(7012, 7013);
    Bit(kBypassAll)->SetBitmaps(7000, 7005, 7005, 7002, 7001, 7001);
    Bit(kBypassAll)->SetDisabledBitmaps(7010, 7011);
    Bit(kEqMode)->SetBitmaps(744, 747, 747, 746, 745, 745);
    Bit(kEqMode)->SetDisabledBitmaps(753, 755);
  } else {
    Bit(kReset)->SetBitmaps(359, 360, 360, 359, 360, 360);
    Bit(kReset)->SetDisabledBitmaps(7022, 7023);
    Bit(kBypassAll)->SetBitmaps(8820, 8821, 8821, 8822, 8823, 8823);
    Bit(kBypassAll)->SetDisabledBitmaps(7020, 7021);
    Bit(kEqMode)->SetBitmaps(740, 743, 743, 742, 741, 741);
    Bit(kEqMode)->SetDisabledBitmaps(749, 751);
  }
  for (int m = 0; m < 3; ++m) {
    // Each AUX mode has three consecutive faces; for example, Chinese mode 1 uses 4423, 4424 and
    // 4425.
    const unsigned b = zh ? 4420 + 3 * m : 679 + 3 * m;
    Bit(kAuxMode + m)->SetBitmaps(b, b + 1, b + 2, b + 2, b + 2, b + 2);
  }
  for (int v = 0; v < 2; ++v) {
    const unsigned b = zh ? 3140 + 3 * v : 3150 + 3 * v;
    Bit(kHiLevel + v)->SetBitmaps(b, b + 1, b + 2, b + 2, b + 2, b + 2);
  }
  // The language pass re-applies every face that depends on language or on grey-out, then repaints
  // the panel and menu texts.
  SetSourceButtonFaces(InputPageLogic::GreyOut() != 0);
  ShowMixerAndHiLevelMode();
  // The legend's checked state selects its Chinese face.
  Bit(kGeqLegend)->SetCheck(zh);
  ShowSourcePicture();
  m_pPanel->InvalidateButtons();
  mixsourcemenu::SetTexts(m_pMenu);
  update();
}

void CInPutDlg::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) ApplyLanguage();
  QWidget::changeEvent(e);
}

void CInPutDlg::SetSourceButtonFaces(bool greyed) {
  const bool zh = g_Chinese != 0;
  for (int s = 0; s < 6; ++s) {
    const unsigned base = zh ? 8130 : 8100;
    // Only the checked face depends on grey-out. For example, in English with s = 2, greyed gives
    // 8212 and not greyed gives 8122, the same as the pressed face.
    const unsigned checked = greyed ? (zh ? 8200 : 8210) + s : base + 20 + s;
    Bit(kSourceButton + s)->SetBitmaps(base + s, base + 10 + s, base + 20 + s, checked, checked, checked);
  }
}

void CInPutDlg::EnableEqualiser(bool on) {
  for (int id : {kBypassAll, kEqMode, kReset}) Bit(id)->setEnabled(on);
  for (int i = 0; i < kBands; ++i) {
    for (int first : {kFreq, kQ, kGain}) Edit(first + i)->EnableWindow(on);
    // The fader is switched both through its own Enable and through Qt's setEnabled.
    Slider(kSlider + i)->Enable(on);
    Slider(kSlider + i)->setEnabled(on);
    XP(kBypass + i)->setEnabled(on);
  }
  m_pGraph->Reset(on);
}

void CInPutDlg::ApplyGreyOut() {
  if (!m_bSetUp) return;
  // Without a music input, the last known EQ mode is kept.
  m_nEqMode = m_logic.Input() ? m_logic.EqMode() : m_nEqMode;
  const bool greyed = InputPageLogic::GreyOut() != 0;
  if (greyed) {
    // When greyed out, no band label stays red and no field keeps the active look.
    HighlightBandLabel(-1, false);
    SetActiveField(-1, 0, false);
  }
  SetSourceButtonFaces(greyed);
  EnableEqualiser(m_logic.EqEnabled());
}

// --- Source, modes, Mixer source ---

void CInPutDlg::ShowSourcePicture() {
  const int source = g_CurSource;
  // The range check comes before the face id is formed: 452 + source in English, 459 + source in
  // Chinese.
  if (source < 0 || source > InputPageLogic::kSourceNone) return;
  const unsigned id = (g_Chinese ? 459u : 452u) + static_cast<unsigned>(source);
  Bit(kSourcePicture)->SetDisabledBitmaps(id, id);
}

void CInPutDlg::ShowMixerAndHiLevelMode() {
  const unsigned k = static_cast<unsigned>(InputPageLogic::MixerSelection());
  if (g_Chinese) Bit(kMixer)->SetBitmaps(3100 + k, 3110 + k, 3110 + k);
  else Bit(kMixer)->SetBitmaps(3120 + k, 3130 + k, 3130 + k);
  const int mode = InputPageLogic::HiLevelMode();
  Bit(kHiLevel)->SetCheck(mode == 0);
  Bit(kHiLevel + 1)->SetCheck(mode == 1);
}

void CInPutDlg::ReleaseAuxModeButtons() {
  for (int m = 0; m < 3; ++m) Bit(kAuxMode + m)->SetCheck(false);
}

void CInPutDlg::UncheckSourceButton(int source) {
  if (source >= 0 && source <= 5) Bit(kSourceButton + source)->SetCheck(false);
}

void CInPutDlg::ShowHiddenSourceButtons(int mode) {
  // Shows again the source buttons the old mode hid: mode 1 hid source 5, and mode 2 hid sources 4
  // and 5, as ApplySourceAndMode does.
  if (mode == 1 || mode == 2) Bit(kSourceButton + 5)->ShowWindow(SW_SHOW);
  if (mode == 2) Bit(kSourceButton + 4)->ShowWindow(SW_SHOW);
}

void CInPutDlg::ShowChange(const InputPageLogic::Change& c) {
  if (!m_bSetUp) return;
  // The steps undo the old state before the new one is applied. Grey-out is cleared first, then
  // the old mode's hidden buttons return and the old source's button is released, and only then
  // does ApplySourceAndMode hide and check for the new state.
  if (c.greyCleared) {
    Bit(kMixer)->SetCheck(false);
    ApplyGreyOut();
  }
  if (c.oldMode >= 0) ShowHiddenSourceButtons(c.oldMode);
  if (c.oldSource >= 0) UncheckSourceButton(c.oldSource);
  if (c.mixerFellBack) ShowMixerAndHiLevelMode();
  if (c.applied) ApplySourceAndMode();
}

void CInPutDlg::ApplySourceAndMode() {
  if (!m_bSetUp) return;
  ReleaseAuxModeButtons();
  m_pPanel->ShowModeButtons();
  // All AUX buttons were released above, so exactly the current mode's button ends up checked; an
  // unknown mode leaves none checked.
  switch (g_AuxMode.load()) {
    case 0: Bit(kAuxMode)->SetCheck(true); break;
    case 1:
      Bit(kSourceButton + 5)->ShowWindow(SW_HIDE);
      Bit(kAuxMode + 1)->SetCheck(true);
      break;
    case 2:
      Bit(kSourceButton + 4)->ShowWindow(SW_HIDE);
      Bit(kSourceButton + 5)->ShowWindow(SW_HIDE);
      Bit(kAuxMode + 2)->SetCheck(true);
      break;
    default: break;
  }
  // The panel marks its own connector button, and this page checks the matching source button when
  // the source is 0..5.
  m_pPanel->MarkCurrentSource();
  if (g_CurSource >= 0 && g_CurSource <= 5) Bit(kSourceButton + g_CurSource)->SetCheck(true);
  LoadSource();
}

void CInPutDlg::LoadSource() {
  if (!m_bSetUp) return;
  // Painting is held while many controls change, so the reload shows up as one update.
  const PaintHold hold(this);
  // Other inputs' filters let go of the page sliders first, so after LoadBands only the shown
  // input's bands name them.
  DetachSliders(false);
  const bool music = m_logic.Input() != nullptr;
  if (music) {
    RefreshBypassAll();
    m_nEqMode = m_logic.EqMode();
    Bit(kEqMode)->SetCheck(m_nEqMode != 0);
  }
  // The layout is applied even without a music input, using the last known m_nEqMode.
  ApplyEqModeLayout(m_nEqMode);
  if (music) {
    LoadBands();
    m_pGraph->ShowMusicInput(g_CurSource);
  } else {
    // No music input behind this source: the rows show no values rather
    // than another input's.
    for (int i = 0; i < kBands; ++i) {
      for (int first : {kFreq, kQ, kGain}) Edit(first + i)->setText(QString());
      // 200 is the gain code ShowBandBypass also shows for a bypassed band.
      Slider(kSlider + i)->SetModeValue(200);
      XP(kBypass + i)->SetSelected(false);
    }
  }
  HighlightBandLabel(-1, false);
  SetActiveField(-1, 0, false);
  ShowSourcePicture();
  ShowMixerAndHiLevelMode();
  // Without a music input the graph shows its bare grid.
  m_pGraph->SetKind(music ? 3 : 0);
  EnableEqualiser(m_logic.EqEnabled());
}

void CInPutDlg::LoadBand(int i) {
  CFilter* f = m_logic.Band(i);
  if (!f) return;
  int freq, bw, gain, bypassed;
  {
    // Values are copied under the lock, and the widgets are updated after it is released.
    std::lock_guard lock(ModelMutex());
    freq = f->GetFreq();
    bw = f->GetBandwidthIndex();
    gain = f->GetGainCode();
    bypassed = f->IsBypassed();
    // Only a shown band names its slider as owner; hidden bands have no page slider to move.
    if (i < kShownBands) f->SetOwner(Slider(kSlider + i));
  }
  Spin(kFreqSpin + i)->LoadPos(freq);
  Spin(kQSpin + i)->LoadPos(bw);
  Spin(kGainSpin + i)->LoadPos(gain);
  Slider(kSlider + i)->SetModeValue(gain);
  // Shown last, so a bypassed band's gain display is replaced by 200 after the real code was
  // loaded.
  ShowBandBypass(bypassed, i);
}

void CInPutDlg::LoadBands() {
  for (int i = 0; i < kShownBands; ++i) LoadBand(i);
}

void CInPutDlg::UpdateMixSource(int source, int auxMode) {
  // The buttons are redrawn only when the logic reports a change and the controls exist.
  if (m_logic.UpdateMixSource(source, auxMode) && m_bSetUp) ShowMixerAndHiLevelMode();
}

// Each of these entry points hands the event to the logic and shows the Change it returns.
void CInPutDlg::OnSourceButton(int source) { ShowChange(m_logic.OnSourceButton(source)); }
void CInPutDlg::OnPanelSource(int source) { ShowChange(m_logic.OnPanelSource(source)); }
void CInPutDlg::SetAuxMode(int mode) { ShowChange(m_logic.SetAuxMode(mode)); }
void CInPutDlg::SelectSource(int source) { ShowChange(m_logic.SelectSource(source)); }
void CInPutDlg::OnPeerChanged(int oldGreyOut, int oldSource) {
  ShowChange(m_logic.OnPeerChanged(oldGreyOut, oldSource));
}
void CInPutDlg::SetSourceAndMode(int auxMode, int source) {
  ShowChange(m_logic.SetSourceAndMode(auxMode, source));
}

void CInPutDlg::RestoreSourceButtons() {
  if (!m_bSetUp) return;
  ShowMixerAndHiLevelMode();
  // Undoes what the current mode and source did to the buttons: hidden source buttons reappear and
  // the current source's button is released.
  ShowHiddenSourceButtons(g_AuxMode);
  UncheckSourceButton(g_CurSource);
}

void CInPutDlg::OnHiLevelMode0() {
  // The check marks change only when the logic accepts the mode.
  if (!m_logic.SetHiLevelMode(0)) return;
  Bit(kHiLevel)->SetCheck(true);
  Bit(kHiLevel + 1)->SetCheck(false);
}

void CInPutDlg::OnHiLevelMode1() {
  if (!m_logic.SetHiLevelMode(1)) return;
  Bit(kHiLevel + 1)->SetCheck(true);
  Bit(kHiLevel)->SetCheck(false);
}

void CInPutDlg::OnMixerSourceButton() {
  if (!m_bSetUp) return;
  mixsourcemenu::SetTexts(m_pMenu);
  // Texts and enabled items are refreshed at every popup, so the menu follows language and
  // availability at that moment.
  mixsourcemenu::Enable(m_pMenu, InputPageLogic::MixAvailability());
  CBitButton* b = Bit(kMixer);
  // The menu pops up 2 pixels below the Mixer button's bottom-left corner.
  m_pMenu->popup(b->mapToGlobal(QPoint(0, b->height() + 2)));
}

void CInPutDlg::SelectMixSource(int k) {
  if (m_logic.SelectMixSource(k) && m_bSetUp) ShowMixerAndHiLevelMode();
}

// --- Equaliser display ---

void CInPutDlg::ShowBandBypass(int bypassed, int band) {
  if (band < 0 || band >= kBands || !m_bSetUp) return;
  XP(kBypass + band)->SetSelected(bypassed != 0);
  if (!bypassed) return;
  // A bypassed band shows gain code 200 in both its spin and its fader, whatever its stored gain.
  Spin(kGainSpin + band)->LoadPos(200);
  Slider(kSlider + band)->SetModeValue(200);
}

void CInPutDlg::RefreshBypassAll() {
  // The logic computes the all-bypass state, which is kept in m_bAllBypass and shown on the
  // button.
  m_bAllBypass = m_logic.UpdateAllBypass();
  Bit(kBypassAll)->SetCheck(m_bAllBypass != 0);
}

void CInPutDlg::HighlightBandLabel(int band, bool on) {
  // The previous label goes back to black first, so at most one label is red.
  if (m_pLabel) m_pLabel->SetTextColor(kLabelBlack);
  m_pLabel = nullptr;
  if (!on || band < 0 || band >= kBands || !m_bSetUp) return;
  m_pLabel = Label(kLabel + band);
  m_pLabel->SetFontInfo(QString(), 14, kLabelRed, 1);
}

void CInPutDlg::SelectBand(int band) {
  HighlightBandLabel(band, true);
  m_pGraph->Redraw(band);
}

void CInPutDlg::SetActiveField(int band, int field, bool on) {
  if (m_pActiveField) m_pActiveField->SetActiveLook(false);
  m_pActiveField = nullptr;
  // field is 0 for frequency, 1 for Q and 2 for gain; out-of-range input just leaves no field
  // active.
  if (!on || band < 0 || band >= kBands || field < 0 || field > 2 || !m_bSetUp) return;
  const int first[] = {kFreq, kQ, kGain};
  m_pActiveField = Edit(first[field] + band);
  m_pActiveField->SetActiveLook(true);
}

void CInPutDlg::ApplyEqModeLayout(int geq) {
  if (!m_bSetUp) return;
  for (int i = 0; i < kShownBands; ++i) {
    const RowRects& r = m_rects[i];
    CBitmapSlider* s = Slider(kSlider + i);
    unsigned channel;
    // In graphic EQ the frequency and Q fields are hidden, the gain field moves to the frequency's
    // place, and the fader moves up to the Q field's top. The first and last rows use their own
    // channel faces (621, 622) and the others use 620.
    if (geq) {
      Edit(kFreq + i)->ShowWindow(SW_HIDE);
      Edit(kQ + i)->ShowWindow(SW_HIDE);
      Edit(kGain + i)->move(r.freq.topLeft());
      channel = i == 0 ? 621 : i == kShownBands - 1 ? 622 : 620;
      s->SetBitmapThumb(626, 627, true, 0xFF000000);
      s->SetBitmapChannel(channel, channel);
      s->setGeometry(QRect(QPoint(r.slider.left(), r.q.top()), faces::BitmapSize(channel)));
    } else {
      Edit(kFreq + i)->ShowWindow(SW_SHOW);
      Edit(kQ + i)->ShowWindow(SW_SHOW);
      // Back in PEQ the fields return to their rectangles recorded in CreateBandRow, with channels
      // 624, 625 and 623.
      Edit(kGain + i)->move(r.gain.topLeft());
      channel = i == 0 ? 624 : i == kShownBands - 1 ? 625 : 623;
      s->SetBitmapChannel(channel, channel);
      s->setGeometry(QRect(r.slider.topLeft(), faces::BitmapSize(channel)));
    }
  }
  // The legend's place in GEQ mode is band 1's value box and fader, and its
  // face names only a language: it stays hidden rather than cover them.
  Control(kGeqLegend)->setVisible(false);
}

// --- Equaliser edits ---

void CInPutDlg::OnFreqChanged(int band) {
  if (!m_logic.Band(band)) return;
  // The value is taken from the hidden spin, which follows its buddy edit.
  m_logic.SetBandFreq(band, Spin(kFreqSpin + band)->GetPos());
  m_pGraph->Redraw(band);
  HighlightBandLabel(band, true);
  SetActiveField(band, 0, true);
}

void CInPutDlg::OnQChanged(int band) {
  if (!m_logic.Band(band)) return;
  m_logic.SetBandQ(band, Spin(kQSpin + band)->GetPos());
  m_pGraph->Redraw(band);
  HighlightBandLabel(band, true);
  SetActiveField(band, 1, true);
}

void CInPutDlg::OnGainChanged(int band) {
  if (!m_logic.Band(band)) return;
  const int gain = Spin(kGainSpin + band)->GetPos();
  // The fader follows before the model is set; SetBandGain reports whether the model changed.
  Slider(kSlider + band)->SetModeValue(gain);
  ShowGainEdit(band, m_logic.SetBandGain(band, gain));
}

void CInPutDlg::OnSliderChanged(int band) {
  if (!m_logic.Band(band)) return;
  const int value = Slider(kSlider + band)->GetModeValue();
  const bool changed = m_logic.SetBandGain(band, value);
  // The spin is reloaded only when the model took the value, so a refused value does not spread to
  // the gain field.
  if (changed) Spin(kGainSpin + band)->LoadPos(value);
  ShowGainEdit(band, changed);
}

void CInPutDlg::ShowGainEdit(int band, bool changed) {
  if (changed) {
    int bypassed;
    {
      std::lock_guard lock(ModelMutex());
      // After an accepted gain, the bypass state is read back from the filter and the row and
      // all-bypass button are updated from it.
      bypassed = m_logic.Band(band)->IsBypassed();
    }
    ShowBandBypass(bypassed, band);
    RefreshBypassAll();
  }
  m_pGraph->Redraw(band);
  HighlightBandLabel(band, true);
  SetActiveField(band, 2, true);
}

int CInPutDlg::OnSliderMoving(int sliderId, int pos) {
  (void)pos;
  // Both moving and release commit the fader's value; the handlers always return 1.
  if (In(sliderId, kSlider)) OnSliderChanged(sliderId - kSlider);
  return 1;
}

int CInPutDlg::OnSliderReleased(int sliderId, int pos) {
  (void)pos;
  if (!In(sliderId, kSlider)) return 1;
  OnSliderChanged(sliderId - kSlider);
  // After a drag, the focus goes to the active gain field, which ShowGainEdit has just set.
  if (m_pActiveField) m_pActiveField->setFocus(Qt::OtherFocusReason);
  return 1;
}

void CInPutDlg::OnBandBypass(int band) {
  CFilter* f = m_logic.Band(band);
  if (!f) return;
  // The logic gets the button's selected state and returns the band's resulting bypass.
  const int bypassed = m_logic.ToggleBandBypass(band, XP(kBypass + band)->GetSelected());
  if (bypassed) {
    ShowBandBypass(1, band);
  } else {
    int gain;
    {
      std::lock_guard lock(ModelMutex());
      // On un-bypass, the stored gain is read under the lock to replace the 200 shown while the
      // band was bypassed.
      gain = f->GetGainCode();
    }
    Spin(kGainSpin + band)->LoadPos(gain);
    Slider(kSlider + band)->SetModeValue(gain);
    XP(kBypass + band)->SetSelected(false);
  }
  RefreshBypassAll();
  m_pGraph->Redraw(band);
  HighlightBandLabel(band, true);
  SetActiveField(band, 2, true);
  if (m_pActiveField) m_pActiveField->setFocus(Qt::OtherFocusReason);
}

void CInPutDlg::OnBypassAll() {
  HighlightBandLabel(-1, false);
  SetActiveField(-1, 0, false);
  m_pGraph->Redraw(-1);
  const bool checked = Bit(kBypassAll)->GetCheck();
  // Anything other than Done, whether refused or declined, leaves things unchanged.
  if (m_logic.ToggleAllBypass(checked) != InputPageLogic::Outcome::Done) {
    // Refused or declined: the model and the button stay as they were.
    Bit(kBypassAll)->SetCheck(checked);
    return;
  }
  {
    const PaintHold hold(this);
    // Every band is reloaded, hidden rows included, with painting held for the whole pass.
    for (int i = 0; i < kBands; ++i) LoadBand(i);
  }
  RefreshBypassAll();
  m_pGraph->Redraw(-1);
}

void CInPutDlg::OnResetEq() {
  if (m_logic.ResetEq() != InputPageLogic::Outcome::Done) return;
  // The rows show what the device now has.
  LoadBands();
  RefreshBypassAll();
  m_pGraph->Redraw(-1);
}

void CInPutDlg::OnEqModeSwitch() {
  // The button's new check is the requested mode; on Done the mode is read back from the logic,
  // and layout and bands follow it.
  if (m_logic.SwitchEqMode(Bit(kEqMode)->GetCheck()) != InputPageLogic::Outcome::Done) return;
  m_nEqMode = m_logic.EqMode();
  Bit(kEqMode)->SetCheck(m_nEqMode != 0);
  ApplyEqModeLayout(m_nEqMode);
  LoadBands();
  RefreshBypassAll();
  m_pGraph->Redraw(-1);
}

void CInPutDlg::OnGraphBand(int band, int channel) {
  // Notices for another channel, an out-of-range band or a band without a filter are ignored.
  if (channel != g_CurSource || band < 0 || band >= kBands || !m_logic.Band(band)) return;
  LoadBand(band);
  RefreshBypassAll();
  HighlightBandLabel(band, true);
  SetActiveField(band, 2, true);
  // The released flag is cleared here, so the focus moves to the gain field once per release of a
  // graph drag.
  if (m_pGraph->IsReleased()) {
    m_pGraph->ClearReleased();
    if (m_pActiveField) m_pActiveField->setFocus(Qt::OtherFocusReason);
  }
}

void CInPutDlg::OnGraphFocusBand(int band, int channel) {
  if (channel != g_CurSource || band < 0 || band >= kBands || !m_logic.Band(band)) return;
  HighlightBandLabel(band, true);
  SetActiveField(band, 2, true);
  // A hidden field is highlighted but does not take the focus.
  if (m_pActiveField && m_pActiveField->isVisible()) m_pActiveField->setFocus(Qt::OtherFocusReason);
}

// --- Keys ---

namespace {

// Key codes compared with the key OnArrowKey receives: left steps back, right steps on.
constexpr int kKeyLeft = 0x25;
constexpr int kKeyRight = 0x27;

}  // namespace

const BandFieldRing& CInPutDlg::KeyRingLayout() {
  // The 15 shown bands; rows 15..30 and the hidden frequency and Q fields
  // of the graphic mode are never in the ring.
  static const BandFieldRing ring{kFreq, kQ, kGain, kShownBands, {}};
  return ring;
}

FieldKeyRing& CInPutDlg::KeyRingNow() {
  const bool graphic = Bit(kEqMode)->GetCheck();
  // The order is built on first use and rebuilt when the EQ mode button changes, because graphic
  // mode uses a different order.
  if (m_keyRing.Ring().Order().empty() || graphic != m_keyRingGraphic) {
    m_keyRing.SetOrder(KeyRingLayout().Order(graphic));
    m_keyRingGraphic = graphic;
  }
  return m_keyRing;
}

bool CInPutDlg::PreTranslateKey(CNumEdit* field, int key) {
  const int id = GetDlgCtrlID(field);
  const bool graphic = Bit(kEqMode)->GetCheck();
  // Each move is made before the key's handling returns, so the next key of
  // a burst already finds the focus where this one put it; the field being
  // left commits its value as it loses the focus.
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // In graphic mode Enter steps like Tab; in PEQ it goes down the band's column.
      if (graphic) StepKey(id, field, KeyRing::Way::kOn);
      else OnEnterKey(id, field);
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      StepKey(id, field, KeyRing::Way::kOn);
      return true;
    case Qt::Key_Escape:
      // Escape takes the focus to the page, so the field loses it and commits its value.
      setFocus(Qt::OtherFocusReason);
      return true;
    // Other keys are left to the field.
    default: return false;
  }
}

bool CInPutDlg::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress)
    if (auto* field = qobject_cast<CNumEdit*>(watched))
      return PreTranslateKey(field, static_cast<QKeyEvent*>(e)->key());
  return QWidget::eventFilter(watched, e);
}

bool CInPutDlg::focusNextPrevChild(bool) {
  // Qt's own focus chain never moves the focus on the page.
  return true;
}

void CInPutDlg::MovePointerOffGraph() {
  const QRect graph(m_pGraph->mapToGlobal(QPoint(0, 0)), m_pGraph->size());
  // A pointer over the graph is moved to just below the graph's left edge; QRect's bottom row is
  // height - 1, so that point lies outside it.
  if (graph.contains(QCursor::pos())) QCursor::setPos(m_pGraph->mapToGlobal(QPoint(0, m_pGraph->height())));
}

void CInPutDlg::StepKey(int fieldId, const QWidget* field, KeyRing::Way way) {
  if (!m_bSetUp) return;
  const BandFieldRing& ring = KeyRingLayout();
  // A field id one below the first frequency id or the first gain id enters the ring at its start
  // instead of stepping from a field.
  if (fieldId == ring.freqFirst - 1 || fieldId == ring.gainFirst - 1) KeyRingNow().Enter(way);
  else KeyRingNow().Step(way, fieldId, field);
  MovePointerOffGraph();
}

void CInPutDlg::OnArrowKey(int fieldId, int key) {
  if (key == kKeyLeft || key == kKeyRight)
    StepKey(fieldId, nullptr, key == kKeyRight ? KeyRing::Way::kOn : KeyRing::Way::kBack);
}

void CInPutDlg::OnEnterKey(int fieldId, const QWidget* field) {
  // Does nothing in graphic mode, where PreTranslateKey steps instead.
  if (!m_bSetUp || Bit(kEqMode)->GetCheck()) return;
  FieldKeyRing& ring = KeyRingNow();
  // A field outside the ring, such as a hidden band's field, does not move the focus.
  if (!ring.Ring().Contains(ring.From(fieldId, field))) return;
  // Down the band's column; from the last band's gain on to the first
  // band's frequency, the ring's next step.
  if (const int below = KeyRingLayout().Down(ring.From(fieldId, field))) ring.Jump(below, fieldId, field);
  else ring.Step(KeyRing::Way::kOn, fieldId, field);
}

void CInPutDlg::FocusFirstField() {
  // Does nothing when a number field already has the focus; otherwise band 0 is selected and the
  // ring is entered at its start.
  if (!m_bSetUp || qobject_cast<CNumEdit*>(QApplication::focusWidget())) return;
  SetActiveField(-1, 0, false);
  SelectBand(0);
  KeyRingNow().Enter(KeyRing::Way::kOn);
  MovePointerOffGraph();
}

// --- Painting ---

void CInPutDlg::paintEvent(QPaintEvent*) { OnPaint(); }

void CInPutDlg::OnPaint() {
  QPainter p(this);
  // The page background is a whole bitmap per language, 389 in Chinese and 383 in English.
  p.drawPixmap(0, 0, faces::Bitmap(g_Chinese ? 389 : 383));
}
