/*
 * Builds the output page from its control table into an id-to-widget map and wires each control's
 * signal, by id range, to a handler that hands the edit to OutputPageLogic and redraws the
 * response graph. The page shows one output at a time, g_CurOutput: ShowChannel reloads equaliser
 * bands, crossover, gain, polarity and delay from the model. While an output is shown, each band's
 * filter names its slider as owner; DetachSliders clears that when another output takes over or
 * the page is destroyed. Keys in the fields run through a ring of band frequency, Q and gain
 * fields plus the crossover frequencies, rebuilt when the EQ mode changes. A delay side panel and
 * a speaker map are created with the page and connected to the owner.
 */
#include "pages/output/OutputDlg.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QLabel>
#include <QTimer>
#include <mutex>

#include "logic/Prompts.h"
#include "controls/fields/FStatic.h"
#include "controls/fields/FieldKeyRing.h"
#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/fields/SpinBtn.h"
#include "controls/fields/core/BandFieldRing.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/ComBoxBtn.h"
#include "controls/widgets/FontStatic.h"
#include "controls/widgets/PaintHold.h"
#include "controls/widgets/XPButton.h"
#include "link/WindowMessages.h"
#include "model/Filter.h"
#include "model/FreqTables.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "pages/output/Changnal_Line.h"
#include "pages/output/DelayDlg.h"
#include "pages/output/OutputMap.h"
#include "pages/output/PageBuild.h"
#include "pages/output/SpeakerTypeMenu.h"
#include "pages/output/core/OutputPageOwner.h"
#include "res/AppSetup.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

namespace {

// Template 136 (1037 x 460 units) converts so that its columns and rows fit
// the page's 1280-pixel-wide background and the 446 pixels the form shows.
constexpr dlgunits::BaseUnits kOutputPageUnits{5, 12};

constexpr COLORREF kLabelGrey = RGB(178, 177, 176);
constexpr COLORREF kLabelRed = RGB(255, 0, 0);

// A half-open range of ids, 31 by default: In(5230, 5200) is true and In(5231, 5200) is false.
bool In(int id, int first, int count = 31) { return id >= first && id < first + count; }

// Each question maps to one string id, and any value not listed falls back to the reset text; the
// text is read at the moment the logic asks.
std::string QuestionText(OutputPageLogic::Question q) {
  int id = strid::kResetAllEq;
  switch (q) {
    case OutputPageLogic::Question::BypassAll: id = strid::kBypassAllEq; break;
    case OutputPageLogic::Question::RestoreAll: id = strid::kRestoreAllEq; break;
    case OutputPageLogic::Question::PeqToGeq: id = strid::kPeqToGeq; break;
    case OutputPageLogic::Question::GeqToPeq: id = strid::kGeqToPeq; break;
    case OutputPageLogic::Question::ResetAll: id = strid::kResetAllEq; break;
  }
  return std::string(CStringTable::Text(id));
}

}  // namespace

COutputDlg::COutputDlg(IPrompts& prompts, QWidget* parent)
    : QWidget(parent),
      m_prompts(prompts),
      m_logic(prompts, &QuestionText),
      m_keyRing([this](int id) -> QWidget* { return Edit(id); }) {
  SetDlgCtrlID(this, kTemplateId);
  setFocusPolicy(Qt::ClickFocus);
  resize(1280, 665);
  // The ring's hooks are set before the controls exist; they look the controls up only when a move
  // happens.
  SetUpKeyRing();
  OnInitDialog();
}

// Once the page is gone, no filter keeps a pointer to one of its sliders.
COutputDlg::~COutputDlg() { DetachSliders(-1); }

void COutputDlg::DetachSliders(int keep) {
  // A filter moves the slider it names whenever it changes: only the shown
  // output's bands may name the page's sliders, and none once the page goes.
  CKTV_Data* root = m_logic.Data();
  if (!root) return;
  // Owners change under the model mutex, the same lock LoadBand reads under.
  std::lock_guard lock(ModelMutex());
  for (int o = 0; o < OutputPageLogic::kOutputs; ++o) {
    CKTV_OutData* out = root->GetOutData(o);
    // The output `keep` keeps its owners; -1 detaches every output.
    if (!out || o == keep) continue;
    for (int b = 0; b < OutputPageLogic::kBands; ++b)
      if (CFilter* f = out->GetFilter(b); f && f->GetOwner() == Slider(5100 + b)) f->SetOwner(nullptr);
  }
}

void COutputDlg::SetOwner(IOutputPageOwner* owner) {
  m_pOwner = owner;
  m_logic.SetOwner(owner);
}

void COutputDlg::SetMapOwner(ISidePanelOwner* owner) { m_pSide->SetOwner(owner); }

QWidget* COutputDlg::Control(int id) const {
  // An unknown id gives null, and each typed getter below also gives null when the control is of
  // another kind.
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}
CNumEdit* COutputDlg::Edit(int id) const { return qobject_cast<CNumEdit*>(Control(id)); }
CNumSpin* COutputDlg::Spin(int id) const { return qobject_cast<CNumSpin*>(Control(id)); }
CBitmapSlider* COutputDlg::Slider(int id) const { return qobject_cast<CBitmapSlider*>(Control(id)); }
CFontStatic* COutputDlg::Label(int id) const { return qobject_cast<CFontStatic*>(Control(id)); }
CXPButton* COutputDlg::XP(int id) const { return qobject_cast<CXPButton*>(Control(id)); }
CBitButton* COutputDlg::Bit(int id) const { return qobject_cast<CBitButton*>(Control(id)); }
CComBoxBtn* COutputDlg::Drop(int id) const { return qobject_cast<CComBoxBtn*>(Control(id)); }

