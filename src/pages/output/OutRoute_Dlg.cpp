/*
 * Builds one output strip from its control table and turns each control's event into a message
 * posted to the view with the strip's index, while the view pushes values back through the
 * setters. Gain has three linked controls: the slider, the field and a spin that holds the code
 * the field shows; delay has a field and a spin. The link button and link menu report to a
 * separate link owner, and the speaker-type button runs the shared speaker menu. The on, phase,
 * mix and link flags are kept here and choose the faces the buttons show. With no view attached
 * the toggles do nothing and nothing is posted.
 */
#include "pages/output/OutRoute_Dlg.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QMenu>

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/ColorMenu.h"
#include "link/WindowMessages.h"
#include "model/KTV_OutData.h"
#include "model/LinkTables.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "pages/output/PageBuild.h"
#include "pages/output/SpeakerTypeMenu.h"
#include "pages/output/core/OutputPageOwner.h"
#include "pages/output/core/SpeakerMenuStates.h"
#include "pages/output/core/StripLinkOwner.h"
#include "res/AppSetup.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

namespace {

// Template 110 converts with these base units; the view fixes the strip at
// 91 x 210 pixels.
constexpr dlgunits::BaseUnits kStripUnits{4, 10};

// Hidden mix-input switches: ids, and their faces off (A), off hover (X),
// on (B), on hover (H).
struct MixFaces {
  int id;
  unsigned a, x, b, h;
};
constexpr MixFaces kMix[16] = {
    {2819, 1060, 1059, 1061, 1117}, {2820, 1063, 1062, 1064, 1118}, {2821, 1066, 1065, 1067, 1119},
    {2822, 1069, 1068, 1070, 1120}, {2823, 1072, 1071, 1073, 1121}, {2824, 1075, 1074, 1076, 1122},
    {2831, 1088, 1077, 1078, 1123}, {2832, 1080, 1079, 1081, 1124}, {2833, 1047, 1048, 1049, 1109},
    {2834, 1051, 1050, 1052, 1110}, {2835, 1054, 1053, 1055, 1111}, {2836, 1057, 1056, 1058, 1112},
    {2837, 1090, 1089, 1091, 1115}, {2838, 1093, 1092, 1094, 1116}, {2839, 1083, 1082, 1084, 1113},
    {2840, 1086, 1085, 1087, 1114},
};

}  // namespace

COutRoute_Dlg::COutRoute_Dlg(int index, QWidget* parent)
    : QWidget(parent), m_nIndex(index >= 0 && index < 12 ? index : 0), m_nLinkMask(1 << m_nIndex) {
  SetDlgCtrlID(this, kTemplateId);
  setFocusPolicy(Qt::ClickFocus);
  resize(91, 210);
  // The default runs the menu modally with QMenu::exec; tests put their own function here.
  menuExec = [](QMenu* menu, const QPoint& at) { return menu->exec(at); };
  OnInitDialog();
}

