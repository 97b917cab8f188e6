/*
 * Builds the level-and-delay page from a control table into a map of widgets keyed by id, then
 * configures and wires them so that each connected control action becomes a call on m_logic. What
 * the logic decides comes back through the Show... methods, which only write controls. Each level
 * field is tied to a hidden spin that holds its code and to a slider. A key ring walks the shown,
 * enabled fields on Enter, Tab and Backtab. The page stays registered in g_pLevelDelayDlg for its
 * whole life, so PostLevelDelaySourceChanged can queue source changes to it.
 */
#include "pages/output/Level_Delay_Dlg.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <string>

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/fields/SpinBtn.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/BtnPng.h"
#include "controls/widgets/SLamp.h"
#include "model/ProcessState.h"
#include "pages/output/PageBuild.h"
#include "pages/output/core/LevelDelayTable.h"
#include "res/AppSetup.h"
#include "res/core/StringTable.h"

using namespace leveldelay;

namespace {
// Template 522 (855 x 382 units) in the form's font; the page itself takes
// its background's 1248 x 652 pixels.
constexpr dlgunits::BaseUnits kLevelsPageUnits{6, 14};
// The page is fixed at its background's pixel size, not at the template's converted size.
constexpr int kPageWidth = 1248, kPageHeight = 652;
constexpr int kMasterSpin = 2569, kMasterSlider = 2570, kMasterOn = 2755, kLinkMark = 2771;
constexpr int kInputSpin = 3010, kInputSlider = 3020, kSourceButton = 4460;
constexpr int kGainSpin = 3040, kGainSlider = 3050, kOnButton = 3060, kPhaseButton = 3070;
constexpr int kUnassigned = 2791, kTypeLabel = 2696, kLamp = 4800;
constexpr int kPositionSpin = 6020, kUnitButton = 2683;
constexpr unsigned kThumbActive = 282;
// The greyed thumb of an input column without an input behind it.
constexpr unsigned kThumbUnused = 386;
constexpr unsigned kKeyColour = 0xFF000000;
// Left edges, in dialog units, of the output-column captions drawn by OnPaint.
constexpr int kButtonX[kOutputColumns] = {321, 384, 447, 510, 572, 635, 697, 760};
}  // namespace

CLevel_Delay_Dlg::CLevel_Delay_Dlg(QWidget* parent) : QWidget(parent) {
  // The walk passes over the fields the map does not show and the greyed
  // ones (columns 5 and 6 show but take no input); each field it reaches
  // selects its column as a click would.
  m_keyRing.SetReachable([this](int id) { return m_logic.IsFieldShown(id) && Control(id)->isEnabled(); });
  m_keyRing.SetAfterMove([this](int id, int, bool) { m_logic.OnFieldFocused(id); });
  SetDlgCtrlID(this, kTemplateId);
  setFocusPolicy(Qt::ClickFocus);
  setFixedSize(kPageWidth, kPageHeight);
  setFont(g_DialogFont16);
  // Each table row becomes one control stored under its id. The row kind picks the class, and
  // Static rows split three ways below.
  for (const CtrlRow& row : outputtable::LevelDelayPage()) {
    QWidget* w = nullptr;
    switch (row.kind) {
      case CtrlKind::NumEdit: w = new CNumEdit(this); break;
      case CtrlKind::NumSpin: w = new CNumSpin(this); break;
      case CtrlKind::Slider: w = new CBitmapSlider(this); break;
      case CtrlKind::Static:
        // Pictures with faces are the PNG icons and link buttons; the
        // lamps are the level lamps; the rest is the link mark.
        if (row.faces[0] != 0) {
          auto* b = new CBtnPng(this);
          b->LoadImages(row.faces[0], row.faces[1], row.faces[2]);
          b->LoadCheckedImages(row.faces[3], row.faces[4], row.faces[5]);
          w = b;
        } else if (row.id >= kLamp && row.id < kLamp + kOutputColumns) {
          w = new CSLamp(this);
        } else {
          w = new QWidget(this);
        }
        break;
      default: w = new CBitButton(this); break;
    }
    pagebuild::Place(w, row, kLevelsPageUnits);
    // A duplicate id would replace the earlier map entry, while both widgets stay on the page.
    m_controls[row.id] = w;
  }
  // Setup and wiring look controls up by id, so they must run after the whole table is built.
  SetupControls();
  Connect();
  // The page is published only once its controls exist, so source changes posted from now on reach
  // a fully built page.
  g_pLevelDelayDlg = this;
  ClearLamps();
}