void COutputDlg::CreateControl(const CtrlRow& row) {
  QWidget* w = nullptr;
  switch (row.kind) {
    case CtrlKind::Graph: w = m_pGraph = new CFStatic(this); break;
    case CtrlKind::NumEdit: {
      auto* e = new CNumEdit(this);
      // Every edit's key presses go through PreTranslateKey first.
      e->installEventFilter(this);
      connect(e, &CNumEdit::command, this, [this](int id) {
        // Edit ids map to handlers by range: 5213 calls OnBandFreqChanged(13) and 4503 calls
        // OnBandQChanged(3); delay fields 4010..4012 are passed on as their spins 4013..4015.
        if (In(id, 5200)) OnBandFreqChanged(id - 5200);
        else if (In(id, 4500)) OnBandQChanged(id - 4500);
        else if (In(id, 5000)) OnBandGainChanged(id - 5000);
        else if (id == 1004) OnHpfFreqChanged();
        else if (id == 1005) OnLpfFreqChanged();
        else if (id == 4002) OnOutputGainChanged();
        else if (In(id, 4010, 3)) OnDelayChanged(id + 3);
      });
      w = e;
      break;
    }
    case CtrlKind::NumSpin: {
      auto* s = new CNumSpin(this);
      connect(s, &CNumSpin::command, this, [this](int id) {
        // Spin ids use their own ranges; delay spins pass their own id.
        if (In(id, 5240)) OnBandFreqChanged(id - 5240);
        else if (In(id, 4540)) OnBandQChanged(id - 4540);
        else if (In(id, 5040)) OnBandGainChanged(id - 5040);
        else if (id == 1351) OnHpfFreqChanged();
        else if (id == 1352) OnLpfFreqChanged();
        else if (id == 4003) OnOutputGainChanged();
        else if (In(id, 4013, 3)) OnDelayChanged(id);
      });
      // Spin steps on a delay go by a separate path, to the logic's group delay step.
      connect(s, &CNumSpin::delayStep, this, [this](int id, int step) { OnDelaySpinStep(id, step); });
      w = s;
      break;
    }
    case CtrlKind::Slider: {
      auto* s = new CBitmapSlider(this);
      connect(s, &CBitmapSlider::moving, this, [this](int id, int pos) { OnSliderMoving(id, pos); });
      connect(s, &CBitmapSlider::released, this, [this](int id, int pos) { OnSliderReleased(id, pos); });
      w = s;
      break;
    }
    case CtrlKind::Label: w = new CFontStatic(this); break;
    case CtrlKind::XPButton: {
      auto* b = new CXPButton(this);
      const int id = row.id;
      connect(b, &QAbstractButton::clicked, this, [this, id] {
        // Ids 5320..5350 are the band bypass buttons; the other three ids are the page-wide EQ
        // buttons.
        if (In(id, 5320)) OnBandBypassClicked(id - 5320);
        else if (id == 1976) OnAllBypassClicked();
        else if (id == 5686) OnEqModeClicked();
        else if (id == 5687) OnResetEqClicked();
      });
      w = b;
      break;
    }
    case CtrlKind::BitButton: {
      auto* b = new CBitButton(this);
      const int id = row.id;
      connect(b, &QAbstractButton::clicked, this, [this, id] {
        if (id == 4001) OnPhaseClicked();
        else if (id == 5689) OnPageButtonClicked();
      });
      w = b;
      break;
    }
    case CtrlKind::DropList: {
      auto* d = new CComBoxBtn(this);
      connect(d, &CComBoxBtn::chosen, this, [this](int notifyId, int index) { OnSelectorChanged(notifyId, index); });
      w = d;
      break;
    }
    case CtrlKind::Static: {
      auto* l = new QLabel(this);
      // A static row shows its first face when it has one.
      if (row.faces[0]) l->setPixmap(faces::Bitmap(row.faces[0]));
      w = l;
      break;
    }
  }
  pagebuild::Place(w, row, kOutputPageUnits);
  // A later row with the same id would replace the earlier one in the map.
  m_controls[row.id] = w;
}

void COutputDlg::FillFamilyList(CComBoxBtn* list) {
  list->ResetContent();
  // Three family names, indexed 0..2.
  for (int k = 0; k < 3; ++k) list->AddString(language::Text(strid::kOutFamilyLr + k));
}

void COutputDlg::FillSlopeList(CComBoxBtn* list) {
  list->ResetContent();
  // Eight slopes and then Off, so index 8 is the Off entry.
  for (int k = 0; k < 8; ++k) list->AddString(language::Text(strid::kOutSlope6 + k));
  list->AddString(language::Text(strid::kOutSlopeOff));
}

void COutputDlg::FillHpfSlopeList() { FillSlopeList(Drop(1012)); }