void COutRoute_Dlg::OnInitDialog() {
  for (const CtrlRow& row : outputtable::Strip()) {
    QWidget* w = nullptr;
    switch (row.kind) {
      // An edit row with id 2827 is the gain field and any other edit row the delay field; spin
      // rows split the same way on 2829.
      case CtrlKind::NumEdit: w = (row.id == 2827 ? m_editGain : m_editDelay) = new CNumEdit(this); break;
      case CtrlKind::NumSpin: w = (row.id == 2829 ? m_spinGain : m_spinDelay) = new CNumSpin(this); break;
      case CtrlKind::Slider: w = m_sliderGain = new CBitmapSlider(this); break;
      default: {
        auto* b = new CBitButton(this);
        // Each listed id lands on its member; any other button row becomes the link button.
        if (row.id == 2636) m_btnSelect = b;
        else if (row.id == 2847) m_btnSpeakerType = b;
        else if (row.id == 2825) m_btnPhase = b;
        else if (row.id == 1001) m_btnOn = b;
        else m_btnLink = b;
        w = b;
      }
    }
    pagebuild::Place(w, row, kStripUnits);
  }
  // Sixteen mix switches in two x columns, 81 for k below 8 and 83 above, with y = 110 + 12 * (k %
  // 4): k = 5 sits at 81, 122. They start hidden, disabled and showing their off faces.
  for (int k = 0; k < 16; ++k) {
    auto* b = m_btnMix[k] = new CBitButton(this);
    SetDlgCtrlID(b, kMix[k].id);
    b->setGeometry(dlgunits::ToPixels(k < 8 ? 81 : 83, 110 + 12 * (k % 4), 11, 9, kStripUnits));
    b->hide();
    b->setEnabled(false);
    connect(b, &QAbstractButton::clicked, this, [this, k] { OnMixClicked(k); });
    SetMixInput(k, 0);
  }
  m_btnLink->setEnabled(false);

  // Gain.
  m_spinGain->SetBuddy(m_editGain);
  // The spin holds gain codes 0..600; the field shows them in steps of 0.1 with an offset of 60,
  // which gives the seven-character text noted below.
  m_spinGain->SetRange32(0, 600);
  m_editGain->SetStep(0.1);
  m_editGain->SetOffset(60);
  m_editGain->setFont(g_FontArial12);
  m_editGain->SetValueType(23);
  // A field shows no more than its length: "-60.0dB" is seven.
  m_editGain->setMaxLength(7);
  // Field and slider are linked both ways, here and by SetBuddyEdit further down.
  m_editGain->SetLinkedSlider(m_sliderGain);
  m_sliderGain->SetRange(0, 600);
  // The thumb centred on the channel's groove, clear of both its edges.
  m_sliderGain->SetMargin(pagebuild::ThumbCentredAcross(281, 358, true), 6, 1, 5);
  m_sliderGain->SetBuddyEdit(m_editGain);
  // The same bitmap serves as the channel and its active face, and the slider takes its size.
  SetGainSliderBitmaps(281, 281);
  SetGainSliderThumb(358, 280);
  // Delay.
  m_spinDelay->SetBuddy(m_editDelay);
  m_spinDelay->SetRange32(0, 1920);
  // "20.000" ms, the longest delay, is six.
  m_editDelay->setMaxLength(6);
  m_editDelay->SetValueType(0);
  m_editDelay->setFont(g_FontArial12);
  // The delay starts at code 0 until the view sets it.
  m_spinDelay->LoadPos(0);
  // Buttons.
  ShowOnBitmaps();
  ShowPhaseBitmaps();
  ShowLinkBitmaps();
  m_menuLink = new CColorMenu(this);
  // Four consecutive items: command ids kMenuNewGroup to kMenuNewGroup + 3, texts from four
  // consecutive string ids.
  for (int k = 0; k < 4; ++k)
    m_menuLink->AppendMenu(MF_STRING, kMenuNewGroup + k, language::Text(strid::kLinkMenuNewGroup + k));
  m_btnSpeakerType->SetBitmaps(594, 595, 596, 596, 596, 596);
  m_btnSpeakerType->SetDisabledBitmaps(641, 641);
  m_btnSpeakerType->SetTextColors(RGB(220, 220, 220), RGB(255, 102, 0), RGB(255, 102, 0), RGB(220, 220, 220),
                                  RGB(220, 220, 220), RGB(220, 220, 220));
  // Under the L/R Link the name is greyed on a light face: a dimmer grey
  // than the live name, dark enough to read (about 4:1).
  m_btnSpeakerType->SetDisabledTextColor(RGB(64, 68, 78));
  m_btnSpeakerType->SetFonts(&g_FontArial14, &g_FontArial14, &g_FontArial14, &g_FontArial14, &g_FontArial14,
                             &g_FontArial14);
  // Select faces step by 3 per strip, the same scheme the delay page's strips use.
  SetSelectBitmaps(818 + 3 * m_nIndex, 817 + 3 * m_nIndex, 819 + 3 * m_nIndex);

  // Both slider signals go through OnSliderMoving; release also moves the focus to the gain field.
  connect(m_sliderGain, &CBitmapSlider::moving, this, [this](int id, int pos) { OnSliderMoving(id, pos); });
  connect(m_sliderGain, &CBitmapSlider::released, this, [this](int id, int pos) { OnSliderReleased(id, pos); });
  connect(m_editGain, &CNumEdit::command, this, [this](int) { OnGainChanged(); });
  connect(m_spinGain, &CNumSpin::command, this, [this](int) { OnGainChanged(); });
  connect(m_editDelay, &CNumEdit::command, this, [this](int) { OnDelayFieldChanged(); });
  connect(m_spinDelay, &CNumSpin::command, this, [this](int) { OnDelaySpinChanged(); });
  connect(m_btnOn, &QAbstractButton::clicked, this, [this] { OnOnClicked(); });
  connect(m_btnPhase, &QAbstractButton::clicked, this, [this] { OnPhaseClicked(); });
  connect(m_btnSelect, &QAbstractButton::clicked, this, [this] { OnSelectClicked(); });
  connect(m_btnSpeakerType, &QAbstractButton::clicked, this, [this] { OnSpeakerTypeButton(); });
  // The button's own click does nothing: its events come as link clicks.
  connect(m_btnLink, &CBitButton::linkClick, this, [this](int code) { OnLinkButton(code); });
  // The strip sees the fields' key presses before the fields do.
  m_editGain->installEventFilter(this);
  m_editDelay->installEventFilter(this);
}

