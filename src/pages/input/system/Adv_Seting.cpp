/*
 * Builds and runs the network and limiter dialog on template 675: device address and port with
 * Apply, the noise threshold of byte 5.3, the channel list with its edit and link marks, the
 * selected output's limiter fields with their curve, and hidden level, time and mixer-source
 * items. Limiter, address, list and hidden edits go to CAdvSetingLogic; the noise threshold
 * commits through CSettingsEdits, whose owner calls SettingsRelay passes to the same
 * IAdvSetingOwner. OnInitDialog configures and loads everything, and Refresh reloads it from a new
 * image. Tab, Enter and hover move the focus through a KeyRing over kFocusOrder that skips hidden
 * or disabled fields.
 */
#include "pages/input/system/Adv_Seting.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "controls/fields/COM_EXT_LIMStatic.h"
#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/FontStatic.h"
#include "controls/widgets/ListCtrlCl.h"
#include "controls/widgets/WinDefs.h"
#include "link/LinkFlags.h"
#include "model/GlobalObjects.h"
#include "model/MixSourceTable.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "pages/input/inputpage/MixSourceMenu.h"
#include "pages/input/settings/SettingsBuild.h"
#include "pages/input/system/Adv_ComBox.h"
#include "pages/input/system/ScaledUnits.h"
#include "pages/input/system/core/AdvSetingOwner.h"
#include "pages/input/system/core/NetAddress.h"
#include "res/AppSetup.h"
#include "res/SkinPainter.h"
#include "res/core/StringTable.h"

// Set by OnInitDialog. The destructor clears it only while it still points to this dialog, and as
// a QPointer it also turns null once the dialog is gone.
QPointer<CAdv_Seting> g_pAdvancedDlg;

namespace {

// Template 675 (592 x 207 units) stretched over the 660 x 256 picture.
QRect AdvPx(int x, int y, int w, int h) { return scaledunits::ToPixels(x, y, w, h, 660.0 / 592.0, 256.0 / 207.0); }

// The view's size is passed, so the text need not be null-terminated.
QString Text(int id) { return QString::fromUtf8(CStringTable::Text(id).data(), CStringTable::Text(id).size()); }

// The labels of the picture: text and place in template units.
struct PictureLabel {
  // String id, drawn in the current language on every paint.
  int textId;
  // Top-left corner in template units; OnPaint gives each label a 140 x 10 unit box.
  int x, y;
};
// The noise threshold's label stands on its field's row: a row higher it
// ran into the section title above it in Chinese and stood apart from its
// field.
constexpr PictureLabel kLabels[] = {
    {strid::kNetLabel0 + 0, 11, 4},    {strid::kNetLabel0 + 1, 20, 16},   {strid::kNetLabel0 + 2, 20, 31},
    {strid::kNetLabel0 + 3, 11, 60},   {strid::kNetLabel0 + 4, 20, 79},   {strid::kNetLabel0 + 5, 11, 99},
    {strid::kNetLabel0 + 6, 150, 4},   {strid::kNetLabel0 + 7, 149, 117}, {strid::kNetLabel0 + 8, 233, 117},
    {strid::kNetLabel0 + 9, 319, 117}, {strid::kNetLabel0 + 10, 386, 117},
};

// Spin width in template units; each spin starts one pixel right of its edit and takes the edit's
// height.
constexpr int kSpinW = 11;

}  // namespace