void COutputDlg::OnInitDialog() {
  for (const CtrlRow& row : outputtable::Page()) CreateControl(row);
  // The frequency ceiling for the crossover and band spins: 40000 in wide range, otherwise 20000.
  m_nMaxFreq = g_WideRange ? 40000 : 20000;
  Bit(4700)->SetBitmaps(600, 599, 597, 597, 597, 597);
  Bit(4701)->SetBitmaps(604, 603, 601, 601, 601, 601);

  // Output gain.
  Spin(4003)->SetBuddy(Edit(4002));
  // The same code scheme as a strip's gain: 0..600, step 0.1, offset 60.
  Spin(4003)->SetRange32(0, 600);
  Edit(4002)->SetStep(0.1);
  Edit(4002)->SetOffset(60.0);
  Edit(4002)->SetValueType(23);
  Edit(4002)->setMaxLength(6);
  Edit(4002)->setFont(g_FontArial14);
  Edit(4002)->SetLinkedSlider(Slider(4004));
  Slider(4004)->SetBitmapChannel(281, 283);
  Slider(4004)->SetBitmapThumb(280, 282, true);
  Slider(4004)->SetRange(0, 600);
  Slider(4004)->SetMargin(11, 4, 1, 4);
  Slider(4004)->SetBuddyEdit(Edit(4002));
  Slider(4004)->EnableHoverNotify(true);

  // Delays in ms, cm and inch.
  const QString units[3] = {QStringLiteral("MS"), QStringLiteral("CM"), QStringLiteral("INCH")};
  // Three spin and field pairs hold one delay code 0..1920, each shown in its own unit: k = 0 is
  // ms on 4010/4013, 1 cm, 2 inch. OnDelayChanged keeps the three in step.
  for (int k = 0; k < 3; ++k) {
    CNumSpin* spin = Spin(4013 + k);
    CNumEdit* field = Edit(4010 + k);
    spin->SetBuddy(field);
    field->SetValueType(k, units[k]);
    spin->SetRange32(0, 1920);
    spin->SetMode(2);
    field->LoadPos(0);
    field->setFont(g_FontArial14);
    field->setMaxLength(10);
    // Each field gets its own spin button, id 4016 + k, linked to that pair's spin.
    field->CreateSpin(4016 + k);
    if (CSpinBtn* b = field->SpinButton()) b->SetBitmaps(804, 805, 806, 807);
    field->LinkSpin(4013 + k, spin);
  }

  // Crossover selectors and frequencies.
  const std::pair<int, int> selectors[] = {{1010, 1014}, {1012, 1015}, {1011, 1016}, {1013, 1017}};
  for (auto [id, notify] : selectors) {
    CComBoxBtn* d = Drop(id);
    // Wider than the form's drop-down faces: "Butter_W" and "24dB/Oct" fit.
    d->SetBitmap(7060, 7061);
    d->CreateDropList(this, notify);
    if (id == 1010 || id == 1011) FillFamilyList(d);
    else FillSlopeList(d);
    d->EnableHoverNotify(true);
    d->SetFonts(&g_FontArial14, &g_FontArial14);
  }
  // Field 1004 goes with spin 1351 and 1005 with 1352, both limited to 20..m_nMaxFreq.
  for (auto [field, spin] : {std::pair{1005, 1352}, std::pair{1004, 1351}}) {
    Edit(field)->SetValueType(8);
    Spin(spin)->SetBuddy(Edit(field));
    Spin(spin)->SetRange32(20, m_nMaxFreq);
    Edit(field)->setFont(g_FontArial14);
    Edit(field)->setMaxLength(7);
  }

  // The band columns.
  for (int i = 0; i < OutputPageLogic::kBands; ++i) {
    // Per band: frequency 20..m_nMaxFreq, Q 0..295, gain 80..320 with step 0.1 and offset 20.
    Spin(5240 + i)->SetBuddy(Edit(5200 + i));
    Edit(5200 + i)->SetValueType(4);
    Spin(5240 + i)->SetRange32(20, m_nMaxFreq);
    Edit(5200 + i)->setFont(g_FontArial12);
    Spin(4540 + i)->SetBuddy(Edit(4500 + i));
    Edit(4500 + i)->SetValueType(11);
    Spin(4540 + i)->SetRange32(0, 295);
    Edit(4500 + i)->setFont(g_FontArial12);
    CNumEdit* gain = Edit(5000 + i);
    Spin(5040 + i)->SetBuddy(gain);
    gain->SetStep(0.1);
    gain->SetOffset(20.0);
    gain->SetValueType(10);
    Spin(5040 + i)->SetRange32(80, 320);
    gain->setFont(g_FontArial12);
    CBitmapSlider* s = Slider(5100 + i);
    s->SetVertical(true);
    s->SetBitmapChannel(615, 610);
    s->resize(faces::BitmapSize(615));
    s->SetBitmapThumb(611, 613, true);
    // The vertical slider's positions run 0..240, while SetModeValue and GetModeValue trade the
    // spin's gain codes; ShowBandBypass puts 200 into both.
    s->SetRange(0, 240);
    s->EnableHoverNotify(true);
    // The thumb centred on the channel's groove, clear of both its edges.
    s->SetMargin(pagebuild::ThumbCentredAcross(615, 611, true), 1, 1, 1);
    s->SetValueMode(10);
    s->SetBuddyEdit(gain);
    gain->SetLinkedSlider(s);
    CFontStatic* label = Label(5280 + i);
    // Band labels read 1..31 in grey until a band is selected.
    label->SetFontInfo(QString(), 14, kLabelGrey, 1);
    label->SetText(QString::number(i + 1));
    XP(5320 + i)->SetBitmaps(8832, 8833, 8833, 8830, 8831, 8831);
    XP(5320 + i)->SetSelected(false);
    XP(5320 + i)->EnableHoverNotify(true);
  }

  // The overlay at the right edge reports an output; a different output reloads the page.
  m_pOverlay = new CChangnal_Line(this);
  m_pOverlay->setGeometry(1223, 20, 46, 222);
  connect(m_pOverlay, &CChangnal_Line::overlayChanged, this, [this](int o) { OnOverlayChanged(o); });
  m_pOverlay->show();
  // 5311 and 5688 stay disabled and are used only through their disabled faces: 5688 shows the
  // source and 5311 is checked by ApplyLanguage.
  Bit(5311)->SetDisabledBitmaps(797, 796);
  Bit(5311)->setEnabled(false);
  Bit(5688)->setEnabled(false);

  m_pSide = new CDelayDlg(this);
  m_pSide->setGeometry(5, 333, 93, 111);
  connect(m_pSide, &CDelayDlg::unitChosen, this, [this](int panel, int unit) { OnDelayUnitChanged(panel, unit); });
  m_pSide->show();
  // The side panel starts with its ms state set; a unit it reports is passed to the owner's
  // strips.
  m_pSide->SetMsState(1);
  // The speaker map: its buttons over the car picture, and the side
  // panel's map commands.
  m_pMap = new COutputMap(m_prompts, *this);
  // The map receives the side panel's commands.
  m_pSide->SetOwner(m_pMap);
  SetLanguageBitmaps();
}