CBitButton* COutRoute_Dlg::Button(int id) const {
  for (CBitButton* b : {m_btnSelect, m_btnSpeakerType, m_btnPhase, m_btnOn, m_btnLink})
    if (GetDlgCtrlID(b) == id) return b;
  for (CBitButton* b : m_btnMix)
    if (GetDlgCtrlID(b) == id) return b;
  return nullptr;
}

void COutRoute_Dlg::Post(unsigned message, int value) {
  // The view receives the message, this strip's index and the value; with no view the action goes
  // nowhere.
  if (m_pParent) m_pParent->PostViewMessage(message, m_nIndex, value);
}

// --- Setters ---

void COutRoute_Dlg::SetBackBitmap(unsigned id) {
  m_backId = id;
  update();
}

void COutRoute_Dlg::SetSelectBitmaps(unsigned normal, unsigned hover, unsigned down) {
  // The down face also fills the last four of the six face slots.
  m_btnSelect->SetBitmaps(normal, hover, down, down, down, down);
}

void COutRoute_Dlg::SetSelected(bool on) { m_btnSelect->SetCheck(on); }
bool COutRoute_Dlg::IsSelected() const { return m_btnSelect->GetCheck(); }

void COutRoute_Dlg::SetPhaseBitmapSet(int set) {
  // Any nonzero set counts as 1.
  m_nPhaseSet = set ? 1 : 0;
  ShowPhaseBitmaps();
}

void COutRoute_Dlg::ShowPhaseBitmaps() {
  // Set 1 uses base 4380 and set 0 base 4370; inverted shows b + 3, b + 4, b and normal shows b, b
  // + 1, b + 3.
  const unsigned b = m_nPhaseSet ? 4380 : 4370;
  if (m_bPhase) m_btnPhase->SetBitmaps(b + 3, b + 4, b);
  else m_btnPhase->SetBitmaps(b, b + 1, b + 3);
}

void COutRoute_Dlg::ShowLinkGroup(bool checked, int number) {
  m_bLinkChecked = checked;
  // A number outside 1..12 is kept as 0, which falls back to the plain face.
  m_nLinkNumber = number >= 1 && number <= 12 ? number : 0;
  ShowLinkBitmaps();
}

bool COutRoute_Dlg::IsLinkChecked() const { return m_bLinkChecked; }

void COutRoute_Dlg::ShowLinkBitmaps() {
  const unsigned plain = g_Chinese ? 1018 : 1019;
  unsigned face = plain;
  if (m_bLinkChecked && m_nLinkNumber) {
    const int g = m_nLinkNumber;
    // Groups 1..8 take consecutive faces from one base and 9..12 from another: English group 10
    // gives 1105 + 1 = 1106, Chinese group 3 gives 1022.
    if (g_Chinese) face = g <= 8 ? 1020 + (g - 1) : 1101 + (g - 9);
    else face = g <= 8 ? 1028 + (g - 1) : 1105 + (g - 9);
  }
  // One face fills all six slots, so hover and check never change the look; only the group number
  // does.
  m_btnLink->SetBitmaps(face, face, face, face, face, face);
  m_btnLink->SetCheck(m_bLinkChecked);
}

void COutRoute_Dlg::OnLinkButton(int event) {
  // Any other event is dropped; 513 records click kind 1 and 515 kind 2, while 516 is passed on
  // without changing it.
  if (event != 513 && event != 515 && event != 516) return;
  if (event != 516) m_nLinkClick = event == 515 ? 2 : 1;
  // The owner is told the checked state as it stands before it acts.
  if (m_pLinkOwner) m_pLinkOwner->OnStripLinkEvent(m_nIndex, event, m_bLinkChecked);
}

