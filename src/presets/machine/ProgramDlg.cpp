/*
 * Lays out the machine-preset dialog in dialog units, sets up its seven-row, two-column grid on
 * each show, and routes user actions to MachinePresetFlows by the current mode. The Action button
 * and the grid's right-click commands start a flow at once on the focused or right-clicked row.
 * Double-clicks, finished label edits and Delete presses record the row and queue the flow, so it
 * runs after the grid's handler returns. The flows report back through SetCellText and
 * AskPresetName; the latter opens a CSaveDlg unless another entry was set.
 */
#include "presets/machine/ProgramDlg.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include "logic/Prompts.h"
#include "presets/grid/ComboGridCtrl.h"
#include "presets/grid/core/GridRecords.h"
#include "presets/machine/SaveDlg.h"
#include "res/AppSetup.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/WinFont.h"
#include "res/core/StringTable.h"

// Set in OnInitDialog; the QPointer turns null by itself if the dialog is destroyed.
QPointer<CProgramDlg> g_pPresetDlg;

namespace {
// Template 170, in dialog units.
constexpr int kProgramWidthUnits = 245;
constexpr int kProgramHeightUnits = 120;
const QRect kGridUnits(21, 4, 201, 92);
const QRect kActionUnits(52, 101, 50, 14);
const QRect kQuitUnits(141, 101, 50, 14);
constexpr int kGridId = 2724;
// One fixed heading row plus the six presets.
constexpr int kRows = 7;
// Pixel width of the name column; the number column gets the rest of the grid's width.
constexpr int kNameWidth = 262;
constexpr uint32_t kCellFormat = 0x8025;  // centred, single line, end ellipsis
constexpr COLORREF kGridLines = 0xFF9933;  // RGB(51, 153, 255)
}  // namespace

CProgramDlg::CProgramDlg(IPresetDevice& device, IPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_flows(device, prompts, *this) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFont(winfont::Arial(-12));
  setFixedSize(dlgunits::ToPixelsX(kProgramWidthUnits), dlgunits::ToPixelsY(kProgramHeightUnits));
  m_grid = new CComboGridCtrl(this);
  m_grid->Create(dlgunits::ToPixels(kGridUnits), this, kGridId);
  m_grid->SetOwner(this);
  m_btnAction = new QPushButton(this);
  m_btnAction->setObjectName(QStringLiteral("preset_action"));
  m_btnAction->setGeometry(dlgunits::ToPixels(kActionUnits));
  // Enter belongs to the grid: no button answers it.
  m_btnAction->setAutoDefault(false);
  m_btnAction->setDefault(false);
  m_btnQuit = new QPushButton(this);
  m_btnQuit->setObjectName(QStringLiteral("preset_quit"));
  m_btnQuit->setGeometry(dlgunits::ToPixels(kQuitUnits));
  m_btnQuit->setAutoDefault(false);
  connect(m_btnAction, &QPushButton::clicked, this, &CProgramDlg::OnAction);
  connect(m_btnQuit, &QPushButton::clicked, this, [this] { done(prompt::kCancel); });
  // Default name entry: a modal CSaveDlg for the slot, giving no name unless it ends with OK, and
  // otherwise the typed text as UTF-8.
  m_nameEntry = [this](int slot) -> std::optional<std::string> {
    CSaveDlg dlg(this);
    dlg.m_nSlot = slot;
    if (dlg.exec() != prompt::kOk) return std::nullopt;
    return dlg.m_strName.toStdString();
  };
}

void CProgramDlg::OnInitDialog() {
  // Row 1 is the first preset, below the heading row, so every remembered row starts there.
  m_saveRow = m_loadRow = m_deleteRow = 1;
  CComboGridCtrl& g = *m_grid;
  g.SetRowCount(kRows);
  g.SetFixedRowCount(1);
  g.SetColumnCount(2);
  g.SetFixedColumnCount(1);
  g.SetRowResize(false);
  g.SetSingleRowSelection(true);
  g.SetEditable(false);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < 2; ++c) {
      GridItem item;
      item.row = r;
      item.col = c;
      item.mask = gridmask::kText | gridmask::kFormat;
      item.format = kCellFormat;
      g.SetItem(&item);
    }
  // Selects the whole of row 1, to match the focus cell set below.
  g.SetSelectedRange(1, 0, 1, g.GetColumnCount() - 1);
  g.EnsureVisible(1, 0);
  g.SetGridColor(kGridLines);
  g.OnSetFont(GridLogFont{"Arial", 16, 400, false});
  // All six presets in view, no scroll bars: the rows share the grid
  // window's height and column 0 takes what column 1 leaves. The window is
  // measured whole, bars or not, and the bars' ranges follow the new sizes
  // at once: the ranges of the font's default rows (seven of them are
  // taller than the window) would otherwise show both bars as soon as the
  // dialog's events run, and the bars would then keep themselves there.
  const QRect view = g.contentsRect();
  // Integer division: a view 200 pixels high gives rows of 28, so 196 pixels are used and 4 stay
  // empty instead of overflowing.
  for (int r = 0; r < kRows; ++r) g.SetRowHeight(r, view.height() / kRows);
  g.SetColumnWidth(1, kNameWidth);
  // std::max keeps column 0 at least one pixel wide even when the view is narrower than the name
  // column.
  g.SetColumnWidth(0, std::max(1, view.width() - kNameWidth));
  g.UpdateScrollRanges();
  // Rows 1..6 get their numbers and stored names here; row 0 gets its headings from
  // ApplyModeTexts.
  m_flows.FillRows();
  g.SetFocusCell(1, 1);
  ApplyModeTexts();
  update();
  g_pPresetDlg = this;
}