void COutputDlg::AttachData(CKTV_Data* root) {
  m_logic.AttachData(root);
  // The graph shows output 0 until ShowChannel picks the current one.
  m_pGraph->SetNotifyWnd(this);
  m_pGraph->SetData(root, 4);
  m_pGraph->ShowOutput(0);
  m_pGraph->SetKind(4);
  // UniqueConnection keeps a second AttachData from connecting the band signal twice.
  connect(m_pGraph, &CFStatic::bandChanged, this, &COutputDlg::OnGraphBandMoved, Qt::UniqueConnection);
}

int COutputDlg::ShowWindow(int nCmdShow) {
  // Returns the visibility before the call; any command other than hide or show changes nothing.
  const int was = isVisible() ? 1 : 0;
  if (nCmdShow == SW_HIDE) hide();
  else if (nCmdShow == SW_SHOW) show();
  return was;
}

// --- Loading ---

void COutputDlg::LoadBand(int i) {
  CFilter* f = m_logic.Band(i);
  // Band also answers the crossover codes, so the kBands bound turns those away here.
  if (!f || i >= OutputPageLogic::kBands) return;
  int freq, bw, gain, bypassed;
  {
    std::lock_guard lock(ModelMutex());
    freq = f->GetFreq();
    bw = f->GetBandwidthIndex();
    gain = f->GetGainCode();
    bypassed = f->IsBypassed();
    f->SetOwner(Slider(5100 + i));
  }
  Spin(5240 + i)->LoadPos(freq);
  Spin(4540 + i)->LoadPos(bw);
  Spin(5040 + i)->LoadPos(gain);
  Slider(5100 + i)->SetModeValue(gain);
  ShowBandBypass(bypassed, i);
  if (!bypassed) XP(5320 + i)->SetSelected(false);
}

void COutputDlg::LoadEqBands() {
  CKTV_OutData* out = m_logic.Current();
  if (!out) return;
  const PaintHold hold(this);
  RefreshAllBypassButton();
  // Any nonzero mode counts as graphic, which disables the frequency and Q fields.
  m_nEqMode = out->GetEqMode() ? 1 : 0;
  XP(5686)->SetSelected(m_nEqMode != 0);
  SetEqFieldModes(m_nEqMode);
  // Sliders are taken back from every other output before this one's bands claim them.
  DetachSliders(g_CurOutput);
  for (int i = 0; i < OutputPageLogic::kBands; ++i) LoadBand(i);
  HighlightBandLabel(-1, false);
  // No band highlighted and no field marked active after a reload.
  SetEditFocus(-1, 0, false);
}

void COutputDlg::LoadFilterSelectors(int code) {
  CFilter* f = m_logic.Band(code);
  if (!f) return;
  const bool high = code == OutputPageLogic::kHpfCode;
  Spin(high ? 1351 : 1352)->LoadPos(f->GetFreq());
  CComBoxBtn* family = Drop(high ? 1010 : 1011);
  // Family is clamped to 0..2 and slope to 0..8, the Off entry.
  family->SetCurSel(std::clamp(f->GetFamily(), 0, 2));
  Drop(high ? 1012 : 1013)->SetCurSel(std::clamp(f->GetSlope(), 0, 8));
  // The 6 dB/oct slope has no family.
  family->setVisible(f->GetSlope() != 0);
}

void COutputDlg::LoadCrossover() {
  // Refilling empties the list, so the HPF slope choice is saved and put back.
  const int hpfSel = Drop(1012)->GetCurSel();
  FillHpfSlopeList();
  Drop(1012)->SetCurSel(hpfSel);
  LoadFilterSelectors(OutputPageLogic::kHpfCode);
  LoadFilterSelectors(OutputPageLogic::kLpfCode);
  // Grey thumbs depend on the crossover just loaded.
  UpdateGeqThumbs();
  m_pGraph->Redraw(-1);
}

void COutputDlg::ShowChannel() {
  CKTV_OutData* out = m_logic.Current();
  if (!out) return;
  const PaintHold hold(this);
  LoadEqBands();
  LoadCrossover();
  m_bPolarity = out->GetPolarity();
  Bit(4001)->SetCheck(m_bPolarity != 0);
  Spin(4003)->LoadPos(out->GetGain());
  Slider(4004)->SetModeValue(out->GetGain());
  // All three delay spins take the same code.
  for (int k = 0; k < 3; ++k) Spin(4013 + k)->LoadPos(out->GetDelay());
  m_pGraph->ShowOutput(g_CurOutput);
  ShowSourceIndicator();
  // The read-only marker 5083 is never shown: the delay fields stay editable.
  for (int id : {4011, 4010, 4012}) Edit(id)->SetReadOnly(Control(5083)->isVisible() ? 1 : 0);
}

void COutputDlg::RefreshPage() {
  // Map buttons are hidden first; the link and lock buttons on the side panel and on the page then
  // mirror the globals.
  m_pMap->HideAllMapButtons();
  ShowChannel();
  if (CBitButton* link = m_pSide->Button(CDelayDlg::kStereoLink)) link->SetCheck(g_LinkActive != 0);
  if (CBitButton* lock = m_pSide->Button(CDelayDlg::kMapLock)) lock->SetCheck(g_MapLocked != 0);
  Bit(4701)->SetCheck(g_LinkActive != 0);
  Bit(4700)->SetCheck(g_MapLocked != 0);
}

void COutputDlg::RedrawLinkedCurves(int output) {
  if (output < 0 || output >= OutputPageLogic::kOutputs) return;
  // Every other output in the same link group triggers a full graph redraw.
  for (int i = 0; i < OutputPageLogic::kOutputs; ++i)
    if (i != output && g_LinkGroup[i] == g_LinkGroup[output]) m_pGraph->Redraw(-1);
}

void COutputDlg::LoadDelayFromModeRecord() {
  const int code = m_logic.LoadDelayFromModeRecord();
  // A negative code means nothing was loaded, and the spins stay as they are.
  if (code < 0) return;
  for (int k = 0; k < 3; ++k) Spin(4013 + k)->LoadPos(code);
}