// The members build on one another: m_edits sends through m_relay, which forwards to the same
// owner the logic uses. The key ring finds fields by id through RingField and steps them in
// kFocusOrder.
CAdv_Seting::CAdv_Seting(IAdvSetingOwner& owner, IPrompts& prompts, CKTV_Data* root, QWidget* parent)
    : QDialog(parent),
      m_logic(owner, prompts, root),
      m_relay(owner),
      m_edits(m_relay),
      m_keyRing([this](int id) { return RingField(id); },
                {CAdvSetingLogic::kFocusOrder.begin(), CAdvSetingLogic::kFocusOrder.end()}) {
  // Fields that are hidden or disabled are passed over by every step of the ring.
  m_keyRing.SetReachable([this](int id) { return CanFocus(id); });
  // Creates an edit at r with its spin just right of it, linked as buddies; the caller receives
  // both through the references.
  auto field = [this](CNumEdit*& edit, CNumSpin*& spin, QRect r) {
    edit = new CNumEdit(this);
    spin = new CNumSpin(this);
    edit->setGeometry(r);
    edit->setAlignment(Qt::AlignCenter);
    spin->setGeometry(r.right() + 1, r.y(), AdvPx(0, 0, kSpinW, 0).width(), r.height());
    spin->SetBuddy(edit);
  };
  // Buttons never take the focus, so they never break the keyboard ring; hovering one moves the
  // focus instead (OnHoverFocus).
  auto button = [this](QRect r) {
    auto* b = new CBitButton(this);
    b->setGeometry(r);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  m_address = new QLineEdit(this);
  // Wide enough for 255.255.255.255, the longest address an installer types.
  m_address->setGeometry(AdvPx(55, 16, 80, 10));
  m_address->setMaxLength(netaddress::kMaxAddressChars);
  // Only digits and dots, up to 15 characters, get in; whether they form an address is decided by
  // Apply.
  m_address->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,15}")), m_address));
  m_port = new QLineEdit(this);
  m_port->setGeometry(AdvPx(56, 31, 53, 10));
  m_port->setAlignment(Qt::AlignCenter);
  m_port->setMaxLength(5);
  // At most five digits get in; a value above the port range is handled by OnPortEdited and
  // OnPortFocusLost.
  m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), m_port));
  // The dialog's filter sees the port's focus loss, where the typed port is corrected.
  m_port->installEventFilter(this);
  m_apply = button(AdvPx(72, 45, 39, 12));
  m_loadDefault = button(AdvPx(11, 45, 50, 12));
  m_display = button(AdvPx(11, 110, 50, 9));
  m_quit = button(AdvPx(530, 133, 39, 12));
  // Wide enough for "-65dBu".
  field(m_noiseEdit, m_noiseSpin, AdvPx(95, 79, 41, 10));
  field(m_attackEdit, m_attackSpin, AdvPx(149, 127, 36, 10));
  field(m_releaseEdit, m_releaseSpin, AdvPx(233, 127, 36, 10));
  field(m_thresholdEdit, m_thresholdSpin, AdvPx(319, 127, 36, 10));
  field(m_voltageEdit, m_voltageSpin, AdvPx(386, 127, 36, 10));
  m_list = new CListCtrlCl(this);
  // The list takes the room the template left right of it, so its names
  // show whole; the graph moves along.
  m_list->setGeometry(AdvPx(150, 16, 188, 96));
  m_graph = new CCOM_EXT_LIMStatic(this);
  m_graph->setGeometry(AdvPx(345, 16, 128, 96));
  m_mixBox = new CAdv_ComBox(this);
  m_mixBox->setGeometry(AdvPx(467, 187, 68, 12));
  m_mixBox->hide();  // opens the popup; no visible command shows it
  // The template's hidden items: level fields 1..3, the time field, the
  // Mixer-source button that anchors the popup, the description.
  constexpr int kHiddenUnits[CAdvSetingLogic::kHiddenFields][2] = {
      {395, 164}, {395, 177}, {395, 191}, {95, 96}};
  // Row f of kHiddenUnits and of kHiddenSetup belongs to hidden field f. Every change of its edit
  // or spin commits that field through OnHiddenChange.
  for (int f = 0; f < CAdvSetingLogic::kHiddenFields; ++f) {
    field(m_hidden[f].edit, m_hidden[f].spin, AdvPx(kHiddenUnits[f][0], kHiddenUnits[f][1], 34, 10));
    m_hidden[f].edit->hide();
    m_hidden[f].spin->hide();
    const auto which = static_cast<CAdvSetingLogic::HiddenField>(f);
    connect(m_hidden[f].edit, &CNumEdit::command, this,
            [this, which](int) { OnHiddenChange(which); });
    connect(m_hidden[f].spin, &CNumSpin::command, this,
            [this, which](int) { OnHiddenChange(which); });
  }
  m_mixButton = button(AdvPx(339, 143, 67, 10));
  m_mixButton->hide();
  m_description = new CFontStatic(this);
  m_description->setGeometry(AdvPx(150, 164, 193, 20));
  m_description->hide();
  // Control ids: RingField, CanFocus and the key ring find the fields by these, and the list,
  // graph and buttons get theirs too.
  const std::pair<QWidget*, int> ids[] = {
      {m_hidden[CAdvSetingLogic::kLevel1].edit, 2731},
      {m_hidden[CAdvSetingLogic::kLevel2].edit, 2791},
      {m_hidden[CAdvSetingLogic::kLevel3].edit, 2792},
      {m_hidden[CAdvSetingLogic::kTime].edit, 2734},
      {m_noiseEdit, CAdvSetingLogic::kNoiseId},
      {m_address, CAdvSetingLogic::kAddressId},
      {m_port, 2741},
      {m_attackEdit, 2759},
      {m_releaseEdit, 2760},
      {m_thresholdEdit, 2758},
      {m_voltageEdit, 2778},
      {m_mixButton, 2729},
      {m_description, 2805},
      {m_list, 2757},
      {m_graph, 2764},
      {m_apply, 2743},
      {m_loadDefault, 2790},
      {m_display, 2797},
      {m_mixBox, 2796},
  };
  for (const auto& [w, id] : ids) SetDlgCtrlID(w, id);

  connect(m_apply, &QAbstractButton::clicked, this, [this] { OnApply(); });
  connect(m_loadDefault, &QAbstractButton::clicked, this, [this] { OnLoadDefault(); });
  connect(m_display, &QAbstractButton::clicked, this, [this] { OnDisplayOption(); });
  connect(m_quit, &QAbstractButton::clicked, this, [this] { reject(); });
  connect(m_port, &QLineEdit::textEdited, this, [this] { OnPortEdited(); });
  connect(m_address, &QLineEdit::textEdited, this, [this] { OnAddressEdited(); });
  connect(m_noiseEdit, &CNumEdit::command, this, [this](int) { OnNoiseChange(); });
  connect(m_noiseSpin, &CNumSpin::command, this, [this](int) { OnNoiseChange(); });
  connect(m_thresholdEdit, &CNumEdit::command, this, [this](int) { OnThresholdChange(); });
  connect(m_thresholdSpin, &CNumSpin::command, this, [this](int) { OnThresholdChange(); });
  connect(m_voltageEdit, &CNumEdit::command, this, [this](int) { OnVoltageChange(); });
  connect(m_voltageSpin, &CNumSpin::command, this, [this](int) { OnVoltageChange(); });
  connect(m_attackEdit, &CNumEdit::command, this, [this](int) { OnAttackChange(); });
  connect(m_attackSpin, &CNumSpin::command, this, [this](int) { OnAttackChange(); });
  connect(m_releaseEdit, &CNumEdit::command, this, [this](int) { OnReleaseChange(); });
  connect(m_releaseSpin, &CNumSpin::command, this, [this](int) { OnReleaseChange(); });
  connect(m_mixBox, &CAdv_ComBox::command, this, [this](int) { ShowMixSourceMenu(); });
  connect(m_mixButton, &QAbstractButton::clicked, this, [this] { ShowMixSourceMenu(); });
  // Hovering any of these buttons moves the focus to the ring field HoverFocus picks for the
  // button's id.
  for (CBitButton* b : {m_apply, m_loadDefault, m_display, m_quit, m_mixButton})
    connect(b, &CBitButton::hoverPosition, this, [this](unsigned, int id) { OnHoverFocus(id); });
  // Passes the clicked row's index in the list, CH1 being row 0.
  connect(m_list, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item, int) { OnListClick(m_list->indexOfTopLevelItem(item)); });
  // The ring of the visible fields; hidden ones never take the focus.
  setTabOrder(m_noiseEdit, m_address);
  setTabOrder(m_address, m_port);
  setTabOrder(m_port, m_attackEdit);
  setTabOrder(m_attackEdit, m_releaseEdit);
  setTabOrder(m_releaseEdit, m_thresholdEdit);
  setTabOrder(m_thresholdEdit, m_voltageEdit);
  // The list is worked only by mouse, so it stays out of the focus chain.
  m_list->setFocusPolicy(Qt::NoFocus);
  OnInitDialog();
  // Called after every child is built, since the key rule filters only the children that exist at
  // this call.
  settingsbuild::InstallKeyRule(this);
  // Installed last, so the ring sees Enter and Tab before the key rule.
  installEventFilter(this);
  // The ring's fields are watched too, so Tab and Enter typed in them reach eventFilter before the
  // field handles them.
  for (int id : CAdvSetingLogic::kFocusOrder)
    if (QWidget* w = RingField(id)) w->installEventFilter(this);
}

