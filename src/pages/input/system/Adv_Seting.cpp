#include "pages/input/system/Adv_Seting.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpressionValidator>

#include "controls/fields/COM_EXT_LIMStatic.h"
#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/ListCtrlCl.h"
#include "controls/widgets/WinDefs.h"
#include "link/LinkFlags.h"
#include "model/GlobalObjects.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "pages/input/inputpage/MixSourceMenu.h"
#include "pages/input/settings/SettingsBuild.h"
#include "pages/input/system/Adv_ComBox.h"
#include "pages/input/system/core/AdvSetingOwner.h"
#include "pages/input/system/core/NetAddress.h"
#include "res/AppSetup.h"
#include "pages/input/system/ScaledUnits.h"
#include "res/SkinPainter.h"
#include "res/core/StringTable.h"

QPointer<CAdv_Seting> g_pAdvancedDlg;

namespace {

// Template 675 (592 x 207 units) stretched over the 660 x 256 picture.
QRect Px(int x, int y, int w, int h) { return scaledunits::ToPixels(x, y, w, h, 660.0 / 592.0, 256.0 / 207.0); }

QString Text(int id) { return QString::fromUtf8(CStringTable::Text(id).data(), CStringTable::Text(id).size()); }

// The labels of the picture: text and place in template units.
struct PictureLabel {
  int textId;
  int x, y;
};
constexpr PictureLabel kLabels[] = {
    {strid::kNetLabel0 + 0, 11, 4},    {strid::kNetLabel0 + 1, 20, 16},   {strid::kNetLabel0 + 2, 20, 31},
    {strid::kNetLabel0 + 3, 11, 60},   {strid::kNetLabel0 + 4, 20, 69},   {strid::kNetLabel0 + 5, 11, 99},
    {strid::kNetLabel0 + 6, 150, 4},   {strid::kNetLabel0 + 7, 149, 117}, {strid::kNetLabel0 + 8, 233, 117},
    {strid::kNetLabel0 + 9, 319, 117}, {strid::kNetLabel0 + 10, 386, 117},
};

constexpr int kSpinW = 11;

}  // namespace

CAdv_Seting::CAdv_Seting(IAdvSetingOwner& owner, IPrompts& prompts, CKTV_Data* root, QWidget* parent)
    : QDialog(parent), m_logic(owner, prompts, root), m_relay(owner), m_edits(m_relay) {
  auto field = [this](CNumEdit*& edit, CNumSpin*& spin, QRect r) {
    edit = new CNumEdit(this);
    spin = new CNumSpin(this);
    edit->setGeometry(r);
    edit->setAlignment(Qt::AlignCenter);
    spin->setGeometry(r.right() + 1, r.y(), Px(0, 0, kSpinW, 0).width(), r.height());
    spin->SetBuddy(edit);
  };
  auto button = [this](QRect r) {
    auto* b = new CBitButton(this);
    b->setGeometry(r);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  m_address = new QLineEdit(this);
  m_address->setGeometry(Px(55, 16, 73, 10));
  m_address->setMaxLength(netaddress::kMaxAddressChars);
  m_address->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,15}")), m_address));
  m_port = new QLineEdit(this);
  m_port->setGeometry(Px(56, 31, 53, 10));
  m_port->setAlignment(Qt::AlignCenter);
  m_port->setMaxLength(5);
  m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), m_port));
  m_port->installEventFilter(this);
  m_apply = button(Px(72, 45, 39, 12));
  m_loadDefault = button(Px(11, 45, 39, 12));
  m_display = button(Px(11, 110, 50, 9));
  m_quit = button(Px(530, 133, 39, 12));
  field(m_noiseEdit, m_noiseSpin, Px(95, 79, 34, 10));
  field(m_attackEdit, m_attackSpin, Px(149, 127, 36, 10));
  field(m_releaseEdit, m_releaseSpin, Px(233, 127, 36, 10));
  field(m_thresholdEdit, m_thresholdSpin, Px(319, 127, 36, 10));
  field(m_voltageEdit, m_voltageSpin, Px(386, 127, 36, 10));
  m_list = new CListCtrlCl(this);
  m_list->setGeometry(Px(150, 16, 133, 96));
  m_graph = new CCOM_EXT_LIMStatic(this);
  m_graph->setGeometry(Px(292, 16, 128, 96));
  m_mixBox = new CAdv_ComBox(this);
  m_mixBox->setGeometry(Px(467, 187, 68, 12));
  m_mixBox->hide();  // the popup's anchor; no visible command shows it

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
  connect(m_list, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item, int) { OnListClick(m_list->indexOfTopLevelItem(item)); });
  // The ring of the visible fields; hidden ones never take the focus.
  setTabOrder(m_noiseEdit, m_address);
  setTabOrder(m_address, m_port);
  setTabOrder(m_port, m_attackEdit);
  setTabOrder(m_attackEdit, m_releaseEdit);
  setTabOrder(m_releaseEdit, m_thresholdEdit);
  setTabOrder(m_thresholdEdit, m_voltageEdit);
  m_list->setFocusPolicy(Qt::NoFocus);
  OnInitDialog();
  settingsbuild::InstallKeyRule(this);
}