// --- Language ---

void COutputDlg::SetLanguageBitmaps() {
  const bool zh = g_Chinese != 0;
  if (zh) {
    Bit(4001)->SetBitmaps(4360, 4361, 4362, 4363, 4364, 4365);
    XP(5687)->SetBitmaps(7004, 7003, 7003, 7004, 7003, 7003);
    XP(1976)->SetBitmaps(7002, 7001, 7001, 7000, 7005, 7005);
    XP(5686)->SetBitmaps(746, 745, 745, 744, 747, 747);
  } else {
    Bit(4001)->SetBitmaps(4350, 4351, 4352, 4353, 4354, 4355);
    XP(5687)->SetBitmaps(359, 360, 360, 359, 360, 360);
    XP(1976)->SetBitmaps(8822, 8823, 8823, 8820, 8821, 8821);
    XP(5686)->SetBitmaps(742, 743, 743, 740, 741, 741);
  }
}

void COutputDlg::ApplyLanguage() {
  const bool zh = g_Chinese != 0;
  // Each refill keeps the selected index across the language switch.
  for (int id : {1011, 1010}) {
    const int sel = Drop(id)->GetCurSel();
    FillFamilyList(Drop(id));
    Drop(id)->SetCurSel(sel);
  }
  for (int id : {1013, 1012}) {
    const int sel = Drop(id)->GetCurSel();
    FillSlopeList(Drop(id));
    Drop(id)->SetCurSel(sel);
  }
  speakermenu::Rebuild();
  SetLanguageBitmaps();
  if (zh) {
    Bit(4700)->SetBitmaps(4394, 4392, 4390, 4411, 4393, 4393);
    Bit(4701)->SetBitmaps(4399, 4397, 4395, 4413, 4398, 4398);
    Bit(4702)->SetBitmaps(4403, 4402, 4402);
    Bit(4703)->SetBitmaps(4930, 4931, 4932);
    Bit(4704)->SetBitmaps(4933, 4934, 4935);
  } else {
    Bit(4700)->SetBitmaps(600, 599, 597, 4412, 607, 607);
    Bit(4701)->SetBitmaps(604, 603, 601, 4414, 608, 608);
    Bit(4702)->SetBitmaps(4407, 4406, 4406);
    Bit(4703)->SetBitmaps(4940, 4941, 4942);
    Bit(4704)->SetBitmaps(4943, 4944, 4945);
  }
  // Button 5311 is checked only in Chinese.
  Bit(5311)->SetCheck(zh);
  for (int id : {4010, 4011, 4012, 4002}) Edit(id)->RefreshOffText();
  ShowSourceIndicator();
  // The side panel's unit states are applied again as they stand.
  m_pSide->SetUnitStates(m_pSide->UnitState(1), m_pSide->UnitState(2), m_pSide->UnitState(3));
  update();
}

void COutputDlg::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) ApplyLanguage();
  QWidget::changeEvent(e);
}

void COutputDlg::ShowSourceIndicator() { ShowSourceIndicatorFor(g_CurSource); }

void COutputDlg::ShowSourceIndicatorFor(int source) {
  // Sources 0..5 only; the face is 452 + source in English, 459 + source in Chinese, so source 3
  // in English gives 455.
  if (source < 0 || source > 5) return;
  const unsigned id = (g_Chinese ? 459u : 452u) + static_cast<unsigned>(source);
  Bit(5688)->SetDisabledBitmaps(id, id);
}

void COutputDlg::ShowAltPicture(int flag) {
  // Exactly one of the two pictures shows: 5085 for a nonzero flag, 5084 otherwise.
  Control(5085)->setVisible(flag != 0);
  Control(5084)->setVisible(flag == 0);
}

void COutputDlg::ShowLinkMarks(int flag) {
  for (int id : {5080, 5081, 5082}) Control(id)->setVisible(flag != 0);
}

// --- Display helpers ---

void COutputDlg::ShowBandBypass(int bypassed, int band) {
  if (band < 0 || band >= OutputPageLogic::kBands) return;
  // A bypassed band shows gain code 200 on its spin and slider; the model's gain is not touched
  // here.
  XP(5320 + band)->SetSelected(bypassed != 0);
  if (!bypassed) return;
  Spin(5040 + band)->LoadPos(200);
  Slider(5100 + band)->SetModeValue(200);
}

void COutputDlg::SetEqFieldModes(int mode) {
  for (int i = 0; i < OutputPageLogic::kBands; ++i) {
    // Frequency and Q can be typed only in mode 0.
    Edit(5200 + i)->EnableWindow(mode == 0);
    Edit(4500 + i)->EnableWindow(mode == 0);
  }
}

void COutputDlg::UpdateGeqThumbs() {
  CKTV_OutData* out = m_logic.Current();
  if (!out) return;
  // In graphic mode a band whose ISO centre lies outside HPF..LPF gets grey thumb 612 and its bit
  // in m_greyThumbs: with the HPF at 80 Hz, a band at 63 Hz turns grey.
  const int hpf = out->GetHPF()->GetFreqHz();
  const int lpf = out->GetLPF()->GetFreqHz();
  m_greyThumbs = 0;
  for (int i = 0; i < OutputPageLogic::kBands; ++i) {
    const int iso = g_IsoFreqs[i];
    if (m_nEqMode && (iso < hpf || iso > lpf)) {
      Slider(5100 + i)->SetBitmapThumb(612, 612, true);
      m_greyThumbs |= 1u << i;
    } else {
      Slider(5100 + i)->SetBitmapThumb(611, 613, true);
    }
  }
}

void COutputDlg::RefreshAllBypassButton() {
  CKTV_OutData* out = m_logic.Current();
  if (!out) return;
  m_bAllBypass = out->UpdateAllBypass();
  XP(1976)->SetSelected(m_bAllBypass != 0);
}

