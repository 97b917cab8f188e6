// The main form's page operations: what the program's logic asks of the
// output page, the mixing matrix, the 12 strips, the master panel and the
// network dialog (IMainForm), done on the pages the form keeps (FormPages).
// The main view derives from it and implements the rest of IMainForm, what
// is the form's own (its buttons, selectors, preset name and lock notice),
// so the logic reaches both halves through the one interface. A page not
// made yet is null and its calls do nothing.
//
// UI thread only.
#pragma once

#include "app/FormPages.h"
#include "logic/MainForm.h"

class CKTV_Data;
class IPrompts;
class LinkGroupsOwner;
class MatrixOwner;
class OutputPagesOwner;
class QWidget;

class FormPagesOps : public IMainForm {
 public:
  explicit FormPagesOps(CKTV_Data& tree) : m_tree(tree) {}

  // --- IFormView: the pages' part ---------------------------------------------
  void ShowOutputPage(bool show) override;
  void ShowMatrix(bool show) override;
  void ShowStrips(bool show) override;
  void ShowMasterLevel(int level, bool muted) override;
  void ShowStripSpeakerTypes() override;
  void OutputPageShowChannel() override;
  void ReloadStripsAndPage() override;
  void ReloadAdvancedDialog() override;

  // --- IMainForm: the pages' part ---------------------------------------------
  int GetMasterVolume() override;
  bool IsMasterMuteChecked() override;
  void SetMasterMuteCheck(bool checked) override;
  void SetStripSelected(int output, bool selected) override;
  void ShowStripSpeakerType(int output) override;
  void ShowStripGain(int output, int gain) override;
  bool IsStripShownOn(int output) override;
  void ShowStripOn(int output, bool on) override;
  bool IsStripLinkChecked(int output) override;
  void SetStripLinkCheck(int output, bool checked) override;
  void ShowStripMixInput(int output, int input, bool on) override;
  void SetStripDelayUnit(int output, int unit) override;
  void MatrixUpdateSkin(int column) override;
  void MatrixRepaintColumn(int column) override;
  void MatrixReloadColumn(int column) override;
  void MatrixStripMixInput(int column, int input, bool on) override;
  void OutputPageRedrawLinkedCurves(int output) override;
  void OutputPageLoadCrossover() override;
  void OutputPageLoadEqBands() override;
  void OutputPageRedrawGraph() override;
  // The output page's map lock comes with its map operations.
  void OutputPageCheckMapLock() override;
  void OutputPageSetOutputOn(int output, int on) override;
  void OutputPageSetDelay(int output, int code) override;
  void OutputPageSetPhase(int output, int phase) override;
  // The network dialog, while it is open, shows g_DeviceIp and g_DevicePort.
  void AdvancedShowNetAddress() override;
  bool AdvancedNetDialogOpen() override;

  // --- Inspection (tests, the shell) ------------------------------------------
  COutputDlg* OutputPage() const { return m_pages.outputPage; }
  CMixInPutCom* Matrix() const { return m_pages.matrix; }
  bool MatrixInFront() const;
  CDisplayDlg* TransferWindow() const { return m_pages.displayDlg; }
  COutRoute_Dlg* Strip(int output) const { return m_pages.Strip(output); }
  CGainDlg* MasterPanel() const { return m_pages.gainPanel; }
  bool StripsShown() const { return m_stripsShown; }

 protected:
  // Makes the output page (in the page container), the master panel and the
  // strips (on the form) and gives them their owners.
  void BuildOutputPages(IPrompts& prompts, QWidget* form, QWidget* container, OutputPagesOwner& owner,
                        LinkGroupsOwner& links);
  // The mixing matrix, hidden behind the output page in the page container.
  void BuildMatrix(QWidget* container, MatrixOwner& owner);

  // Strip `i` shows output i's values.
  void LoadStrip(int i);
  void ApplyOutputPagesLanguage(bool chinese);

  FormPages m_pages;

 private:
  CKTV_Data& m_tree;
  bool m_stripsShown = true;
};