CLevel_Delay_Dlg::~CLevel_Delay_Dlg() {
  // Clears the global only if it still names this page, leaving any newer page registered.
  if (g_pLevelDelayDlg == this) g_pLevelDelayDlg = nullptr;
}

void PostLevelDelaySourceChanged(int flag, int source) {
  // With no page registered the change is dropped. Otherwise it runs later from the event loop,
  // after this call has returned.
  CLevel_Delay_Dlg* page = g_pLevelDelayDlg;
  if (!page) return;
  // The page is the call's context: Qt drops the call if the page goes first.
  QMetaObject::invokeMethod(
      page, [page, flag, source] { page->OnSourceChanged(flag, source); }, Qt::QueuedConnection);
}

// Gives null for an id the table did not create; the typed lookups below also give null when the
// control has another class.
QWidget* CLevel_Delay_Dlg::Control(int id) const {
  const auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}
CNumEdit* CLevel_Delay_Dlg::Field(int id) const { return qobject_cast<CNumEdit*>(Control(id)); }
CBitButton* CLevel_Delay_Dlg::Button(int id) const { return qobject_cast<CBitButton*>(Control(id)); }
CBtnPng* CLevel_Delay_Dlg::PngButton(int id) const { return qobject_cast<CBtnPng*>(Control(id)); }
CBitmapSlider* CLevel_Delay_Dlg::Slider(int id) const { return qobject_cast<CBitmapSlider*>(Control(id)); }