CAdv_Seting::~CAdv_Seting() {
  // Another dialog may have taken the pointer since; it is left alone then.
  if (g_pAdvancedDlg == this) g_pAdvancedDlg = nullptr;
}

void CAdv_Seting::OnInitDialog() {
  g_pAdvancedDlg = this;
  setFixedSize(kWidth, kHeight);
  for (CNumEdit* e : {m_thresholdEdit, m_voltageEdit, m_attackEdit, m_releaseEdit}) e->setFont(g_FontArial14);
  // The noise field gets the settings dialogs' setup: range 20..80, unit dBu, loaded from byte
  // 5.3.
  settingsbuild::SetupThreshold(m_noiseSpin, m_noiseEdit);
  m_thresholdEdit->SetStep(0.1);
  m_thresholdEdit->SetOffset(30.0);
  m_thresholdEdit->SetValueType(30, QString());
  // Threshold and voltage share the range 0..kThresholdMax, because both show the selected
  // output's one threshold (LoadLimiter, OnThresholdChange).
  m_thresholdSpin->SetRange32(0, CAdvSetingLogic::kThresholdMax);
  m_voltageEdit->SetStep(0.1);
  m_voltageEdit->SetOffset(30.0);
  m_voltageEdit->SetValueType(32, QString());
  m_voltageSpin->SetRange32(0, CAdvSetingLogic::kThresholdMax);
  m_attackEdit->SetValueType(5, QString());
  m_attackSpin->SetRange32(0, CAdvSetingLogic::kAttackMax);
  m_releaseEdit->SetValueType(6, QStringLiteral("ms"));
  m_releaseSpin->SetRange32(CAdvSetingLogic::kReleaseShownMin, CAdvSetingLogic::kReleaseShownMax);
  m_list->setBackgroundRole(QPalette::Base);
  m_list->SetRowHeight(18);
  // Widths are measured before the columns exist, and they also decide the list's width in
  // FitListAndGraph.
  const std::array<int, kListColumns> widths = ListColumnWidths();
  m_list->InsertColumn(0, Text(strid::kNetColChannel), LVCFMT_CENTER, widths[0]);
  m_list->InsertColumn(1, Text(strid::kNetColMap), LVCFMT_CENTER, widths[1]);
  m_list->InsertColumn(2, Text(strid::kNetEdit), LVCFMT_CENTER, widths[2]);
  m_list->InsertColumn(3, QString(), LVCFMT_CENTER, widths[3]);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FitListAndGraph(widths);
  m_list->SetFontHW(13, 0);
  // Rows are labelled CH1 upward, the same texts ListColumnWidths measured for column 0.
  for (int row = 0; row < CAdvSetingLogic::kRows; ++row) m_list->InsertItem(row, QStringLiteral("CH%1").arg(row + 1));
  m_graph->Layout();
  m_graph->SetKind(CCOM_EXT_LIMStatic::kLimiterKind);
  m_graph->SetLinkedA(m_thresholdSpin, m_thresholdEdit);
  m_graph->SetLinkedB(m_voltageSpin, m_voltageEdit);
  m_graph->SetOutputs(m_logic.Data());
  // Load default can be pressed only while g_DeviceSynced is set.
  EnableLinkControl(g_DeviceSynced != 0);
  // Settings for each hidden field: the edit's value type and unit, its step and offset, the
  // spin's range and the edit's maximum length.
  struct HiddenSetup {
    int type;
    const char* unit;
    double step, offset;
    int min, max, limit;
  };
  constexpr HiddenSetup kHiddenSetup[CAdvSetingLogic::kHiddenFields] = {
      {26, "", 1.0, 120.0, 0, 120, 8},
      {26, "dB", 1.0, 120.0, 0, 120, 8},
      {20, "s", 1.0, 1.0, 2, 30, 6},
      {14, "s", 0.01, 100.0, 0, 100, 6}};
  for (int f = 0; f < CAdvSetingLogic::kHiddenFields; ++f) {
    const HiddenSetup& h = kHiddenSetup[f];
    m_hidden[f].edit->SetValueType(h.type, QString::fromLatin1(h.unit));
    m_hidden[f].edit->SetStep(h.step);
    m_hidden[f].edit->SetOffset(h.offset);
    m_hidden[f].edit->setMaxLength(h.limit);
    m_hidden[f].spin->SetRange32(h.min, h.max);
  }
  m_description->SetFontHeight(15);
  m_description->SetAlignLeft(true);
  m_description->SetMultiLine(true);
  m_description->SetTextId(strid::kNetDescription);
  ApplySkin();
  // Order matters: the list is filled and ShowMarks selects the logic's row before LoadLimiter
  // loads that row's values and points the graph at it.
  FillChannelMap();
  ShowMarks();
  LoadLimiter();
  InitValues();
}

