/*
 * Builds and runs the limiter and compressor dialog. It lays out groups of number fields in rows
 * of four from a template measured in dialog units, and each group has a limiter curve; a
 * noise-gate field and a source list sit above them. Each field pairs an edit with an up-down
 * spin, and both forward to one handler per field kind and group. That handler commits the spin's
 * position through m_logic, loads the returned value back and redraws the curve where the value
 * shapes it. It then copies the result into every group that CSystemDlgLogic::Linked names. The
 * constructor creates and connects every widget first, then OnInitDialog sets ranges and loads
 * values, and the key rule is installed last.
 */
#include "pages/input/system/CurSYSDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>

#include "controls/fields/COM_EXT_LIMStatic.h"
#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "model/KTV_Data.h"
#include "pages/input/settings/SettingsBuild.h"
#include "res/AppSetup.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/SkinPainter.h"
#include "res/core/StringTable.h"

namespace {

// Template 108 is laid out in Arial 8 pt.
constexpr dlgunits::BaseUnits kSysUnits = dlgunits::kForm;

// Turns a template rectangle into pixels using the form's base units, so every geometry here
// shares one scale.
QRect SysPx(int x, int y, int w, int h) { return dlgunits::ToPixels(x, y, w, h, kSysUnits); }

// Group origins, in dialog units: two rows of four.
QPoint Origin(int n) {
  // Group 2 starts at (382, 35) and group 5 at (210, 153): the column comes from n % 4 and the row
  // from whether n is below 4.
  static constexpr int kX[4] = {39, 210, 382, 554};
  return QPoint(kX[n % 4], n < 4 ? 35 : 153);
}

// The up-down control sits right-aligned in its edit's place, as a buddy
// does, so the edit gives up the spin's width.
constexpr int kSpinUnits = 8;

// Each label gets its own copy of the shared Arial font, resized, so the global font is left
// untouched.
QLabel* Label(QWidget* parent, const QString& text, const QRect& r, Qt::Alignment align) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(r);
  l->setAlignment(align | Qt::AlignVCenter);
  QFont f = g_FontArial16;
  f.setPixelSize(13);  // height 15
  l->setFont(f);
  return l;
}

}  // namespace