void COutRoute_Dlg::OnLinkMenuCommand(int id) {
  if (!m_pLinkOwner) return;
  switch (id) {
    // New group and leave and dissolve carry this strip's link mask; join carries only the link
    // parameter.
    case kMenuNewGroup: m_pLinkOwner->OnStripNewLinkGroup(m_nIndex, m_nLinkParam, m_nLinkMask); break;
    case kMenuJoinGroup: m_pLinkOwner->OnStripJoinLinkGroup(m_nIndex, m_nLinkParam); break;
    case kMenuLeaveGroup: m_pLinkOwner->OnStripLeaveLinkGroup(m_nIndex, m_nLinkMask); break;
    case kMenuDissolveGroup: m_pLinkOwner->OnStripDissolveLinkGroup(m_nIndex, m_nLinkMask); break;
    default: break;
  }
}

void COutRoute_Dlg::ShowOnBitmaps() {
  // On shows 526, 527, 528; off shows 528, 530, 526.
  if (m_bOn) m_btnOn->SetBitmaps(526, 527, 528);
  else m_btnOn->SetBitmaps(528, 530, 526);
}

void COutRoute_Dlg::UpdateSpeakerTypeLabel() {
  // The type is read from the shared table at kMapOffset plus this index; a type above kMaxType
  // leaves the label as it was.
  const int type = SpeakerTypeTable[speaker::kMapOffset + m_nIndex];
  if (type <= speaker::kMaxType) m_btnSpeakerType->SetTextId(strid::kOutSpeakerTypeName + type);
}

void COutRoute_Dlg::SetGainSliderBitmaps(unsigned channel, unsigned active) {
  m_sliderGain->SetBitmapChannel(channel, active, false, 0xff000000);
  // The slider takes its channel's size.
  m_sliderGain->resize(faces::BitmapSize(channel));
}

void COutRoute_Dlg::SetGainSliderThumb(unsigned thumb, unsigned active) {
  m_sliderGain->SetBitmapThumb(thumb, active, true, 0xff000000);
}

void COutRoute_Dlg::SetGain(int code) {
  // A code outside 0..600 is ignored and nothing changes.
  if (code < 0 || code > 600) return;
  m_nGain = code;
  m_sliderGain->SetModeValue(code);
  m_spinGain->LoadPos(code);
}

void COutRoute_Dlg::SetDelay(int code) {
  // A code outside 0..1920 is ignored.
  if (code < 0 || code > 1920) return;
  m_spinDelay->LoadPos(code);
  m_nDelay = code;
}

void COutRoute_Dlg::SetOutputOn(int on) {
  // Any nonzero value counts as on.
  m_bOn = on ? 1 : 0;
  ShowOnBitmaps();
}

void COutRoute_Dlg::SetPhase(int inverted) {
  m_bPhase = inverted ? 1 : 0;
  ShowPhaseBitmaps();
}

void COutRoute_Dlg::SetDelayUnit(int unit) {
  // Units 1..3 map to value types 0..2; the code is read before the switch and reloaded, so the
  // same delay is shown in the new unit.
  if (unit < 1 || unit > 3) return;
  const int code = m_editDelay->GetPos();
  m_editDelay->SetValueType(unit - 1);
  m_editDelay->LoadPos(code);
}

void COutRoute_Dlg::SetMixInput(int k, int on) {
  if (k < 0 || k >= 16) return;
  m_bMix[k] = on ? 1 : 0;
  const MixFaces& f = kMix[k];
  // On uses faces b and h for normal and hover, off uses a and x, with the opposite faces in the
  // remaining slots.
  if (on) m_btnMix[k]->SetBitmaps(f.b, f.h, f.a, f.a, f.b, f.b);
  else m_btnMix[k]->SetBitmaps(f.a, f.x, f.b, f.b, f.x, f.a);
}

// --- Handlers ---

int COutRoute_Dlg::OnSliderMoving(int id, int) {
  // Only slider 2826 changes the gain, but any slider id marks this output as edited in
  // LinkTables.
  if (id == 2826) {
    m_nGain = m_sliderGain->GetModeValue();
    m_spinGain->LoadPos(m_nGain);
    // The spin is reloaded so the field matches, then the view is told the new code.
    Post(UM_STRIP_GAIN, m_nGain);
  }
  LinkTables.OutputEdited[m_nIndex] = 1;
  return 1;
}

int COutRoute_Dlg::OnSliderReleased(int id, int pos) {
  OnSliderMoving(id, pos);
  // After a release the gain field takes the focus, so the next keys edit it.
  if (id == 2826) m_editGain->setFocus(Qt::OtherFocusReason);
  return 1;
}