std::array<int, CAdv_Seting::kListColumns> CAdv_Seting::ListColumnWidths() {
  // Each column as wide as its widest text in either language at that
  // language's list font (headers, channel names, speaker types, marks),
  // with the cell's margins, so a switch of language cuts nothing.
  auto both = [](int id) {
    std::array<QString, 2> out;
    for (bool zh : {false, true}) {
      const std::string_view t = CStringTable::Text(id, zh);
      out[zh ? 1 : 0] = QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    }
    return out;
  };
  std::array<std::vector<QString>, kListColumns> texts;
  for (const QString& t : both(strid::kNetColChannel)) texts[0].push_back(t);
  for (int row = 0; row < CAdvSetingLogic::kRows; ++row)
    texts[0].push_back(QStringLiteral("CH%1").arg(row + 1));
  for (const QString& t : both(strid::kNetColMap)) texts[1].push_back(t);
  // Every speaker type name 0..kMaxType is measured, since FillChannelMap may put any of them in
  // column 1.
  for (int type = 0; type <= speaker::kMaxType; ++type)
    for (const QString& t : both(strid::kOutSpeakerTypeName + type)) texts[1].push_back(t);
  for (const QString& t : both(strid::kNetEdit)) texts[2].push_back(t);
  for (const QString& t : both(strid::kNetLink)) texts[3].push_back(t);
  std::array<int, kListColumns> widths{};
  for (int col = 0; col < kListColumns; ++col)
    for (const QFont* font : {&g_FontArial16, &g_FontArial16Bold}) {
      const QFontMetrics fm(*font);
      for (const QString& t : texts[col])
        widths[col] = std::max(widths[col], fm.horizontalAdvance(t) + 2 * kCellMargin);
    }
  return widths;
}