CCurSYSDlg::CCurSYSDlg(CKTV_Data* root, QWidget* parent) : QDialog(parent), m_logic(root) {
  setFixedSize(dlgunits::ToPixelsX(730, kSysUnits), dlgunits::ToPixelsY(271, kSysUnits));
  for (int n = 0; n < kGroups; ++n) {
    const QPoint o = Origin(n);
    auto* box = new QGroupBox(this);
    // The box in the fourth column is 168 units wide, two more than the others.
    box->setGeometry(SysPx(o.x(), o.y(), n % 4 == 3 ? 168 : 166, 108));
    box->setAlignment(Qt::AlignHCenter);
    // A doubled ampersand shows one "&" rather than a mnemonic.
    box->setTitle(language::Text(TextRef{strid::kSysGroupTitle, {std::to_string(n + 1)}}));
    // Sends the frame to the bottom of the stacking order so it never covers the fields and curve
    // placed inside it.
    box->lower();
    m_boxes[n] = box;
    // lx is the limiter column and cx the compressor column; rows sit at +13, +39, +65 and +91,
    // and the limiter has nothing in the +39 row.
    const int lx = o.x() + 3, cx = o.x() + 119;
    // Object names carry the template ids, so group 2's level edit is "5622" and its spin "5652".
    m_fields[kLevel][n] = MakeField(5620 + n, 5650 + n, {lx, o.y() + 13}, 44);
    m_fields[kAttack][n] = MakeField(5630 + n, 5660 + n, {lx, o.y() + 65}, 44);
    m_fields[kRelease][n] = MakeField(5700 + n, 5710 + n, {lx, o.y() + 91}, 44);
    m_fields[kCompLevel][n] = MakeField(9500 + n, 9540 + n, {cx, o.y() + 13}, 44);
    m_fields[kRatio][n] = MakeField(9510 + n, 9550 + n, {cx, o.y() + 39}, 44);
    m_fields[kCompAttack][n] = MakeField(9520 + n, 9560 + n, {cx, o.y() + 65}, 44);
    m_fields[kCompRelease][n] = MakeField(9530 + n, 9570 + n, {cx, o.y() + 91}, 44);
    m_curves[n] = new CCOM_EXT_LIMStatic(this);
    m_curves[n]->setGeometry(SysPx(o.x() + 49, o.y() + 14, 67, 90));
  }
  const Qt::Alignment left = Qt::AlignLeft;
  // The row names end clear of the groups' frames.
  for (int row = 0; row < 2; ++row) {
    Label(this, language::Text(strid::kSysLevel), SysPx(6, row ? 167 : 47, 33, 10), left);
    Label(this, language::Text(strid::kSysRatio), SysPx(6, row ? 191 : 74, 33, 10), left);
    Label(this, language::Text(strid::kSysAttack), SysPx(6, row ? 217 : 100, 33, 10), left);
    Label(this, language::Text(strid::kSysRelease), SysPx(6, row ? 244 : 126, 33, 10), left);
  }
  Label(this, language::Text(strid::kSysSource), SysPx(42, 7, 44, 10), Qt::AlignHCenter);
  Label(this, language::Text(strid::kSysNoiseGate), SysPx(130, 2, 44, 10), Qt::AlignHCenter);
  m_listSource = new QComboBox(this);
  m_listSource->setGeometry(SysPx(39, 18, 48, 12));
  m_gate = MakeField(2059, 2060, {127, 13}, 48);
  // Drop lists of the template that nothing fills: kept hidden.
  for (int i = 0; i < 12; ++i) {
    auto* hidden = new QComboBox(this);
    hidden->setObjectName(QString::number(i < 6 ? 9130 + i : 5640 + i - 6));
    hidden->hide();
    hidden->setEnabled(false);
  }

  for (int n = 0; n < kGroups; ++n) {
    using Handler = void (CCurSYSDlg::*)(int);
    // Entry f must be the handler for family index f, because it is connected to m_fields[f];
    // kSetups relies on the same order.
    static constexpr Handler kHandlers[kFamilies] = {
        &CCurSYSDlg::OnLevelChange,     &CCurSYSDlg::OnAttackChange,      &CCurSYSDlg::OnReleaseChange,
        &CCurSYSDlg::OnCompLevelChange, &CCurSYSDlg::OnCompAttackChange, &CCurSYSDlg::OnCompReleaseChange,
        &CCurSYSDlg::OnRatioChange};
    for (int f = 0; f < kFamilies; ++f) {
      const Handler h = kHandlers[f];
      // n is captured by value, so each group's edit and spin call the handler with their own
      // index; the signal's argument is ignored and the handler reads the spin.
      connect(m_fields[f][n].edit, &CNumEdit::command, this, [this, h, n](int) { (this->*h)(n); });
      connect(m_fields[f][n].spin, &CNumSpin::command, this, [this, h, n](int) { (this->*h)(n); });
    }
  }
  connect(m_gate.edit, &CNumEdit::command, this, [this](int) { OnNoiseGateChange(); });
  connect(m_gate.spin, &CNumSpin::command, this, [this](int) { OnNoiseGateChange(); });
  OnInitDialog();
  settingsbuild::InstallKeyRule(this);
}

// The spin takes the rightmost kSpinUnits of the given width: with width 44 the edit spans 36
// units from x and the spin covers x+36 to x+44.
CCurSYSDlg::Field CCurSYSDlg::MakeField(int editId, int spinId, QPoint units, int width) {
  Field f{new CNumEdit(this), new CNumSpin(this)};
  f.edit->setObjectName(QString::number(editId));
  f.spin->setObjectName(QString::number(spinId));
  f.edit->setGeometry(SysPx(units.x(), units.y(), width - kSpinUnits, 12));
  f.spin->setGeometry(SysPx(units.x() + width - kSpinUnits, units.y(), kSpinUnits, 12));
  f.spin->show();
  return f;
}

