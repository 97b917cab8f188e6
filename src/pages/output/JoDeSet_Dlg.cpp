/*
 * Runs a modal dialog whose two read-only tables mirror a JointDebugLogic. Every button hands one
 * step to the logic and then rebuilds both tables from it, so the tables hold no state of their
 * own. The logic is created in OnInitDialog, which the constructor calls last, after all controls
 * exist. Only the channel table's selection flows back, as row indices. OK closes the dialog only
 * when the logic accepts.
 */
#include "pages/output/JoDeSet_Dlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "controls/widgets/WinDefs.h"
#include "model/ProcessState.h"
#include "pages/output/PageBuild.h"
#include "res/AppSetup.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

namespace {

// Arial 10 point, the template's font.
constexpr dlgunits::BaseUnits kJointBase{7, 16};

// Makes a two-column table with no rows, whole-row multi-selection and no editing; rows come only
// from ShowLists.
QTableWidget* MakeList(QWidget* parent, int id, const QRect& place) {
  auto* t = new QTableWidget(0, 2, parent);
  SetDlgCtrlID(t, id);
  t->setGeometry(place);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::ExtendedSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setShowGrid(true);
  t->verticalHeader()->hide();
  t->setColumnWidth(0, 40);
  t->setColumnWidth(1, 110);
  t->horizontalHeader()->setStretchLastSection(true);
  QPalette pal = t->palette();
  pal.setColor(QPalette::Base, QColor(247, 247, 255));
  pal.setColor(QPalette::Text, Qt::black);
  t->setPalette(pal);
  return t;
}

}  // namespace

CJoDeSet_Dlg::CJoDeSet_Dlg(IJointDebugOwner& owner, bool joinMode, int channel, QWidget* parent)
    : QDialog(parent), m_owner(owner), m_joinMode(joinMode), m_channel(channel) {
  // Sizes the dialog at 274 x 197 dialog units, and every control below is placed in the same
  // units.
  pagebuild::SetUpDialog(this, 274, 197, kJointBase);
  auto label = [this](int id, int x) {
    auto* l = new QLabel(this);
    SetDlgCtrlID(l, id);
    l->setGeometry(dlgunits::ToPixels(x, 19, 90, 12, kJointBase));
    return l;
  };
  m_stChannelsTitle = label(kIdChannelsTitle, 22);
  m_stRelationsTitle = label(kIdRelationsTitle, 168);
  m_listChannels = MakeList(this, kIdChannels, dlgunits::ToPixels(21, 33, 90, 134, kJointBase));
  m_listRelations = MakeList(this, kIdRelations, dlgunits::ToPixels(166, 33, 90, 134, kJointBase));
  m_btnAdd = pagebuild::AddButton(this, kIdAdd, dlgunits::ToPixels(129, 92, 21, 13, kJointBase));
  m_btnRemoveAll = pagebuild::AddButton(this, kIdRemoveAll, dlgunits::ToPixels(129, 145, 21, 13, kJointBase));
  const int ys[4] = {61, 81, 106, 125};
  // Buttons k = 0..3 show >>1..>>4 and ask the logic to join relation k + 1; the plain >> button
  // is transfer 0, in OnAdd.
  for (int k = 0; k < 4; ++k) {
    m_btnTo[k] = pagebuild::AddButton(this, kIdTo[k], dlgunits::ToPixels(129, ys[k], 21, 13, kJointBase));
    m_btnTo[k]->setText(QStringLiteral(">>%1").arg(k + 1));
    connect(m_btnTo[k], &QPushButton::clicked, this, [this, k] { OnToRelation(k + 1); });
  }
  m_btnAdd->setText(QStringLiteral(">>"));
  m_btnRemoveAll->setText(QStringLiteral("<<"));
  m_btnOK = pagebuild::AddButton(this, 1, dlgunits::ToPixels(226, 174, 29, 12, kJointBase));
  m_btnOK->setDefault(true);
  connect(m_btnAdd, &QPushButton::clicked, this, &CJoDeSet_Dlg::OnAdd);
  connect(m_btnRemoveAll, &QPushButton::clicked, this, &CJoDeSet_Dlg::OnRemoveAll);
  connect(m_btnOK, &QPushButton::clicked, this, &CJoDeSet_Dlg::OnOK);
  connect(m_listChannels, &QTableWidget::itemSelectionChanged, this, &CJoDeSet_Dlg::OnChannelSelection);
  OnInitDialog();
}