void CAdv_Seting::FitListAndGraph(const std::array<int, kListColumns>& widths) {
  // The template's list is too narrow for its marks beside the scroll bar:
  // it grows to hold every column whole, and the curve keeps its place
  // beside it.
  int inside = 0;
  for (int w : widths) inside += w;
  // Leaves room for the frame on both sides and for a vertical scroll bar.
  const int chrome = 2 * m_list->frameWidth() +
                     m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
  const QRect list = m_list->geometry();
  const int gap = m_graph->x() - list.right() - 1;
  // The list never gets narrower than the template. For example, columns of 60, 90, 40 and 40
  // pixels with frames of 1 and a 16-pixel bar need 248; a 210-pixel list grows to 248, and the
  // graph moves 38 to the right, keeping its gap.
  m_list->setGeometry(list.x(), list.y(), std::max(list.width(), inside + chrome), list.height());
  m_graph->move(m_list->geometry().right() + 1 + gap, m_graph->y());
}

void CAdv_Seting::InitValues() {
  ShowMixSourceButton();
  // Each hidden field shows its stored value as the logic reads it.
  for (int f = 0; f < CAdvSetingLogic::kHiddenFields; ++f)
    m_hidden[f].spin->LoadPos(
        CAdvSetingLogic::HiddenStored(static_cast<CAdvSetingLogic::HiddenField>(f)));
  // Also disables Apply until the address or port is edited.
  ShowNetAddress();
  settingsbuild::LoadThreshold(m_noiseSpin);
  m_display->SetCheck(g_LineSetting != 0);
}

void CAdv_Seting::ApplySkin() {
  const bool zh = g_Chinese != 0;
  setWindowTitle(Text(strid::kNetCaption));
  if (zh) {
    m_display->SetBitmaps(706, 706, 707, 707, 707, 706);
    m_apply->SetBitmaps(7204, 7205, 7206, 7204, 7205, 7206);
    m_apply->SetDisabledBitmaps(7207, 7207);
    m_loadDefault->SetBitmaps(7214, 7215, 7216, 7216, 7216, 7216);
    m_loadDefault->SetDisabledBitmaps(7217, 7217);
    m_quit->SetBitmaps(793, 795, 794);
  } else {
    m_display->SetBitmaps(704, 704, 705, 705, 705, 704);
    m_apply->SetBitmaps(7200, 7201, 7202);
    m_apply->SetDisabledBitmaps(7203, 7203);
    m_loadDefault->SetBitmaps(7210, 7211, 7212, 7212, 7212, 7212);
    m_loadDefault->SetDisabledBitmaps(7213, 7213);
    m_quit->SetBitmaps(790, 792, 791);
  }
}

void CAdv_Seting::ShowMixSourceButton() {
  int k;
  {
    // The current mixer source is read under the model lock and used after the lock is released.
    std::lock_guard<std::recursive_mutex> lock(ModelMutex());
    k = g_MixSourceTable.current;
  }
  // An index out of range shows the Off face, so -1 shows as kOff.
  if (k < 0 || k > MixSourceTable::kOff) k = MixSourceTable::kOff;
  const unsigned normal = (g_Chinese ? 3200 : 3220) + k;
  const unsigned lit = (g_Chinese ? 3210 : 3230) + k;
  m_mixButton->SetBitmaps(normal, lit, lit);
}