void COutputDlg::HighlightBandLabel(int band, bool on) {
  // Only one label is red at a time; the last one turns grey first, and band -1 or on = false
  // simply clears.
  if (m_pLabel) m_pLabel->SetTextColor(kLabelGrey);
  m_pLabel = nullptr;
  if (!on || band < 0 || band >= OutputPageLogic::kBands) return;
  m_pLabel = Label(5280 + band);
  m_pLabel->SetFontInfo(QString(), 14, kLabelRed, 1);
}

void COutputDlg::SelectBandLabel(int band) {
  HighlightBandLabel(band, true);
  m_pGraph->Redraw(band);
}

void COutputDlg::SetEditFocus(int band, int kind, bool on) {
  if (m_pActiveEdit) m_pActiveEdit->SetActiveLook(false);
  m_pActiveEdit = nullptr;
  if (!on || band < 0 || band >= OutputPageLogic::kBands) return;
  // Kind 0 is frequency, 1 Q, 2 gain; kind is clamped, so 5 picks the gain field.
  const int first[] = {5200, 4500, 5000};
  m_pActiveEdit = Edit(first[std::clamp(kind, 0, 2)] + band);
  m_pActiveEdit->SetActiveLook(true);
}

void COutputDlg::ClearBandSelection() {
  HighlightBandLabel(-1, false);
  SetEditFocus(-1, 0, false);
  m_pGraph->Redraw(-1);
}

// --- Equaliser ---

void COutputDlg::OnBandFreqChanged(int band) {
  // Bad bands and the crossover codes are turned away.
  if (!m_logic.Band(band) || band >= OutputPageLogic::kBands) return;
  m_logic.SetBandFreq(band, Spin(5240 + band)->GetPos());
  m_pGraph->Redraw(band);
  HighlightBandLabel(band, true);
  SetEditFocus(band, 0, true);
}

void COutputDlg::OnBandQChanged(int band) {
  if (!m_logic.Band(band) || band >= OutputPageLogic::kBands) return;
  m_logic.SetBandQ(band, Spin(4540 + band)->GetPos());
  m_pGraph->Redraw(band);
  HighlightBandLabel(band, true);
  SetEditFocus(band, 1, true);
}

void COutputDlg::OnBandGainChanged(int band) {
  CFilter* f = m_logic.Band(band);
  if (!f || band >= OutputPageLogic::kBands) return;
  const int gain = Spin(5040 + band)->GetPos();
  // When SetBandGain returns true, the band's bypass look and the all-bypass button are reloaded
  // from the model.
  Slider(5100 + band)->SetModeValue(gain);
  if (m_logic.SetBandGain(band, gain)) {
    ShowBandBypass(f->IsBypassed(), band);
    RefreshAllBypassButton();
  }
  m_pGraph->Redraw(band);
  HighlightBandLabel(band, true);
  SetEditFocus(band, 2, true);
}

void COutputDlg::OnBandBypassClicked(int band) {
  CFilter* f = m_logic.Band(band);
  if (!f || band >= OutputPageLogic::kBands) return;
  // The logic gets the button's current selection and returns the band's new bypass state.
  const int bypassed = m_logic.ToggleBandBypass(band, XP(5320 + band)->GetSelected());
  if (bypassed) {
    ShowBandBypass(1, band);
  } else {
    Spin(5040 + band)->LoadPos(f->GetGainCode());
    Slider(5100 + band)->SetModeValue(f->GetGainCode());
    XP(5320 + band)->SetSelected(false);
  }
  RefreshAllBypassButton();
  m_pGraph->Redraw(band);
  HighlightBandLabel(band, true);
  SetEditFocus(band, 2, true);
  if (m_pActiveEdit) m_pActiveEdit->setFocus(Qt::OtherFocusReason);
}

void COutputDlg::OnAllBypassClicked() {
  ClearBandSelection();
  // The selection the button reports at the click decides the direction; m_bAllBypass ends up the
  // opposite of it.
  const bool selected = XP(1976)->GetSelected();
  const auto outcome = m_logic.ToggleAllBypass(selected);
  if (outcome == OutputPageLogic::Outcome::Done) {
    const PaintHold hold(this);
    for (int i = 0; i < OutputPageLogic::kBands; ++i) {
      CFilter* f = m_logic.Band(i);
      // ShowBandBypass writes values only for bypassed bands, so on restore the model's gains are
      // loaded first.
      if (!selected) {
        ShowBandBypass(f->IsBypassed(), i);
      } else {
        Spin(5040 + i)->LoadPos(f->GetGainCode());
        Slider(5100 + i)->SetModeValue(f->GetGainCode());
        ShowBandBypass(f->IsBypassed(), i);
      }
    }
    m_bAllBypass = selected ? 0 : 1;
  }
  // Refused or declined: the button keeps what it showed.
  XP(1976)->SetSelected(outcome == OutputPageLogic::Outcome::Done ? m_bAllBypass != 0 : selected);
  m_pGraph->Redraw(-1);
}

void COutputDlg::OnEqModeClicked() {
  // A refused or declined switch leaves the page as it was.
  if (m_logic.SwitchEqMode(XP(5686)->GetSelected()) != OutputPageLogic::Outcome::Done) return;
  m_nEqMode = m_logic.Current()->GetEqMode() ? 1 : 0;
  XP(5686)->SetSelected(m_nEqMode != 0);
  SetEqFieldModes(m_nEqMode);
  UpdateGeqThumbs();
  LoadEqBands();
  m_pGraph->Redraw(-1);
}

void COutputDlg::OnResetEqClicked() {
  if (m_logic.ResetEq() != OutputPageLogic::Outcome::Done) return;
  LoadEqBands();
  m_pGraph->Redraw(-1);
}