void COutRoute_Dlg::OnGainChanged() {
  // The spin is the source of the value whether the field was typed in or the spin stepped.
  m_nGain = m_spinGain->GetPos();
  m_sliderGain->SetModeValue(m_nGain);
  Post(UM_STRIP_GAIN, m_nGain);
  LinkTables.OutputEdited[m_nIndex] = 1;
}

void COutRoute_Dlg::OnDelayFieldChanged() {
  const int code = m_editDelay->GetPos();
  // The typed code goes through SetDelay to the spin and is then posted.
  SetDelay(code);
  Post(UM_STRIP_DELAY, code);
}

// The spin already shows its own step, so only the view needs telling.
void COutRoute_Dlg::OnDelaySpinChanged() { Post(UM_STRIP_DELAY, m_spinDelay->GetPos()); }

void COutRoute_Dlg::OnOnClicked() {
  // Without a view the strip would show a state no one keeps.
  if (!m_pParent) return;
  // Toggle first, then post the new state.
  SetOutputOn(!m_bOn);
  Post(UM_STRIP_ON, m_bOn);
}

void COutRoute_Dlg::OnPhaseClicked() {
  if (!m_pParent) return;
  SetPhase(!m_bPhase);
  Post(UM_STRIP_PHASE, m_bPhase);
}

void COutRoute_Dlg::OnMixClicked(int k) {
  // A switch outside 0..15 does nothing.
  if (!m_pParent || k < 0 || k >= 16) return;
  SetMixInput(k, !m_bMix[k]);
  Post(UM_STRIP_MIX_INPUT0 + k, m_bMix[k]);
}

// Select carries no value; the view decides what selecting means.
void COutRoute_Dlg::OnSelectClicked() { Post(UM_STRIP_SELECT, 0); }

void COutRoute_Dlg::OnSpeakerTypeButton() {
  // States are worked out for this output; only items marked touched are updated, the rest keep
  // what they had.
  const auto items = SpeakerMenuStates(m_nIndex);
  for (int c = 0; c < static_cast<int>(items.size()); ++c) {
    QAction* a = speakermenu::Action(c);
    if (!a || !items[c].touched) continue;
    a->setChecked(items[c].checked);
    a->setEnabled(items[c].enabled);
  }
  // The menu opens 2 pixels below the button's lower-left corner, in screen coordinates.
  const QPoint at = m_btnSpeakerType->mapToGlobal(QPoint(0, m_btnSpeakerType->height() + 2));
  // With no runner, or when nothing is chosen, no type is posted.
  if (QAction* chosen = menuExec ? menuExec(speakermenu::Menu(), at) : nullptr) {
    const int command = chosen->data().toInt();
    // Command ids map to type codes by subtracting kFirstCommand.
    OnSpeakerTypeChosen(command - speakermenu::kFirstCommand);
  }
}

void COutRoute_Dlg::OnSpeakerTypeChosen(int code) {
  // Codes outside 0..kMaxType are ignored.
  if (code < 0 || code > speaker::kMaxType) return;
  // The type the output already holds changes nothing.
  if (code == SpeakerTypeTable[speaker::kMapOffset + m_nIndex]) return;
  Post(UM_STRIP_SPEAKER_TYPE, code);
}

// --- Events ---

bool COutRoute_Dlg::eventFilter(QObject* watched, QEvent* e) {
  // Only key presses in the gain and delay fields are looked at here.
  if (e->type() == QEvent::KeyPress && (watched == m_editGain || watched == m_editDelay)) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    // The field commits as it loses the focus; the key goes on.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab)
      setFocus(Qt::OtherFocusReason);
  }
  return QWidget::eventFilter(watched, e);
}

void COutRoute_Dlg::mousePressEvent(QMouseEvent* e) {
  // A click on the strip's background takes the focus off its fields, so they commit.
  setFocus(Qt::MouseFocusReason);
  QWidget::mousePressEvent(e);
}

void COutRoute_Dlg::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) {
    // The type label and link faces depend on the language, so both are rebuilt.
    UpdateSpeakerTypeLabel();
    ShowLinkBitmaps();
  }
  QWidget::changeEvent(e);
}

void COutRoute_Dlg::paintEvent(QPaintEvent* e) { OnPaint(e->region()); }

// Background bitmap m_backId with its wells, only over the damaged region.
void COutRoute_Dlg::OnPaint(const QRegion& region) { pagebuild::PaintBackgroundWithWells(this, m_backId, region); }