void CAdv_Seting::EnableLevelField() {
  // Only level field 1 follows LevelFieldEnabled; the other hidden fields keep their state.
  const bool on = CAdvSetingLogic::LevelFieldEnabled();
  m_hidden[CAdvSetingLogic::kLevel1].edit->setEnabled(on);
  m_hidden[CAdvSetingLogic::kLevel1].spin->setEnabled(on);
}

void CAdv_Seting::FillChannelMap() {
  for (int row = 0; row < CAdvSetingLogic::kRows; ++row) {
    // Row r reads its speaker type from SpeakerTypeTable at kMapOffset + r; a type above kMaxType
    // leaves the cell empty.
    const int type = SpeakerTypeTable[speaker::kMapOffset + row];
    m_list->SetItemText(row, 1, type <= speaker::kMaxType ? Text(strid::kOutSpeakerTypeName + type) : QString());
  }
}

void CAdv_Seting::ShowMarks() {
  const auto marks = m_logic.Marks();
  // Column 3 is grey; every link partner's mark is red, and a row that is
  // no partner any more loses its red.
  m_list->SetColTextColor(3, RGB(128, 128, 128));
  for (int row = 0; row < CAdvSetingLogic::kRows; ++row) {
    // Column 2 marks rows being edited and column 3 marks link partners, each shown only where the
    // logic sets the mark.
    m_list->SetItemText(row, 2, marks[row].edit ? Text(strid::kNetEdit) : QString());
    m_list->SetItemText(row, 3, marks[row].link ? Text(strid::kNetLink) : QString());
    if (marks[row].link)
      m_list->SetCellTextColor(3, row, RGB(255, 0, 0));
    else
      m_list->ClearCellTextColor(3, row);
  }
  // A selected row outside the list has no item, and then nothing is selected or scrolled.
  if (QTreeWidgetItem* item = m_list->topLevelItem(m_logic.SelectedRow())) {
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
  }
}

void CAdv_Seting::LoadLimiter() {
  const CAdvSetingLogic::Limiter lim = m_logic.Load();
  m_thresholdSpin->LoadPos(lim.threshold);
  // The voltage field shows the same stored threshold as the threshold field.
  m_voltageSpin->LoadPos(lim.threshold);
  m_attackSpin->LoadPos(lim.attack);
  m_releaseSpin->LoadPos(lim.releaseShown);
  m_graph->SelectOutput(m_logic.SelectedRow());
}

void CAdv_Seting::Refresh() {
  ShowMixSourceButton();
  EnableLevelField();
  // Refresh reloads only the time and level 1 hidden fields; levels 2 and 3 keep what InitValues
  // loaded.
  for (auto f : {CAdvSetingLogic::kTime, CAdvSetingLogic::kLevel1})
    m_hidden[f].spin->LoadPos(CAdvSetingLogic::HiddenStored(f));
  // Address and port are rewritten from the stored values without touching Apply's enabled state,
  // unlike ShowNetAddress.
  m_address->setText(QString::fromStdString(g_DeviceIp.Get()));
  m_portValue = g_DevicePort;
  m_port->setText(QString::number(m_portValue));
  settingsbuild::LoadThreshold(m_noiseSpin);
  // A new image starts again at the first output.
  m_logic.SelectRow(0);
  FillChannelMap();
  ShowMarks();
  LoadLimiter();
}

void CAdv_Seting::EnableLinkControl(bool enable) { m_loadDefault->setEnabled(enable); }

void CAdv_Seting::ShowNetAddress() {
  m_address->setText(QString::fromStdString(g_DeviceIp.Get()));
  m_apply->setEnabled(false);
  // m_portValue remembers the stored port, so OnPortEdited enables Apply only for a different
  // number.
  m_portValue = g_DevicePort;
  m_port->setText(QString::number(m_portValue));
}

void CAdv_Seting::OnApply() {
  const auto taken = m_logic.Apply(m_address->text().toStdString(), m_port->text().toStdString());
  // Rejected input leaves both fields as typed and Apply as it was.
  if (!taken) return;
  // The address field shows the form Apply accepted, and the remembered port becomes the one now
  // stored.
  m_address->setText(QString::fromStdString(*taken));
  m_portValue = g_DevicePort;
  m_apply->setEnabled(false);
}

void CAdv_Seting::OnLoadDefault() { m_logic.LoadDefault(); }

void CAdv_Seting::OnPortEdited() {
  // An emptied port field enables Apply and is not checked further until the field loses the
  // focus.
  if (m_port->text().isEmpty()) {
    m_apply->setEnabled(true);
    return;
  }
  const int value = netaddress::PortTyped(m_port->text().toStdString());
  // A value that PortTyped brings to kPortMax replaces the typed text at once; other values stay
  // as typed.
  if (QString::number(value) != m_port->text() && value == netaddress::kPortMax) m_port->setText(QString::number(value));
  // Typing never disables Apply, even when the number returns to the stored one.
  if (value != m_portValue) m_apply->setEnabled(true);
}