void CLevel_Delay_Dlg::SetupControls() {
  // A level field: its hidden spin, range, display and slider.
  auto level = [this](int field, int spinId, int sliderId, int max, double step, int type, unsigned channel,
                      unsigned thumb, const int (&margins)[4]) {
    // Each level is a field that shows the value, a hidden spin that holds it as a code in 0..max,
    // and a slider on the same range. For example, the master uses step 1.0 and type 25, while the
    // inputs and outputs use step 0.1 and type 23.
    CNumEdit* edit = Field(field);
    auto* spin = static_cast<CNumSpin*>(Control(spinId));
    CBitmapSlider* slider = Slider(sliderId);
    spin->SetBuddy(edit);
    edit->SetStep(step);
    edit->SetOffset(60.0);
    edit->SetValueType(type);
    spin->SetRange32(0, max);
    edit->setFont(g_FontArial12);
    edit->setAlignment(Qt::AlignCenter);
    // The value with its unit fills the narrow template field.
    edit->setFrame(false);
    edit->SetLinkedSlider(slider);
    slider->SetBitmapChannel(channel, channel, false, kKeyColour);
    slider->resize(faces::BitmapSize(channel));
    slider->SetBitmapThumb(thumb, kThumbActive, true, kKeyColour);
    slider->SetRange(0, max, false);
    slider->SetMargin(margins[0], margins[1], margins[2], margins[3]);
    slider->SetBuddyEdit(edit);
    slider->EnableHoverNotify(true);
    // The page filters the field's keys to drive the key ring.
    edit->installEventFilter(this);
  };
  // The link mark stays hidden until ShowLinkIndicator shows it.
  Control(kLinkMark)->hide();
  level(kMasterField, kMasterSpin, kMasterSlider, kMaxMaster, 1.0, 25, 357, 358, {33, 10, 1, 7});
  Button(kMasterOn)->EnableHoverNotify(true);
  // Music inputs get working faders and clickable source buttons.
  for (int k = 0; k < kMusicInputs; ++k) {
    level(kInputField + k, kInputSpin + k, kInputSlider + k, kMaxLevel, 0.1, 23, 388, 387,
          {38, 2, 1, 2});
    Button(kSourceButton + k)->EnableHoverNotify(true);
  }
  // Columns 5 and 6 have no input: their controls only show by AUX mode,
  // greyed as a whole, the fader with its greyed thumb and the source with
  // its greyed name (SetSourceButtonFaces).
  for (int k = kMusicInputs; k < kInputColumns; ++k) {
    level(kInputField + k, kInputSpin + k, kInputSlider + k, kMaxLevel, 0.1, 23, 388, 387,
          {38, 2, 1, 2});
    Field(kInputField + k)->setEnabled(false);
    Slider(kInputSlider + k)->SetThumbMask(kThumbUnused);
    // The greyed thumb stands where its field's "-60.0dB" puts it.
    Slider(kInputSlider + k)->SetModeValue(0);
    Slider(kInputSlider + k)->Enable(false);
    Button(kSourceButton + k)->setEnabled(false);
  }
  for (int n = 0; n < kOutputColumns; ++n) {
    // The channel face is narrower than the column pitch; its thumb centred.
    level(kOutputGainField + n, kGainSpin + n, kGainSlider + n, kMaxLevel, 0.1, 23, 539, 538, {23, 4, 1, 4});
    CBitButton* on = Button(kOnButton + n);
    on->SetBitmaps(529, 530, 531, 526, 527, 528);
    on->SetDisabledBitmaps(4376, 4377);
    on->EnableHoverNotify(true);
    Button(kPhaseButton + n)->EnableHoverNotify(true);
    static_cast<CSLamp*>(Control(kLamp + n))->Layout();
    // The unassigned label and the type label are greyed buttons, used only for their disabled
    // faces; ShowOutputType picks which one is visible.
    CBitButton* label = Button(kUnassigned + n);
    label->SetDisabledBitmaps(4200, 4200);
    label->setEnabled(false);
    Button(kTypeLabel + n)->setEnabled(false);
  }
  for (int k = 0; k < kPositions; ++k) {
    CNumEdit* edit = Field(kPositionField + k);
    auto* spin = static_cast<CNumSpin*>(Control(kPositionSpin + k));
    // Each position field gets its own stepper and a hidden spin on 0..kMaxDelay that holds the
    // delay as a code.
    edit->CreateSpin(5800 + k);
    if (CSpinBtn* stepper = edit->SpinButton()) stepper->SetBitmaps(800, 801, 802, 803);
    edit->LinkSpin(kPositionSpin + k, spin);
    spin->SetBuddy(edit);
    spin->SetRange32(0, kMaxDelay);
    spin->SetMode(2);
    // The delay unit sits one above the field's value type, as in ShowUnit: unit 2 gives type 1.
    edit->SetValueType(g_LevelDelayUnit - 1);
    edit->setMaxLength(10);
    edit->setFont(g_FontArial14);
    edit->setAlignment(Qt::AlignCenter);
    // Fields start at code 0 until the logic shows real positions.
    edit->LoadPos(0);
    edit->installEventFilter(this);
  }
  for (int i = 0; i < kIcons; ++i) PngButton(kIconId + i)->EnableHoverNotify(true);
}

