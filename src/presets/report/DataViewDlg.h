// The parameter report: every parameter line of the tree by channel, in a
// read-only table the installer prints or exports to a spreadsheet. The
// table is built from the tree when the dialog opens; the dialog keeps no
// state between runs. The opener passes the tree, the prompts and the folder
// the program started in.
#pragma once

#include <QDialog>
#include <string>

#include "presets/report/core/ReportModel.h"

class CKTV_Data;
class IPrompts;
class IReportPrompts;
class QPushButton;
class QTableWidget;

class CDataViewDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kIdPrint = 1366;
  static constexpr int kIdList = 1367;
  static constexpr int kIdExport = 1369;

  CDataViewDlg(CKTV_Data* data, IPrompts& prompts, IReportPrompts& reportPrompts, std::string startDir,
               QWidget* parent = nullptr);

  QPushButton* PrintButton() const { return m_btnPrint; }
  QPushButton* ExportButton() const { return m_btnExport; }
  QTableWidget* List() const { return m_List; }
  const report::ReportTable& Table() const { return m_table; }

  // Handlers (tests call them too).
  void OnInitDialog();
  void FillReport();
  bool OnBtnPrint();
  void OnBtnExport();

 protected:
  void showEvent(QShowEvent* e) override;  // OnInitDialog, once

 private:
  CKTV_Data* m_pData;
  IPrompts& m_prompts;
  IReportPrompts& m_reportPrompts;
  std::string m_startDir;
  QPushButton* m_btnExport = nullptr;
  QPushButton* m_btnPrint = nullptr;
  QTableWidget* m_List = nullptr;
  report::ReportTable m_table;
  bool m_initialised = false;
};