CAdv_Seting::~CAdv_Seting() {
  if (g_pAdvancedDlg == this) g_pAdvancedDlg = nullptr;
}

void CAdv_Seting::OnInitDialog() {
  g_pAdvancedDlg = this;
  setFixedSize(kWidth, kHeight);
  for (CNumEdit* e : {m_thresholdEdit, m_voltageEdit, m_attackEdit, m_releaseEdit}) e->setFont(g_FontArial14);
  settingsbuild::SetupThreshold(m_noiseSpin, m_noiseEdit);
  m_thresholdEdit->SetStep(0.1);
  m_thresholdEdit->SetOffset(30.0);
  m_thresholdEdit->SetValueType(30, QString());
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
  // The template's widths shrunk to the list's pixel width, so the marks
  // of columns 2 and 3 show without scrolling.
  m_list->InsertColumn(0, Text(strid::kNetColChannel), LVCFMT_CENTER, 32);
  m_list->InsertColumn(1, Text(strid::kNetColMap), LVCFMT_CENTER, 40);
  m_list->InsertColumn(2, Text(strid::kNetEdit), LVCFMT_CENTER, 28);
  m_list->InsertColumn(3, QString(), LVCFMT_CENTER, 30);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->SetFontHW(13, 0);
  for (int row = 0; row < CAdvSetingLogic::kRows; ++row) m_list->InsertItem(row, QStringLiteral("CH%1").arg(row + 1));
  m_graph->Layout();
  m_graph->SetKind(CCOM_EXT_LIMStatic::kLimiterKind);
  m_graph->SetLinkedA(m_thresholdSpin, m_thresholdEdit);
  m_graph->SetLinkedB(m_voltageSpin, m_voltageEdit);
  m_graph->SetOutputs(m_logic.Data());
  EnableLinkControl(g_DeviceSynced != 0);
  ApplySkin();
  FillChannelMap();
  m_display->SetCheck(g_LineSetting != 0);
  ShowNetAddress();
  settingsbuild::LoadThreshold(m_noiseSpin);
  ShowMarks();
  LoadLimiter();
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

void CAdv_Seting::FillChannelMap() {
  for (int row = 0; row < CAdvSetingLogic::kRows; ++row) {
    const int type = SpeakerTypeTable[speaker::kMapOffset + row];
    m_list->SetItemText(row, 1, type <= speaker::kMaxType ? Text(strid::kOutSpeakerTypeName + type) : QString());
  }
}

void CAdv_Seting::ShowMarks() {
  const auto marks = m_logic.Marks();
  // Column 3 is grey; the list keeps one cell colour of its own, which the
  // link mark takes.
  m_list->SetColTextColor(3, RGB(128, 128, 128));
  for (int row = 0; row < CAdvSetingLogic::kRows; ++row) {
    m_list->SetItemText(row, 2, marks[row].edit ? Text(strid::kNetEdit) : QString());
    m_list->SetItemText(row, 3, marks[row].link ? Text(strid::kNetLink) : QString());
    if (marks[row].link) m_list->SetCellTextColor(3, row, RGB(255, 0, 0));
  }
  if (QTreeWidgetItem* item = m_list->topLevelItem(m_logic.SelectedRow())) {
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
  }
}

void CAdv_Seting::LoadLimiter() {
  const CAdvSetingLogic::Limiter lim = m_logic.Load();
  m_thresholdSpin->LoadPos(lim.threshold);
  m_voltageSpin->LoadPos(lim.threshold);
  m_attackSpin->LoadPos(lim.attack);
  m_releaseSpin->LoadPos(lim.releaseShown);
  m_graph->SelectOutput(m_logic.SelectedRow());
}

void CAdv_Seting::Refresh() {
  m_address->setText(QString::fromStdString(g_DeviceIp.Get()));
  m_portValue = g_DevicePort;
  m_port->setText(QString::number(m_portValue));
  settingsbuild::LoadThreshold(m_noiseSpin);
  FillChannelMap();
  ShowMarks();
  LoadLimiter();
}

void CAdv_Seting::EnableLinkControl(bool enable) { m_loadDefault->setEnabled(enable); }

void CAdv_Seting::ShowNetAddress() {
  m_address->setText(QString::fromStdString(g_DeviceIp.Get()));
  m_apply->setEnabled(false);
  m_portValue = g_DevicePort;
  m_port->setText(QString::number(m_portValue));
}

void CAdv_Seting::OnApply() {
  const auto taken = m_logic.Apply(m_address->text().toStdString(), m_port->text().toStdString());
  if (!taken) return;
  m_address->setText(QString::fromStdString(*taken));
  m_portValue = g_DevicePort;
  m_apply->setEnabled(false);
}

void CAdv_Seting::OnLoadDefault() { m_logic.LoadDefault(); }

void CAdv_Seting::OnPortEdited() {
  if (m_port->text().isEmpty()) {
    m_apply->setEnabled(true);
    return;
  }
  const int value = netaddress::PortTyped(m_port->text().toStdString());
  if (QString::number(value) != m_port->text() && value == netaddress::kPortMax) m_port->setText(QString::number(value));
  if (value != m_portValue) m_apply->setEnabled(true);
}

void CAdv_Seting::OnPortFocusLost() {
  const int value = netaddress::PortOnFocusLoss(m_port->text().toStdString());
  if (QString::number(value) != m_port->text()) {
    m_port->setText(QString::number(value));
    m_port->setCursorPosition(1);
  }
}

void CAdv_Seting::OnAddressEdited() {
  if (m_address->text().toStdString() != g_DeviceIp.Get()) m_apply->setEnabled(true);
  m_thresholdEdit->SetActiveLook(false);
  m_voltageEdit->SetActiveLook(false);
}

void CAdv_Seting::OnNoiseChange() {
  const int code = m_noiseSpin->GetPos();
  // "OFF" shown for a stored 0 stays 0: committing it again sends nothing.
  if (code == CSettingsEdits::ThresholdShown(CSettingsEdits::Block5(3))) return;
  m_edits.CommitThreshold(code, true);
}

void CAdv_Seting::SettingsRelay::SendCommand(int command, int index) { m_owner.SendCommand(command, index); }
void CAdv_Seting::SettingsRelay::SetBlock5Pending(int on) { m_owner.SetBlock5Pending(on); }

void CAdv_Seting::OnThresholdChange() {
  const int t = m_thresholdSpin->GetPos();
  m_logic.CommitThreshold(t);
  m_voltageSpin->LoadPos(t);
  m_voltageEdit->SetActiveLook(false);
  m_graph->Refresh();
}

void CAdv_Seting::OnVoltageChange() {
  const int t = m_voltageSpin->GetPos();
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
  menu->setAttribute(Qt::WA_DeleteOnClose, run);
  mixsourcemenu::SetTexts(menu);
  std::array<int, mixsourcemenu::kItems> avail{};
  const auto enabled = CAdvSetingLogic::MixSourceEnabled();
  for (int k = 0; k < mixsourcemenu::kItems; ++k) avail[k] = enabled[k] ? 1 : 0;
  mixsourcemenu::Enable(menu, avail);
  const QList<QAction*> actions = menu->actions();
  for (int k = 0; k < actions.size() && k < mixsourcemenu::kItems; ++k)
    connect(actions[k], &QAction::triggered, this, [this, k] { SetMixSource(k); });
  if (run) menu->popup(m_mixBox->mapToGlobal(QPoint(0, m_mixBox->height() + 2)));
  return menu;
}

void CAdv_Seting::SetMixSource(int k) { m_logic.SetMixSource(k); }

bool CAdv_Seting::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_port && e->type() == QEvent::FocusOut) OnPortFocusLost();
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
    const QRect r = Px(l.x, l.y, 140, 10);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, Text(l.textId));
  }
  for (CNumEdit* e : {m_noiseEdit, m_attackEdit, m_releaseEdit, m_thresholdEdit, m_voltageEdit})
    CSkinPainter::PaintWell(p, e->geometry(), 1);
}
