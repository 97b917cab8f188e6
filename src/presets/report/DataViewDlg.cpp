/*
 * A report dialog that shows one report::ReportTable and hands that same table to printing and
 * export. The constructor only creates and styles the widgets. The first showEvent runs
 * OnInitDialog, which sets the translated texts and calls FillReport, and FillReport rebuilds
 * m_table from the tree. OnBtnPrint and OnBtnExport both read m_table, so what is printed or
 * exported is exactly what the grid shows.
 */
#include "presets/report/DataViewDlg.h"

#include <QDate>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "model/GlobalObjects.h"
#include "model/KTV_Data.h"
#include "model/ProcessState.h"
#include "presets/report/ListCtrlPrint.h"
#include "presets/report/ReportExport.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/WinFont.h"
#include "res/core/StringTable.h"

namespace {
// Template 102, in dialog units.
constexpr int kDataViewWidthUnits = 377;
constexpr int kDataViewHeightUnits = 247;
// These rectangles are in dialog units and become pixels through dlgunits::ToPixels when the
// constructor places each widget.
const QRect kPrintUnits(16, 7, 50, 12);
const QRect kExportUnits(130, 7, 50, 12);
const QRect kListUnits(7, 21, 365, 218);
const QColor kListBack(247, 247, 255);
const QColor kListText(0, 0, 255);
constexpr int kRowHeight = 18;
}  // namespace

// Texts and rows are not set here. They come at the first show, so the language is read when the
// dialog actually opens.
CDataViewDlg::CDataViewDlg(CKTV_Data* data, IPrompts& prompts, IReportPrompts& reportPrompts, std::string startDir,
                           QWidget* parent)
    : QDialog(parent),
      m_pData(data),
      m_prompts(prompts),
      m_reportPrompts(reportPrompts),
      m_startDir(std::move(startDir)) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFont(winfont::Arial(-12));
  setFixedSize(dlgunits::ToPixelsX(kDataViewWidthUnits), dlgunits::ToPixelsY(kDataViewHeightUnits));
  m_btnPrint = new QPushButton(this);
  m_btnPrint->setObjectName(QStringLiteral("report_print"));
  m_btnPrint->setGeometry(dlgunits::ToPixels(kPrintUnits));
  m_btnExport = new QPushButton(this);
  m_btnExport->setObjectName(QStringLiteral("report_export"));
  m_btnExport->setGeometry(dlgunits::ToPixels(kExportUnits));
  m_List = new QTableWidget(this);
  m_List->setObjectName(QStringLiteral("report_list"));
  m_List->setGeometry(dlgunits::ToPixels(kListUnits));
  m_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_List->setShowGrid(true);
  m_List->verticalHeader()->hide();
  // Rows as dense as a report list's, so a screen shows a whole band or two.
  m_List->verticalHeader()->setMinimumSectionSize(kRowHeight);
  m_List->verticalHeader()->setDefaultSectionSize(kRowHeight);
  // The installer reads the widths, never drags them.
  m_List->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_List->horizontalHeader()->setSectionsMovable(false);
  QPalette pal = m_List->palette();
  pal.setColor(QPalette::Base, kListBack);
  pal.setColor(QPalette::Text, kListText);
  m_List->setPalette(pal);
  connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnBtnPrint(); });
  connect(m_btnExport, &QPushButton::clicked, this, [this] { OnBtnExport(); });
}

// The m_initialised guard means that hiding and showing the dialog again does not rebuild the
// table or repeat the texts.
void CDataViewDlg::showEvent(QShowEvent* e) {
  if (!m_initialised) OnInitDialog();
  QDialog::showEvent(e);
}

void CDataViewDlg::OnInitDialog() {
  m_initialised = true;
  setWindowTitle(language::Text(strid::kReportTitle));
  m_btnPrint->setText(language::Text(strid::kReportPrint));
  m_btnExport->setText(language::Text(strid::kReportExport));
  FillReport();
}

void CDataViewDlg::FillReport() {
  // With no tree, an empty ReportTable is used, so the grid shows no columns and printing has no
  // rows.
  m_table = m_pData ? report::ReportTable(*m_pData, g_Chinese != 0) : report::ReportTable();
  const int columns = m_table.ColumnCount();
  const int rows = m_table.RowCount();
  // clear() drops both the items and the header items, so a second call rebuilds from scratch
  // rather than appending.
  m_List->clear();
  m_List->setColumnCount(columns);
  m_List->setRowCount(rows);
  for (int c = 0; c < columns; ++c) {
    auto* head = new QTableWidgetItem(QString::fromStdString(m_table.Title(c)));
    m_List->setHorizontalHeaderItem(c, head);
    m_List->setColumnWidth(c, m_table.Width(c));
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::string text = m_table.Cell(r, c);
      // Empty cells get no item at all; the grid still draws their ruled space.
      if (text.empty()) continue;
      auto* item = new QTableWidgetItem(QString::fromStdString(text));
      item->setTextAlignment(Qt::AlignCenter);
      m_List->setItem(r, c, item);
    }
  }
}

// The heading gets the tree's name on a second line only when that name is non-empty. The footer
// is the product name plus today's date in ISO form. The return value is whatever Print returns,
// so it is false when there are no rows or the print prompt is cancelled.
bool CDataViewDlg::OnBtnPrint() {
  CListCtrlPrint job(m_reportPrompts);
  QString heading = language::Text(strid::kReportTitle);
  if (m_pData && !m_pData->GetName().empty()) heading += QStringLiteral("\n") + QString::fromStdString(m_pData->GetName());
  job.m_strHeading = heading;
  job.m_strFooter = language::Text(strid::kProductName) + QStringLiteral("  ") +
                    QDate::currentDate().toString(Qt::ISODate);
  job.m_strPageFormat = language::Text(strid::kReportPageFormat);
  job.m_pList = &m_table;
  job.m_bLandscape = true;
  return job.Print();
}

// Exports the table built at open time, starting from the folder the program started in.
void CDataViewDlg::OnBtnExport() {
  reportexport::Export(m_table, m_prompts, m_startDir, g_GraphMode, g_Chinese != 0);
}