void CAdv_Seting::OnPortFocusLost() {
  const int value = netaddress::PortOnFocusLoss(m_port->text().toStdString());
  if (QString::number(value) != m_port->text()) {
    m_port->setText(QString::number(value));
    // After a rewrite the cursor sits after the first digit.
    m_port->setCursorPosition(1);
  }
}

void CAdv_Seting::OnAddressEdited() {
  // Apply lights when the text differs from the stored address; typing it back does not turn Apply
  // off.
  if (m_address->text().toStdString() != g_DeviceIp.Get()) m_apply->setEnabled(true);
  // As every edit here does, the two threshold fields drop their active look.
  m_thresholdEdit->SetActiveLook(false);
  m_voltageEdit->SetActiveLook(false);
}

void CAdv_Seting::OnNoiseChange() {
  const int code = m_noiseSpin->GetPos();
  // "OFF" shown for a stored 0 stays 0: committing it again sends nothing.
  if (code == CSettingsEdits::ThresholdShown(CSettingsEdits::Block5(3))) return;
  // With copyTo57 the shown code also goes to byte 5.7, and block 5 is marked for the next change
  // poll through the relay.
  m_edits.CommitThreshold(code, true);
}

// The relay gives CSettingsEdits the ISettingsOwner it needs by forwarding both calls unchanged to
// the dialog's owner.
void CAdv_Seting::SettingsRelay::SendCommand(int command, int index) { m_owner.SendCommand(command, index); }
void CAdv_Seting::SettingsRelay::SetBlock5Pending(int on) { m_owner.SetBlock5Pending(on); }

void CAdv_Seting::OnThresholdChange() {
  const int t = m_thresholdSpin->GetPos();
  m_logic.CommitThreshold(t);
  // The voltage field mirrors the new threshold, since both show one value, and the graph is
  // redrawn.
  m_voltageSpin->LoadPos(t);
  m_voltageEdit->SetActiveLook(false);
  m_graph->Refresh();
}

void CAdv_Seting::OnVoltageChange() {
  const int t = m_voltageSpin->GetPos();
  // The same value goes the other way round here: the threshold field mirrors it before the
  // commit.
  m_thresholdSpin->LoadPos(t);
  m_thresholdEdit->SetActiveLook(false);
  m_logic.CommitThreshold(t);
  m_graph->Refresh();
}

void CAdv_Seting::OnAttackChange() {
  m_thresholdEdit->SetActiveLook(false);
  m_voltageEdit->SetActiveLook(false);
  m_logic.CommitAttack(m_attackSpin->GetPos());
}

void CAdv_Seting::OnReleaseChange() {
  m_logic.CommitReleaseShown(m_releaseSpin->GetPos());
  m_thresholdEdit->SetActiveLook(false);
  m_voltageEdit->SetActiveLook(false);
}

void CAdv_Seting::OnListClick(int row) {
  // Marks and limiter are reloaded only when SelectRow returns true.
  if (m_logic.SelectRow(row)) {
    ShowMarks();
    LoadLimiter();
  }
  m_thresholdEdit->SetActiveLook(false);
  m_voltageEdit->SetActiveLook(false);
}

void CAdv_Seting::OnDisplayOption() { m_display->SetCheck(m_logic.ToggleLineSetting() != 0); }

QMenu* CAdv_Seting::ShowMixSourceMenu(bool run) {
  QMenu* menu = mixsourcemenu::Create(this);
  // With run false the menu is only built and returned, neither shown nor deleted on close. With
  // run true it pops up and deletes itself when closed.
  menu->setAttribute(Qt::WA_DeleteOnClose, run);
  mixsourcemenu::SetTexts(menu);
  std::array<int, mixsourcemenu::kItems> avail{};
  const auto enabled = CAdvSetingLogic::MixSourceEnabled();
  for (int k = 0; k < mixsourcemenu::kItems; ++k) avail[k] = enabled[k] ? 1 : 0;
  mixsourcemenu::Enable(menu, avail);
  const QList<QAction*> actions = menu->actions();
  // Action k selects mixer source k; actions beyond kItems get no handler.
  for (int k = 0; k < actions.size() && k < mixsourcemenu::kItems; ++k)
    connect(actions[k], &QAction::triggered, this, [this, k] { SetMixSource(k); });
  // Below the Mixer-source button, at its left edge.
  if (run) menu->popup(m_mixButton->mapToGlobal(QPoint(0, m_mixButton->height() + 2)));
  return menu;
}