int COutputDlg::OnSliderMoving(int sliderId, int pos) {
  (void)pos;
  // A band slider copies its value to the spin and takes the typed-gain path; the output slider
  // updates its spin only when SetOutputGain accepts.
  if (In(sliderId, 5100)) {
    const int band = sliderId - 5100;
    Spin(5040 + band)->LoadPos(Slider(sliderId)->GetModeValue());
    OnBandGainChanged(band);
  } else if (sliderId == 4004) {
    const int gain = Slider(4004)->GetModeValue();
    if (m_logic.SetOutputGain(gain)) Spin(4003)->LoadPos(gain);
  }
  // Any slider movement marks the output edited.
  m_logic.MarkEdited();
  return 1;
}

int COutputDlg::OnSliderReleased(int sliderId, int pos) {
  OnSliderMoving(sliderId, pos);
  if (In(sliderId, 5100) && m_pActiveEdit) m_pActiveEdit->setFocus(Qt::OtherFocusReason);
  else if (sliderId == 4004) Edit(4002)->setFocus(Qt::OtherFocusReason);
  return 1;
}

void COutputDlg::OnGraphBandMoved(int band, int channel) {
  (void)channel;
  CFilter* f = m_logic.Band(band);
  if (!f) return;
  // Band codes below kBands are equaliser bands; any other code is the HPF or the LPF.
  if (band < OutputPageLogic::kBands) {
    LoadBand(band);
    m_logic.OnGraphBandMoved(band);
    m_pGraph->Redraw(-1);
    RefreshAllBypassButton();
    HighlightBandLabel(band, true);
    SetEditFocus(band, 2, true);
    // The focus moves only once the drag is released, and the flag is cleared so this happens
    // once.
    if (m_pGraph->IsReleased()) {
      m_pGraph->ClearReleased();
      if (m_pActiveEdit) m_pActiveEdit->setFocus(Qt::OtherFocusReason);
    }
    return;
  }
  const bool high = band == OutputPageLogic::kHpfCode;
  HighlightBandLabel(-1, false);
  Spin(high ? 1351 : 1352)->LoadPos(f->GetFreq());
  m_logic.OnGraphBandMoved(band);
  UpdateGeqThumbs();
  m_pGraph->Redraw(band);
  SetEditFocus(-1, 0, false);
  // The crossover field gets the active look directly, since SetEditFocus covers band fields only.
  m_pActiveEdit = Edit(high ? 1004 : 1005);
  m_pActiveEdit->SetActiveLook(true);
  if (m_pGraph->IsReleased()) {
    m_pGraph->ClearReleased();
    m_pActiveEdit->setFocus(Qt::OtherFocusReason);
  }
}

void COutputDlg::OnGraphBandFocus(int band) {
  if (band >= 0 && band < OutputPageLogic::kBands) {
    HighlightBandLabel(band, true);
    SetEditFocus(band, 2, true);
    if (m_pActiveEdit) m_pActiveEdit->setFocus(Qt::OtherFocusReason);
  } else if (band == OutputPageLogic::kHpfCode || band == OutputPageLogic::kLpfCode) {
    HighlightBandLabel(-1, false);
    Edit(band == OutputPageLogic::kHpfCode ? 1004 : 1005)->setFocus(Qt::OtherFocusReason);
  }
}

// --- Crossover, gain, delay, polarity ---

void COutputDlg::OnSelectorChanged(int notifyId, int index) {
  (void)index;
  switch (notifyId) {
    // The high-pass side redraws curve 31 and the low-pass side 32.
    case 1014: m_logic.SetHpfFamily(Drop(1010)->GetCurSel()); m_pGraph->Redraw(31); break;
    case 1016: m_logic.SetLpfFamily(Drop(1011)->GetCurSel()); m_pGraph->Redraw(32); break;
    case 1015:
    case 1017: {
      const bool high = notifyId == 1015;
      const int slope = Drop(high ? 1012 : 1013)->GetCurSel();
      // The family selector is shown or hidden only when the logic accepts the slope; slope 0
      // hides it.
      if (high ? m_logic.SetHpfSlope(slope) : m_logic.SetLpfSlope(slope))
        Drop(high ? 1010 : 1011)->setVisible(slope != 0);
      m_pGraph->Redraw(high ? 31 : 32);
      break;
    }
    default: break;
  }
  HighlightBandLabel(-1, false);
}

void COutputDlg::OnHpfFreqChanged() {
  const int asked = Spin(1351)->GetPos();
  const int hz = m_logic.SetHpfFreq(asked);
  // The logic may return another frequency than asked; the spin is reloaded only then.
  if (hz != asked) Spin(1351)->LoadPos(hz);
  UpdateGeqThumbs();
  m_pGraph->Redraw(31);
  HighlightBandLabel(-1, false);
}

void COutputDlg::OnLpfFreqChanged() {
  const int asked = Spin(1352)->GetPos();
  const int hz = m_logic.SetLpfFreq(asked);
  if (hz != asked) Spin(1352)->LoadPos(hz);
  UpdateGeqThumbs();
  m_pGraph->Redraw(32);
  HighlightBandLabel(-1, false);
}

void COutputDlg::OnOutputGainChanged() {
  const int gain = Spin(4003)->GetPos();
  m_logic.SetOutputGain(gain);
  Slider(4004)->SetModeValue(gain);
}

void COutputDlg::OnDelayChanged(int spinId) {
  if (!In(spinId, 4013, 3)) return;
  const int code = Spin(spinId)->GetPos();
  for (int k = 0; k < 3; ++k)
    if (4013 + k != spinId) Spin(4013 + k)->LoadPos(code);
  m_logic.SetCurrentDelay(code);
}

void COutputDlg::OnDelaySpinStep(int spinId, int step) { m_logic.StepGroupDelay(spinId, step); }

void COutputDlg::OnPhaseClicked() {
  // The logic gets the button's current check and returns the polarity to show.
  m_bPolarity = m_logic.TogglePolarity(Bit(4001)->GetCheck());
  Bit(4001)->SetCheck(m_bPolarity != 0);
}