CJoDeSet_Dlg::~CJoDeSet_Dlg() = default;

void CJoDeSet_Dlg::OnInitDialog() {
  const bool chinese = g_Chinese != 0;
  // The logic is built here from the owner, mode, channel and language; Start fills it before the
  // first ShowLists.
  m_logic = std::make_unique<JointDebugLogic>(m_owner, m_joinMode, m_channel, chinese);
  setWindowTitle(language::Text(strid::kJointCaption));
  m_btnOK->setText(language::Text(strid::kJointOk));
  m_stChannelsTitle->setText(language::Text(strid::kJointOperable));
  m_stRelationsTitle->setText(language::Text(strid::kJointRelations));
  QFont font = g_FontArial16;
  // Chinese text is drawn bold.
  font.setBold(chinese);
  for (QWidget* w : {static_cast<QWidget*>(m_listChannels), static_cast<QWidget*>(m_listRelations),
                     static_cast<QWidget*>(m_stChannelsTitle), static_cast<QWidget*>(m_stRelationsTitle)})
    w->setFont(font);
  const QStringList titles = {QStringLiteral("ID"), language::Text(strid::kJointColumnName)};
  m_listChannels->setHorizontalHeaderLabels(titles);
  m_listRelations->setHorizontalHeaderLabels(titles);
  m_logic->Start();
  ShowLists();
}

void CJoDeSet_Dlg::ShowLists() {
  auto fill = [this](QTableWidget* t, const std::vector<JointDebugLogic::Row>& rows) {
    // Selection signals are blocked while a table is cleared and refilled, so the rebuild does not
    // send the logic an emptied selection through OnChannelSelection.
    const QSignalBlocker quiet(t);
    t->clearSelection();
    t->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      auto* id = new QTableWidgetItem(QString::fromStdString(rows[r].id));
      id->setTextAlignment(Qt::AlignCenter);
      t->setItem(r, 0, id);
      t->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(m_logic->ChannelName(rows[r].channel))));
    }
  };
  fill(m_listChannels, m_logic->ChannelRows());
  fill(m_listRelations, m_logic->RelationRows());
  // The >> button shows only in new-group mode. Each >>k shows only in join mode, and only while
  // the logic reports relation k as usable.
  m_btnAdd->setVisible(!m_joinMode);
  for (int k = 0; k < 4; ++k) m_btnTo[k]->setVisible(m_joinMode && m_logic->RelationUsable(k + 1));
}

void CJoDeSet_Dlg::OnChannelSelection() {
  std::vector<int> rows;
  // Passes the rows now selected, which may be none.
  for (const QModelIndex& i : m_listChannels->selectionModel()->selectedRows()) rows.push_back(i.row());
  m_logic->SelectChannelRows(rows);
}

void CJoDeSet_Dlg::OnAdd() {
  // Transfer 0 is the new-group move; both tables are then rebuilt from the logic's result.
  m_logic->Transfer(0);
  ShowLists();
}

void CJoDeSet_Dlg::OnToRelation(int k) {
  m_logic->Transfer(k);
  ShowLists();
}

void CJoDeSet_Dlg::OnRemoveAll() {
  m_logic->RemoveAll();
  ShowLists();
}

void CJoDeSet_Dlg::OnOK() {
  // When the logic refuses, the dialog stays open unchanged.
  if (m_logic->Ok()) done(QDialog::Accepted);
}

QPushButton* CJoDeSet_Dlg::Button(int id) const {
  // Id 1 is the OK button; an id that matches no button gives null.
  if (id == 1) return m_btnOK;
  if (id == kIdAdd) return m_btnAdd;
  if (id == kIdRemoveAll) return m_btnRemoveAll;
  for (int k = 0; k < 4; ++k)
    if (kIdTo[k] == id) return m_btnTo[k];
  return nullptr;
}