void CProgramDlg::ApplyModeTexts() {
  m_grid->SetEditable(false);
  static constexpr int kCaptions[] = {strid::kPresetLoadCaption, strid::kPresetSaveAsCaption,
                                      strid::kPresetDeleteCaption};
  static constexpr int kActions[] = {strid::kPresetLoadAction, strid::kPresetSaveAction,
                                     strid::kPresetDeleteAction};
  // An out-of-range mode falls back to the load texts, so the arrays are never indexed outside
  // 0..2; mode 5 shows Load, while OnAction does nothing for it.
  const int mode = m_nMode >= 0 && m_nMode <= 2 ? m_nMode : 0;
  setWindowTitle(language::Text(kCaptions[mode]));
  m_btnAction->setText(language::Text(kActions[mode]));
  m_grid->SetItemText(0, 0, language::Text(strid::kPresetNoHeading).toStdString());
  m_grid->SetItemText(0, 1, language::Text(strid::kPresetNameHeading).toStdString());
  m_btnQuit->setText(language::Text(strid::kMsgBoxQuit));
}

void CProgramDlg::OnAction() {
  // The focused cell's row; the heading row 0 is dropped by the flows' range check.
  const int row = m_grid->GetFocusCell().row;
  switch (m_nMode) {
    case machinepresets::kModeLoad: m_loadRow = row; m_flows.Load(row); break;
    case machinepresets::kModeSaveAs: m_saveRow = row; m_flows.SaveAs(row); break;
    case machinepresets::kModeDelete: m_deleteRow = row; m_flows.Delete(row); break;
    default: break;
  }
}

// Each one reads the row stored before the request was queued, so the flow acts on the row the
// notice named.
void CProgramDlg::OnSaveRequest() { m_flows.SaveAs(m_saveRow); }
void CProgramDlg::OnLoadRequest() { m_flows.Load(m_loadRow); }
void CProgramDlg::OnDeleteRequest() { m_flows.Delete(m_deleteRow); }

void CProgramDlg::PostRequest(void (CProgramDlg::*handler)()) {
  // Queued, so the handler runs from the event loop after the current grid notice has returned.
  QMetaObject::invokeMethod(this, handler, Qt::QueuedConnection);
}

long CProgramDlg::OnGridNotify(const GridNotify& n) {
  switch (n.code) {
    case gridnotify::kDblClk:
      if (m_nMode == machinepresets::kModeLoad) {
        m_loadRow = n.row;
        PostRequest(&CProgramDlg::OnLoadRequest);
      } else if (m_nMode == machinepresets::kModeSaveAs) {
        m_saveRow = n.row;
        PostRequest(&CProgramDlg::OnSaveRequest);
      } else if (m_nMode == machinepresets::kModeDelete) {
        m_deleteRow = n.row;
        PostRequest(&CProgramDlg::OnDeleteRequest);
      }
      break;
    // Any finished label edit queues a save for its row, whatever the mode.
    case gridnotify::kEndLabelEdit:
      m_saveRow = n.row;
      PostRequest(&CProgramDlg::OnSaveRequest);
      break;
    case gridnotify::kDeleteItem:
      // The grid empties the cell first; the question waits for its handling
      // to finish.
      m_deleteRow = n.row;
      PostRequest(&CProgramDlg::OnDeleteRequest);
      break;
    default: break;
  }
  return 0;
}

void CProgramDlg::OnGridClick(int) {}

void CProgramDlg::OnGridCommand(int command) {
  // Commands come from the grid's popup, so the row is the right-clicked cell, not the focus cell.
  const int row = m_grid->GetRightClickCell().row;
  switch (command) {
    case gridcmd::kLoad: m_loadRow = row; m_flows.Load(row); break;
    case gridcmd::kSaveAs: m_saveRow = row; m_flows.SaveAs(row); break;
    case gridcmd::kDelete: m_deleteRow = row; m_flows.Delete(row); break;
    default: break;
  }
}

std::optional<std::string> CProgramDlg::AskPresetName(int slot) { return m_nameEntry(slot); }

void CProgramDlg::SetCellText(int row, int col, const std::string& text) {
  m_grid->SetItemText(row, col, text);
  m_grid->RedrawCell(row, col);
}

void CProgramDlg::reject() { done(prompt::kCancel); }

void CProgramDlg::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Accepting the event keeps QDialog from running reject on Esc, so only Quit or the close box
    // end the dialog.
    case Qt::Key_Escape: setFocus(Qt::OtherFocusReason); e->accept(); return;
    default: QDialog::keyPressEvent(e);
  }
}

void CProgramDlg::showEvent(QShowEvent* e) {
  OnInitDialog();
  QDialog::showEvent(e);
}

void CProgramDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The application's dialog brush once it is made; the same colour before.
  p.fillRect(rect(), g_DialogBrush.style() != Qt::NoBrush ? g_DialogBrush : QBrush(QColor(227, 228, 238)));
}