void CLevel_Delay_Dlg::Connect() {
  // A committed field passes its hidden spin's code to the logic, not its text.
  connect(Field(kMasterField), &CNumEdit::command, this, [this](int) {
    m_logic.OnMasterLevel(static_cast<CNumSpin*>(Control(kMasterSpin))->GetPos());
  });
  // Only music-input fields are wired; the fields of the unused columns are disabled.
  for (int k = 0; k < kMusicInputs; ++k)
    connect(Field(kInputField + k), &CNumEdit::command, this, [this, k](int) {
      m_logic.OnInputLevel(k, static_cast<CNumSpin*>(Control(kInputSpin + k))->GetPos());
    });
  for (int n = 0; n < kOutputColumns; ++n) {
    connect(Field(kOutputGainField + n), &CNumEdit::command, this, [this, n](int) {
      m_logic.OnOutputGain(n, static_cast<CNumSpin*>(Control(kGainSpin + n))->GetPos());
    });
    connect(Button(kOnButton + n), &QAbstractButton::clicked, this, [this, n] { m_logic.OnOutputOn(n); });
    connect(Button(kPhaseButton + n), &QAbstractButton::clicked, this, [this, n] { m_logic.OnOutputPhase(n); });
    // Hovering over an on or phase button reports that button's id to the logic.
    for (int id : {kOnButton + n, kPhaseButton + n})
      connect(Button(id), &CBitButton::hoverPosition, this, [this, id](unsigned, int) { m_logic.OnHoverNotify(id); });
  }
  // Every slider is wired here, the greyed ones included; OnSlider ignores any id it does not
  // handle.
  for (const auto& [id, w] : m_controls) {
    if (auto* slider = qobject_cast<CBitmapSlider*>(w)) {
      connect(slider, &CBitmapSlider::moving, this, [this](int sid, int) { OnSlider(sid, false); });
      connect(slider, &CBitmapSlider::released, this, [this](int sid, int) { OnSlider(sid, true); });
    }
  }
  connect(Button(kMasterOn), &QAbstractButton::clicked, this, [this] { m_logic.OnMasterOn(); });
  for (int i = 0; i < kInputColumns; ++i)
    connect(Button(kSourceButton + i), &QAbstractButton::clicked, this, [this, i] { m_logic.SelectSource(i); });
  // A position commits the same way from its field or from its spin, while single steps reported
  // by the spin go to OnSpinStep.
  for (int k = 0; k < kPositions; ++k) {
    auto* spin = static_cast<CNumSpin*>(Control(kPositionSpin + k));
    auto typed = [this, k, spin](int) { m_logic.OnPositionChanged(k, spin->GetPos()); };
    connect(Field(kPositionField + k), &CNumEdit::command, this, typed);
    connect(spin, &CNumSpin::command, this, typed);
    connect(spin, &CNumSpin::delayStep, this, [this, k](int, int step) { m_logic.OnSpinStep(k, step); });
  }
  for (int i = 0; i < kIcons; ++i)
    connect(PngButton(kIconId + i), &QAbstractButton::clicked, this, [this, i] { m_logic.OnIconClicked(i); });
  for (int i = 0; i < kLinkButtons; ++i)
    connect(PngButton(kLinkButtonId + i), &QAbstractButton::clicked, this, [this, i] { m_logic.OnGroupLink(i); });
  // The unit buttons report units 1..3.
  for (int u = 0; u < 3; ++u)
    connect(Button(kUnitButton + u), &QAbstractButton::clicked, this, [this, u] { m_logic.OnUnitButton(u + 1); });
}

void CLevel_Delay_Dlg::OnSlider(int id, bool released) {
  // Moves and releases both pass the slider's current code; a release also moves the focus to the
  // slider's field.
  const int v = Slider(id)->GetModeValue();
  if (id == kMasterSlider) {
    m_logic.OnMasterLevel(v);
    if (released) Field(kMasterField)->setFocus(Qt::OtherFocusReason);
  } else if (id >= kInputSlider && id < kInputSlider + kMusicInputs) {
    m_logic.OnInputLevel(id - kInputSlider, v);
    // The field id is taken as the slider id minus 20, so input slider 3022 focuses 3002. Field
    // and slider ids must keep that spacing.
    if (released) Field(id - 20)->setFocus(Qt::OtherFocusReason);
  } else if (id >= kGainSlider && id < kGainSlider + kOutputColumns) {
    m_logic.OnOutputGain(id - kGainSlider, v);
    if (released) Field(id - 20)->setFocus(Qt::OtherFocusReason);
  }
}

// 39 steps the ring forward and 37 steps it back, the codes eventFilter passes; any other key does
// nothing.
void CLevel_Delay_Dlg::OnFieldNavigate(int id, int key, const QWidget* field) {
  if (key == 39) m_keyRing.Step(KeyRing::Way::kOn, id, field);
  if (key == 37) m_keyRing.Step(KeyRing::Way::kBack, id, field);
}