void CCurSYSDlg::OnInitDialog() {
  setWindowTitle(QString::fromUtf8(CStringTable::Text(strid::kSysCaption).data()));
  m_gate.spin->SetBuddy(m_gate.edit);
  // The gate value is limited to kGateOff..kGateMax; the edit shows it with step 1 and offset 120,
  // and at most 8 characters.
  m_gate.spin->SetRange32(CSystemDlgLogic::kGateOff, CSystemDlgLogic::kGateMax);
  m_gate.edit->SetStep(1.0);
  m_gate.edit->SetOffset(120.0);
  m_gate.edit->SetValueType(23, QString());
  m_gate.edit->setMaxLength(8);
  SetupChannels();
  LoadValues();
}

void CCurSYSDlg::SetupChannels() {
  struct Setup {
    int type;
    double step, offset;
    const char* unit;
    int min, max;
  };
  // A step or offset of 0 means "not set": the loop below calls SetStep and SetOffset only when
  // the value is positive, so the edit keeps its own default.
  static constexpr Setup kSetups[kFamilies] = {
      {24, 0.1, 30.0, "", 0, CSystemDlgLogic::kLevelMax},
      {5, 0.0, 0.0, "", 0, CSystemDlgLogic::kAttackMax},
      {6, 0.0, 0.0, "ms", CSystemDlgLogic::kReleaseShownMin, CSystemDlgLogic::kReleaseShownMax},
      {24, 0.1, 30.0, "", 0, CSystemDlgLogic::kCompLevelMax},
      {5, 0.0, 0.0, "", 0, CSystemDlgLogic::kAttackMax},
      {6, 0.0, 0.0, "ms", CSystemDlgLogic::kReleaseShownMin, CSystemDlgLogic::kReleaseShownMax},
      {40, 0.0, 0.0, "", CSystemDlgLogic::kRatioMin, CSystemDlgLogic::kRatioMax},
  };
  for (int n = 0; n < kGroups; ++n) {
    for (int f = 0; f < kFamilies; ++f) {
      const Setup& s = kSetups[f];
      Field& field = m_fields[f][n];
      field.spin->SetBuddy(field.edit);
      if (s.step > 0) field.edit->SetStep(s.step);
      if (s.offset > 0) field.edit->SetOffset(s.offset);
      field.edit->SetValueType(s.type, QString::fromUtf8(s.unit));
      field.spin->SetRange32(s.min, s.max);
    }
    // Layout runs before the kind is set and before the knee is linked to the level field.
    m_curves[n]->Layout();
    m_curves[n]->SetKind(CCOM_EXT_LIMStatic::kLimiterKind);
    // The knee drives the level field, so a drag and the field never disagree.
    m_curves[n]->SetLinkedA(m_fields[kLevel][n].spin, m_fields[kLevel][n].edit);
  }
}

// Fills every field from m_logic's stored state. Release fields load the shown value, not the
// stored one, and each curve gets the same output data but selects its own group n.
void CCurSYSDlg::LoadValues() {
  m_gate.spin->LoadPos(m_logic.LoadGate());
  for (int n = 0; n < kGroups; ++n) {
    const CSystemDlgLogic::Limiter lim = m_logic.Load(n);
    m_fields[kLevel][n].spin->LoadPos(lim.level);
    m_fields[kAttack][n].spin->LoadPos(lim.attack);
    m_fields[kRelease][n].spin->LoadPos(lim.releaseShown);
    const CSystemDlgLogic::Compressor& c = m_logic.Comp(n);
    m_fields[kCompLevel][n].spin->LoadPos(c.level);
    m_fields[kCompAttack][n].spin->LoadPos(c.attack);
    m_fields[kCompRelease][n].spin->LoadPos(c.releaseShown);
    m_fields[kRatio][n].spin->LoadPos(c.ratio);
    m_curves[n]->SetOutputs(m_logic.Data());
    m_curves[n]->SelectOutput(n);
  }
}