void COutputDlg::OnPageButtonClicked() {
  if (m_pOwner) m_pOwner->PostViewMessage(UM_SHOW_PAGE2, 0, 0);
}

void COutputDlg::OnDelayUnitChanged(intptr_t wParam, int unit) {
  // A unit outside 1..3 is ignored.
  if (m_pOwner && unit >= 1 && unit <= 3) m_pOwner->SetStripsDelayUnit(wParam, unit);
}

void COutputDlg::OnCopyOutput(int from, int to) {
  m_logic.CopyOutput(from, to);
  ShowChannel();
}

void COutputDlg::OnOverlayChanged(int output) {
  // The output already shown is not reloaded.
  if (output != g_CurOutput) ShowChannel();
}

// --- Keys ---

namespace {

// The output page's key ring: the 31 bands' frequency, Q and gain fields,
// then the crossover's two frequencies. The hidden gain and delay fields are
// never in it, so a typed digit never changes a value the installer cannot
// see. 5199 (parametric) and 4999 (graphic) stand before its first field.
const BandFieldRing& Ring() {
  static const BandFieldRing ring{5200, 4500, 5000, OutputPageLogic::kBands, {1004, 1005}};
  return ring;
}

constexpr int kKeyPrevious = 37;
constexpr int kKeyNext = 39;

}  // namespace

FieldKeyRing& COutputDlg::KeyRingNow() {
  const bool graphic = XP(5686)->GetSelected();
  // The order is built on first use and rebuilt whenever the EQ mode button flips.
  if (m_keyRing.Ring().Order().empty() || graphic != m_keyRingGraphic) {
    m_keyRing.SetOrder(Ring().Order(graphic));
    m_keyRingGraphic = graphic;
  }
  return m_keyRing;
}

void COutputDlg::SetUpKeyRing() {
  m_keyRing.SetBeforeMove([this](int, int from, bool forward) {
    // Stepping forward from 1005 or back from 1004 leaves the crossover pair, so the band
    // selection is cleared before the move.
    if ((from == 1005 && forward) || (from == 1004 && !forward)) ClearBandSelection();
  });
  m_keyRing.SetAfterMove([this](int id, int, bool) {
    const int band = Ring().BandOf(id);
    // A band field selects its band; a crossover field redraws its curve; either way the pointer
    // is moved off the graph.
    if (band >= 0 && band < OutputPageLogic::kBands) SelectBandLabel(band);
    else if (band >= OutputPageLogic::kHpfCode) m_pGraph->Redraw(band);
    MovePointerOffGraph();
  });
}

bool COutputDlg::PreTranslateKey(CNumEdit* field, int key) {
  const int id = GetDlgCtrlID(field);
  // Each move is made before the key's handling returns, so the next key of
  // a burst already finds the focus where this one put it; the field being
  // left commits its value as it loses the focus.
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // In graphic mode Enter steps along the ring; in parametric mode it goes down the band's
      // column.
      if (XP(5686)->GetSelected()) KeyRingNow().Step(KeyRing::Way::kOn, id, field);
      else OnEnterKey(id, field);
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Backtab steps forward as well.
      KeyRingNow().Step(KeyRing::Way::kOn, id, field);
      return true;
    case Qt::Key_Escape:
      // Escape takes the focus to the page, which commits the field.
      setFocus(Qt::OtherFocusReason);
      return true;
    // Any other key returns false and goes on to the field.
    default: return false;
  }
}

bool COutputDlg::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress)
    if (auto* field = qobject_cast<CNumEdit*>(watched))
      return PreTranslateKey(field, static_cast<QKeyEvent*>(e)->key());
  return QWidget::eventFilter(watched, e);
}

bool COutputDlg::focusNextPrevChild(bool) {
  // Qt's own focus chain never moves the focus on the page: Tab anywhere
  // but in a field goes to the ring's first field.
  ResetEditFocus();
  return true;
}

void COutputDlg::ResetEditFocus() {
  // A field that already has the focus keeps it.
  if (qobject_cast<CNumEdit*>(QApplication::focusWidget())) return;
  SetEditFocus(-1, 0, false);
  KeyRingNow().Enter(KeyRing::Way::kOn);
}

void COutputDlg::MovePointerOffGraph() {
  const QRect graph(m_pGraph->mapToGlobal(QPoint(0, 0)), m_pGraph->size());
  // A pointer inside the graph is moved to just below its lower-left corner, outside its
  // rectangle.
  if (graph.contains(QCursor::pos())) QCursor::setPos(m_pGraph->mapToGlobal(QPoint(0, m_pGraph->height())));
}

void COutputDlg::OnNavigateKey(int id, int key) {
  // 37 steps back and 39 on; other keys are ignored.
  if (key != kKeyPrevious && key != kKeyNext) return;
  const KeyRing::Way way = key == kKeyNext ? KeyRing::Way::kOn : KeyRing::Way::kBack;
  const BandFieldRing& ring = Ring();
  // The ids one before the first frequency or gain field enter the ring; any other id steps from
  // itself.
  if (id == ring.freqFirst - 1 || id == ring.gainFirst - 1) KeyRingNow().Enter(way);
  else KeyRingNow().Step(way, id, nullptr);
}

void COutputDlg::OnEnterKey(int id, const QWidget* field) {
  FieldKeyRing& ring = KeyRingNow();
  // Down the band's column; from the last band's gain and the crossover on
  // along the ring.
  if (const int below = Ring().Down(ring.From(id, field))) ring.Jump(below, id, field);
  else ring.Step(KeyRing::Way::kOn, id, field);
}

// --- Painting ---

void COutputDlg::paintEvent(QPaintEvent* e) { OnPaint(e->region()); }

// The background bitmap depends on the language.
void COutputDlg::OnPaint(const QRegion& region) { pagebuild::PaintBackgroundWithWells(this, g_Chinese ? 287 : 286, region); }