void CAdv_Seting::SetMixSource(int k) {
  // The button's face changes only when the logic accepts the source.
  if (m_logic.SetMixSource(k)) ShowMixSourceButton();
}

void CAdv_Seting::OnHiddenChange(CAdvSetingLogic::HiddenField field) {
  // The spin's position is the value committed, whichever of the edit or spin changed.
  m_logic.CommitHidden(field, m_hidden[field].spin->GetPos());
}

QWidget* CAdv_Seting::RingField(int id) const {
  // Only ids in kFocusOrder are looked up, so any other id returns null even when a child has it.
  for (int ring : CAdvSetingLogic::kFocusOrder) {
    if (ring != id) continue;
    // Searches only direct children and returns the first with that id.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (GetDlgCtrlID(w) == id) return w;
  }
  return nullptr;
}

bool CAdv_Seting::CanFocus(int id) const {
  const QWidget* w = RingField(id);
  // isVisibleTo(this) judges visibility relative to the dialog, so the answer holds before the
  // dialog is shown; hidden and disabled fields are left out.
  return w && w->isVisibleTo(this) && w->isEnabled();
}

void CAdv_Seting::OnFocusMessage(int id, int key) {
  // Only the left and right messages move the focus: Backtab arrives as left, Tab and Enter as
  // right.
  if (key != CAdvSetingLogic::kVkLeft && key != CAdvSetingLogic::kVkRight) return;
  const KeyRing::Way way = key == CAdvSetingLogic::kVkRight ? KeyRing::Way::kOn : KeyRing::Way::kBack;
  // An id outside the ring counts as the place before its first field: right
  // reaches the first field that can take the focus, left the last.
  if (m_keyRing.Ring().Contains(id)) m_keyRing.Step(way, id, nullptr);
  else m_keyRing.Enter(way);
}

void CAdv_Seting::OnHoverFocus(int id) {
  // HoverFocus picks the ring field for the hovered id, consulting CanFocus; the focus moves only
  // if that id has a ring field.
  const int target = CAdvSetingLogic::HoverFocus(id, [this](int ring) { return CanFocus(ring); });
  if (QWidget* w = RingField(target)) w->setFocus(Qt::OtherFocusReason);
}

bool CAdv_Seting::eventFilter(QObject* watched, QEvent* e) {
  // The focus loss is only observed; the event still falls through to the base filter.
  if (watched == m_port && e->type() == QEvent::FocusOut) OnPortFocusLost();
  // The type check keeps the cast to QWidget below valid.
  if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      const int id = GetDlgCtrlID(static_cast<QWidget*>(watched));
      if (watched == this || !RingField(id)) {
        // Enter on the dialog itself only commits (the key rule); Tab
        // enters the ring at the noise threshold.
        if (enter) return QDialog::eventFilter(watched, e);
        OnHoverFocus(CAdvSetingLogic::kNoiseId);
        return true;
      }
      // The move is made before the key's handling returns, so the next key
      // of a burst finds the focus where this one put it. Enter commits the
      // typed value first: its field loses the focus to the dialog.
      const int from = m_keyRing.From(id, static_cast<QWidget*>(watched));
      if (enter) setFocus(Qt::OtherFocusReason);
      // Backtab steps back and Tab and Enter step forward, from the place KeyRing::From reports.
      OnFocusMessage(from, key == Qt::Key_Backtab ? CAdvSetingLogic::kVkLeft : CAdvSetingLogic::kVkRight);
      // Consumed, so neither Qt's tab chain nor the key rule also acts on the key.
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void CAdv_Seting::paintEvent(QPaintEvent*) { OnPaint(); }

void CAdv_Seting::OnPaint() {
  QPainter p(this);
  const QPixmap back = CSkinPainter::Face(SkinRes::Bitmap, g_Chinese ? 789 : 788);
  if (back.isNull())
    p.fillRect(rect(), QColor(227, 228, 238));
  else
    p.drawPixmap(0, 0, back);
  // The picture's labels, drawn over it in the current language.
  p.setFont(g_FontArial12);
  p.setPen(QColor(40, 40, 60));
  for (const PictureLabel& l : kLabels) {
    const QRect r = AdvPx(l.x, l.y, 140, 10);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, Text(l.textId));
  }
  for (CNumEdit* e : {m_noiseEdit, m_attackEdit, m_releaseEdit, m_thresholdEdit, m_voltageEdit})
    CSkinPainter::PaintWell(p, e->geometry(), 1);
}