bool CLevel_Delay_Dlg::eventFilter(QObject* watched, QEvent* e) {
  auto* field = qobject_cast<CNumEdit*>(watched);
  // This applies to the level and position fields this page filters; other objects and keys go on
  // as usual.
  if (field && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
      // Enter is Tab here: the next shown field of the walk; the focus loss
      // commits the typed value first.
      OnFieldNavigate(GetDlgCtrlID(field), 39, field);
      return true;
    }
    if (key == Qt::Key_Backtab) {
      OnFieldNavigate(GetDlgCtrlID(field), 37, field);
      return true;
    }
    // Escape leaves the field by focusing the page.
    if (key == Qt::Key_Escape) {
      setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void CLevel_Delay_Dlg::ClearLamps() {
  for (int n = 0; n < kOutputColumns; ++n) static_cast<CSLamp*>(Control(kLamp + n))->Clear();
}

void CLevel_Delay_Dlg::SetSourceButtonFaces(bool flagged) {
  // The flag is kept so that ApplyLanguage can rebuild the same faces.
  m_sourceFlagged = flagged;
  const unsigned base = g_Chinese ? 4850 : 4810;
  for (unsigned k = 0; k < kMusicInputs; ++k) {
    // In English, input 0 uses faces 4810, 4820 and 4830, with 4840 as its checked face when
    // flagged and 4830 otherwise.
    const unsigned checked = flagged ? base + 30 + k : base + 20 + k;
    Button(kSourceButton + k)->SetBitmaps(base + k, base + 10 + k, base + 20 + k, checked, checked, checked);
  }
  // Unused columns get only a disabled face, base + k.
  for (unsigned k = kMusicInputs; k < kInputColumns; ++k)
    Button(kSourceButton + k)->SetDisabledBitmaps(base + k, base + k);
}

void CLevel_Delay_Dlg::ShowTypeLabel(int column, int type) {
  // In English, type 3 gives face 4203; in Chinese it gives 4233.
  const unsigned face = (g_Chinese ? 4230u : 4200u) + static_cast<unsigned>(type);
  Button(kTypeLabel + column)->SetDisabledBitmaps(face, face);
}

void CLevel_Delay_Dlg::ApplyLanguage() {
  // Every field refreshes its off text in the new language.
  for (const auto& [id, w] : m_controls)
    if (auto* field = qobject_cast<CNumEdit*>(w)) field->RefreshOffText();
  // Source faces are rebuilt with the flag last set.
  SetSourceButtonFaces(m_sourceFlagged);
  const unsigned master = g_Chinese ? 4900 : 4890;
  Button(kMasterOn)->SetBitmaps(master, master + 1, master + 2, master + 3, master + 4, master + 5);
  const unsigned phase = g_Chinese ? 4380 : 4370;
  for (int n = 0; n < kOutputColumns; ++n) {
    CBitButton* b = Button(kPhaseButton + n);
    b->SetBitmaps(phase, phase + 1, phase + 2, phase + 3, phase + 4, phase + 5);
    b->SetDisabledBitmaps(phase + 8, phase + 9);
    // Type labels are shown again from the types stored by ShowOutputType.
    ShowTypeLabel(n, m_types[n]);
  }
  const unsigned unit = g_Chinese ? 4330 : 4320;
  for (unsigned u = 0; u < 3; ++u) {
    // In English, unit button 1 gets faces 4323, 4324 and 4325, and the last face also serves its
    // checked states.
    const unsigned f = unit + 3 * u;
    Button(kUnitButton + static_cast<int>(u))->SetBitmaps(f, f + 1, f + 2, f + 2, f + 2, f + 2);
  }
  update();
}

// ---- what the rules show ------------------------------------------------------

void CLevel_Delay_Dlg::ShowMaster(int code, bool on) {
  // The master code goes to both the hidden spin and the slider; nothing is sent back to the
  // logic.
  static_cast<CNumSpin*>(Control(kMasterSpin))->LoadPos(code);
  Slider(kMasterSlider)->SetModeValue(code);
  Button(kMasterOn)->SetCheck(on);
}

void CLevel_Delay_Dlg::ShowLinkIndicator(bool shown) { Control(kLinkMark)->setVisible(shown); }

void CLevel_Delay_Dlg::ShowInputLevel(int column, int code) {
  static_cast<CNumSpin*>(Control(kInputSpin + column))->LoadPos(code);
  Slider(kInputSlider + column)->SetModeValue(code);
}

void CLevel_Delay_Dlg::ShowInputColumn(int column, bool shown) {
  for (int id : {kInputField + column, kInputSlider + column, kSourceButton + column})
    Control(id)->setVisible(shown);
  update();
}

void CLevel_Delay_Dlg::ShowSource(int source) {
  // Only music-input buttons change; a source outside 0..kMusicInputs - 1 leaves them all
  // unchecked.
  for (int k = 0; k < kMusicInputs; ++k) Button(kSourceButton + k)->SetCheck(k == source);
}

void CLevel_Delay_Dlg::ShowSourceFaces(bool flagged) { SetSourceButtonFaces(flagged); }

void CLevel_Delay_Dlg::ShowOutputGain(int column, int code) {
  static_cast<CNumSpin*>(Control(kGainSpin + column))->LoadPos(code);
  Slider(kGainSlider + column)->SetModeValue(code);
}

void CLevel_Delay_Dlg::ShowOutputOn(int column, bool on) { Button(kOnButton + column)->SetCheck(on); }

void CLevel_Delay_Dlg::ShowOutputPolarity(int column, bool inverted) {
  Button(kPhaseButton + column)->SetCheck(inverted);
}

void CLevel_Delay_Dlg::ShowOutputType(int column, int type) {
  // The type is kept for ApplyLanguage. Type 0 means unassigned: it hides the gain field, slider,
  // on and phase buttons and lamp, and shows the unassigned label instead.
  m_types[column] = type;
  const bool assigned = type != 0;
  for (int id : {kOutputGainField + column, kGainSlider + column, kOnButton + column, kPhaseButton + column,
                 kLamp + column})
    Control(id)->setVisible(assigned);
  Control(kUnassigned + column)->setVisible(!assigned);
  ShowTypeLabel(column, type);
  update();
}

void CLevel_Delay_Dlg::ShowLamp(int column, int level) {
  // The level is clamped to a byte: 300 shows as 255 and -5 as 0.
  static_cast<CSLamp*>(Control(kLamp + column))->SetLevel(static_cast<uint8_t>(std::clamp(level, 0, 255)));
}

void CLevel_Delay_Dlg::ShowPosition(int field, bool shown) {
  Control(kPositionField + field)->setVisible(shown);
  update();
}

void CLevel_Delay_Dlg::SetPositionReadOnly(int field, bool readOnly) {
  Field(kPositionField + field)->SetReadOnly(readOnly ? 1 : 0);
}

void CLevel_Delay_Dlg::ShowPositionCode(int field, int code) {
  static_cast<CNumSpin*>(Control(kPositionSpin + field))->LoadPos(code);
}

void CLevel_Delay_Dlg::ShowIcon(int icon, bool shown) { Control(kIconId + icon)->setVisible(shown); }

void CLevel_Delay_Dlg::CheckIcon(int icon, bool checked) { PngButton(kIconId + icon)->SetCheck(checked); }

void CLevel_Delay_Dlg::ShowLinkButton(int button, bool shown, bool checked) {
  CBtnPng* b = PngButton(kLinkButtonId + button);
  b->setVisible(shown);
  b->SetCheck(checked);
}

void CLevel_Delay_Dlg::ShowUnit(int unit) {
  // Checks the button for the chosen unit, 1..3, and clears the others.
  for (int u = 0; u < 3; ++u) Button(kUnitButton + u)->SetCheck(u + 1 == unit);
  for (int k = 0; k < kPositions; ++k) {
    CNumEdit* edit = Field(kPositionField + k);
    // Each field keeps its code and is redrawn in the new unit, so switching units changes only
    // the display.
    const int code = static_cast<CNumSpin*>(Control(kPositionSpin + k))->GetPos();
    edit->SetValueType(unit - 1);
    edit->LoadPos(code);
  }
}

void CLevel_Delay_Dlg::FocusControl(int id) {
  // Unknown ids are ignored.
  if (QWidget* w = Control(id)) w->setFocus(Qt::OtherFocusReason);
}

void CLevel_Delay_Dlg::paintEvent(QPaintEvent*) { OnPaint(); }

void CLevel_Delay_Dlg::OnPaint() {
  // The background is chosen by language, and the captions are then painted over it.
  pagebuild::PaintBackgroundWithWells(this, g_Chinese ? 7030 : 523);
  // The captions the background carries: the master and CH1..CH8 above
  // the output sliders.
  QPainter p(this);
  p.setFont(g_FontArial12);
  p.setPen(QColor(40, 44, 52));
  auto caption = [&p](int x, int y, int w, const std::string& text) {
    p.drawText(dlgunits::ToPixels(x, y, w, 8, kLevelsPageUnits), Qt::AlignCenter, QString::fromStdString(text));
  };
  caption(231, 2, 42, std::string(CStringTable::Text(strid::kLevelDelayMaster)));
  // Column n is captioned n + 1, so column 0 shows 1.
  for (int n = 0; n < kOutputColumns; ++n)
    caption(kButtonX[n], 138, 40, CStringTable::Text(TextRef{strid::kLevelDelayChannel, {std::to_string(n + 1)}}));
}