// Each group linked to n gets this family's value reloaded from m_logic. Level, compressor level
// and ratio also redraw that group's curve, and the kFamilies case stops without loading anything.
void CCurSYSDlg::ShowLinked(Family family, int n) {
  for (int j : CSystemDlgLogic::Linked(n)) {
    const CSystemDlgLogic::Limiter lim = m_logic.Load(j);
    const CSystemDlgLogic::Compressor& c = m_logic.Comp(j);
    int v = 0;
    switch (family) {
      case kLevel: v = lim.level; break;
      case kAttack: v = lim.attack; break;
      case kRelease: v = lim.releaseShown; break;
      case kCompLevel: v = c.level; break;
      case kCompAttack: v = c.attack; break;
      case kCompRelease: v = c.releaseShown; break;
      case kRatio: v = m_logic.Comp(n).ratio; break;
      case kFamilies: return;
    }
    m_fields[family][j].spin->LoadPos(v);
    if (family == kLevel || family == kCompLevel || family == kRatio) m_curves[j]->Refresh();
  }
}

void CCurSYSDlg::OnLevelChange(int n) {
  // The commit returns the value the logic kept, and loading it back keeps the field matching that
  // value.
  const int v = m_logic.CommitLevel(n, m_fields[kLevel][n].spin->GetPos());
  m_fields[kLevel][n].spin->LoadPos(v);
  m_curves[n]->Refresh();
  ShowLinked(kLevel, n);
}

void CCurSYSDlg::OnAttackChange(int n) {
  m_fields[kAttack][n].spin->LoadPos(m_logic.CommitAttack(n, m_fields[kAttack][n].spin->GetPos()));
  ShowLinked(kAttack, n);
}

void CCurSYSDlg::OnReleaseChange(int n) {
  m_fields[kRelease][n].spin->LoadPos(m_logic.CommitReleaseShown(n, m_fields[kRelease][n].spin->GetPos()));
  ShowLinked(kRelease, n);
}

void CCurSYSDlg::OnCompLevelChange(int n) {
  m_fields[kCompLevel][n].spin->LoadPos(m_logic.CommitCompLevel(n, m_fields[kCompLevel][n].spin->GetPos()));
  m_curves[n]->Refresh();
  ShowLinked(kCompLevel, n);
}

void CCurSYSDlg::OnCompAttackChange(int n) {
  m_fields[kCompAttack][n].spin->LoadPos(m_logic.CommitCompAttack(n, m_fields[kCompAttack][n].spin->GetPos()));
  ShowLinked(kCompAttack, n);
}

void CCurSYSDlg::OnCompReleaseChange(int n) {
  m_fields[kCompRelease][n].spin->LoadPos(
      m_logic.CommitCompReleaseShown(n, m_fields[kCompRelease][n].spin->GetPos()));
  ShowLinked(kCompRelease, n);
}

void CCurSYSDlg::OnRatioChange(int n) {
  m_fields[kRatio][n].spin->LoadPos(m_logic.CommitRatio(n, m_fields[kRatio][n].spin->GetPos()));
  m_curves[n]->Refresh();
  ShowLinked(kRatio, n);
}

// The gate has no linked groups and no curve, so this handler only commits the value.
void CCurSYSDlg::OnNoiseGateChange() { m_logic.CommitGate(m_gate.spin->GetPos()); }

void CCurSYSDlg::paintEvent(QPaintEvent*) { OnPaint(); }

// Clears the dialog to the window colour and then draws a dark well behind each field edit and the
// gate edit.
void CCurSYSDlg::OnPaint() {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  // The fields show light text: each sits in the shared dark well.
  for (const auto& family : m_fields)
    for (const Field& f : family) CSkinPainter::PaintWell(p, f.edit->geometry(), 1);
  CSkinPainter::PaintWell(p, m_gate.edit->geometry(), 1);
}
