/*
 * Builds the output page, the master panel, twelve output strips and the mixing matrix into the
 * shared FormPages, then forwards the view's updates to them. BuildOutputPages and BuildMatrix run
 * at form set-up. Each later call reads the page pointer again and does nothing while that page is
 * null. Strips are loaded from the data tree by LoadStrip. A language switch re-skins the strips,
 * master panel, output page and matrix together.
 */
#include "app/FormPagesOps.h"

#include "controls/fields/FStatic.h"
#include "controls/fields/NumEdit.h"
#include "controls/widgets/BitButton.h"
#include "app/LinkGroupsOwner.h"
#include "app/MatrixOwner.h"
#include "app/OutputPagesOwner.h"
#include "controls/widgets/WinDefs.h"
#include "model/GlobalObjects.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/SpeakerTypes.h"
#include "pages/input/matrix/MixInPutCom.h"
#include "pages/input/settings/InputNoiseDlg.h"
#include "pages/input/system/Adv_Seting.h"
#include "pages/output/GainDlg.h"
#include "pages/output/OutRoute_Dlg.h"
#include "pages/output/OutputDlg.h"
#include "pages/output/OutputMap.h"
#include "res/Language.h"

namespace {

// Controls of an output strip the form reaches.
constexpr int kStripLinkButton = 2830;
// The master panel's delay units: ms, cm, inch (the output page's texts).
constexpr int kUnitTexts[] = {5056, 5057, 5058};

}  // namespace

void FormPagesOps::BuildOutputPages(IPrompts& prompts, QWidget* form, QWidget* container, OutputPagesOwner& owner,
                                    LinkGroupsOwner& links) {
  CKTV_Data& tree = m_tree;
  // The output page fills the page container; it shows with the first
  // image or the initial page choice.
  m_pages.outputPage = new COutputDlg(prompts, container);
  // The data is attached before RefreshPage so the first refresh reads the tree.
  m_pages.outputPage->AttachData(&tree);
  m_pages.outputPage->ShowWindow(SW_HIDE);
  m_pages.outputPage->move(0, 0);
  m_pages.outputPage->SetOwner(&owner);
  // The page's map, when it has one, reports to the same owner.
  if (COutputMap* map = m_pages.outputPage->Map()) map->SetOwner(&owner);
  m_pages.outputPage->RefreshPage();

  m_pages.gainPanel = new CGainDlg(form);
  m_pages.gainPanel->SetBackBitmap(739);
  m_pages.gainPanel->SetOwner(&owner);
  m_pages.gainPanel->SetUnitSelectorBitmaps(1148, 1147);
  m_pages.gainPanel->ResetUnitItems();
  // Unit items follow the order of kUnitTexts, so selection 0 is the first of them, ms.
  for (int textId : kUnitTexts) m_pages.gainPanel->AddUnitItem(language::Text(textId));
  m_pages.gainPanel->SetUnitSel(0);
  m_pages.gainPanel->SetSliderBitmaps(357, 357);
  m_pages.gainPanel->SetSliderThumb(358, 282);
  m_pages.gainPanel->SetSliderRange(0, 66, false);
  m_pages.gainPanel->setGeometry(6, 516, 94, 203);
  m_pages.gainPanel->show();

  // Strips go left to right 97 px apart: strip 0 at x 111 and strip 11 at x 1178, ending at 1269.
  for (int i = 0; i < device::kOutputCount; ++i) {
    auto* strip = new COutRoute_Dlg(i, form);
    m_pages.strips[static_cast<size_t>(i)] = strip;
    strip->SetBackBitmap(1151);
    // Three select bitmaps per output, stepping by 3: output 2 takes 824, 823 and 825.
    strip->SetSelectBitmaps(818 + 3 * i, 817 + 3 * i, 819 + 3 * i);
    strip->SetGainSliderBitmaps(281, 281);
    strip->SetGainSliderThumb(358, 280);
    strip->setGeometry(111 + 97 * i, 516, 91, 210);
    strip->show();
    // Each strip shows the tree's data for its own output.
    strip->SetOutData(tree.GetOutData(i));
    strip->SetParentOwner(&owner);
    strip->SetSelected(false);
    strip->UpdateSpeakerTypeLabel();
    // One bit per output for the link groups: output 3 gets mask 8.
    strip->SetLinkMask(1 << i);
    strip->SetLinkOwner(&links);
  }
  // Only the current output's strip starts selected; a current output outside the strips leaves
  // none selected.
  if (COutRoute_Dlg* current = Strip(g_CurOutput)) current->SetSelected(true);
}

void FormPagesOps::BuildMatrix(QWidget* container, MatrixOwner& owner) {
  // Behind the output page until the Mixer button brings it to the front.
  m_pages.matrix = new CMixInPutCom(container);
  m_pages.matrix->move(0, 0);
  m_pages.matrix->hide();
  // Columns are made after the matrix is placed and hidden, over the same tree as the strips.
  m_pages.matrix->CreateColumns(&owner, &m_tree);
}

void FormPagesOps::LoadStrip(int i) {
  COutRoute_Dlg* strip = Strip(i);
  CKTV_OutData* out = m_tree.GetOutData(i);
  // Nothing is loaded when either the strip or its data is null.
  if (!strip || !out) return;
  strip->UpdateSpeakerTypeLabel();
  strip->SetGain(out->GetGain());
  strip->SetDelay(out->GetDelay());
  strip->SetOutputOn(out->GetOn());
  strip->SetPhase(out->GetPolarity());
  // Each of the speaker::kMixInputs mix levels is copied to the strip's matching input.
  for (int k = 0; k < speaker::kMixInputs; ++k) strip->SetMixInput(k, out->GetMixLevel(k));
}

void FormPagesOps::ApplyOutputPagesLanguage(bool chinese) {
  if (m_pages.gainPanel) {
    m_pages.gainPanel->SetBackBitmap(chinese ? 739 : 1153);
    // The unit selector keeps its choice through the switch.
    const int unit = m_pages.gainPanel->GetUnitSel();
    m_pages.gainPanel->ResetUnitItems();
    for (int textId : kUnitTexts) m_pages.gainPanel->AddUnitItem(language::Text(textId));
    // A negative saved selection falls back to the first unit.
    m_pages.gainPanel->SetUnitSel(unit < 0 ? 0 : unit);
    m_pages.gainPanel->VolumeEdit()->RefreshOffText();
    m_pages.gainPanel->ApplyLanguage();
  }
  for (COutRoute_Dlg* strip : m_pages.strips) {
    if (!strip) continue;
    strip->SetBackBitmap(chinese ? 1151 : 1152);
    strip->SetPhaseBitmapSet(chinese ? 1 : 0);
    // The off text is refreshed only when switching away from Chinese.
    if (!chinese) strip->GainEdit()->RefreshOffText();
    strip->UpdateSpeakerTypeLabel();
  }
  if (m_pages.outputPage) m_pages.outputPage->ApplyLanguage();
  if (m_pages.matrix) {
    m_pages.matrix->UpdateTips();
    m_pages.matrix->update();
  }
}

void FormPagesOps::ShowOutputPage(bool show) {
  if (m_pages.outputPage) m_pages.outputPage->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void FormPagesOps::ShowMatrix(bool show) {
  if (m_pages.matrix) m_pages.matrix->setVisible(show);
}

bool FormPagesOps::MatrixInFront() const { return m_pages.matrix && !m_pages.matrix->isHidden(); }

void FormPagesOps::ShowStrips(bool show) {
  // Recorded even when no strip has been built yet.
  m_stripsShown = show;
  for (COutRoute_Dlg* strip : m_pages.strips)
    if (strip) strip->setVisible(show);
}

void FormPagesOps::ShowMasterLevel(int level, bool muted) {
  if (!m_pages.gainPanel) return;
  m_pages.gainPanel->SetVolume(level);
  m_pages.gainPanel->MasterButton()->SetCheck(muted);
  m_pages.gainPanel->update();
}

void FormPagesOps::ShowStripSpeakerTypes() {
  for (COutRoute_Dlg* strip : m_pages.strips)
    if (strip) strip->UpdateSpeakerTypeLabel();
}

void FormPagesOps::OutputPageShowChannel() {
  if (m_pages.outputPage) m_pages.outputPage->ShowChannel();
}

void FormPagesOps::ReloadStripsAndPage() {
  if (m_pages.outputPage) m_pages.outputPage->RefreshPage();
  if (m_pages.matrix) m_pages.matrix->ReloadLevels();
  // The page and matrix are refreshed first, then each of the 12 strips from the tree.
  for (int i = 0; i < device::kOutputCount; ++i) LoadStrip(i);
}

void FormPagesOps::ReloadAdvancedDialog() {
  // Reaches the dialog through its global pointer; nothing happens while it is closed.
  if (g_pNoiseDlg) g_pNoiseDlg->ReloadValues();
}

void FormPagesOps::AdvancedShowNetAddress() {
  if (g_pAdvancedDlg) g_pAdvancedDlg->ShowNetAddress();
}

// True while the advanced dialog exists.
bool FormPagesOps::AdvancedNetDialogOpen() { return !g_pAdvancedDlg.isNull(); }

// -1 stands for no master panel built.
int FormPagesOps::GetMasterVolume() { return m_pages.gainPanel ? m_pages.gainPanel->GetVolume() : -1; }

// False without a master panel.
bool FormPagesOps::IsMasterMuteChecked() { return m_pages.gainPanel && m_pages.gainPanel->MasterButton()->GetCheck(); }

void FormPagesOps::SetMasterMuteCheck(bool checked) {
  if (m_pages.gainPanel) m_pages.gainPanel->MasterButton()->SetCheck(checked);
}

void FormPagesOps::SetStripSelected(int output, bool selected) {
  if (COutRoute_Dlg* strip = Strip(output)) strip->SetSelected(selected);
}

void FormPagesOps::ShowStripSpeakerType(int output) {
  if (COutRoute_Dlg* strip = Strip(output)) strip->UpdateSpeakerTypeLabel();
}

void FormPagesOps::ShowStripGain(int output, int gain) {
  if (COutRoute_Dlg* strip = Strip(output)) strip->SetGain(gain);
}

bool FormPagesOps::IsStripShownOn(int output) {
  const COutRoute_Dlg* strip = Strip(output);
  return strip && strip->GetOn() != 0;
}

void FormPagesOps::ShowStripOn(int output, bool on) {
  if (COutRoute_Dlg* strip = Strip(output)) strip->SetOutputOn(on ? 1 : 0);
}

bool FormPagesOps::IsStripLinkChecked(int output) {
  const COutRoute_Dlg* strip = Strip(output);
  // The strip's link button is reached through its control id.
  return strip && strip->Button(kStripLinkButton)->GetCheck();
}

void FormPagesOps::SetStripLinkCheck(int output, bool checked) {
  if (COutRoute_Dlg* strip = Strip(output)) strip->Button(kStripLinkButton)->SetCheck(checked);
}

void FormPagesOps::ShowStripMixInput(int output, int input, bool on) {
  if (COutRoute_Dlg* strip = Strip(output)) strip->SetMixInput(input, on ? 1 : 0);
}

void FormPagesOps::SetStripDelayUnit(int output, int unit) {
  if (COutRoute_Dlg* strip = Strip(output)) strip->SetDelayUnit(unit);
}

void FormPagesOps::MatrixUpdateSkin(int column) {
  if (m_pages.matrix) m_pages.matrix->UpdateSkin(column);
}

void FormPagesOps::MatrixRepaintColumn(int column) {
  if (m_pages.matrix) m_pages.matrix->RepaintColumn(column);
}

void FormPagesOps::MatrixReloadColumn(int column) {
  if (m_pages.matrix) m_pages.matrix->ReloadColumn(column);
}

void FormPagesOps::MatrixStripMixInput(int column, int input, bool on) {
  if (m_pages.matrix) m_pages.matrix->OnStripMixInput(column, input, on);
}

void FormPagesOps::OutputPageRedrawLinkedCurves(int output) {
  if (m_pages.outputPage) m_pages.outputPage->RedrawLinkedCurves(output);
}

void FormPagesOps::OutputPageLoadCrossover() {
  if (m_pages.outputPage) m_pages.outputPage->LoadCrossover();
}

void FormPagesOps::OutputPageLoadEqBands() {
  if (m_pages.outputPage) m_pages.outputPage->LoadEqBands();
}

void FormPagesOps::OutputPageRedrawGraph() {
  if (m_pages.outputPage) m_pages.outputPage->Graph()->Redraw(-1);
}

void FormPagesOps::OutputPageSetOutputOn(int output, int on) {
  if (m_pages.outputPage) m_pages.outputPage->SetOutputOn(output, on);
}

void FormPagesOps::OutputPageSetDelay(int output, int code) {
  if (m_pages.outputPage) m_pages.outputPage->SetDelay(output, code);
}

void FormPagesOps::OutputPageSetPhase(int output, int phase) {
  if (m_pages.outputPage) m_pages.outputPage->SetPhase(output, phase);
}

void FormPagesOps::OutputPageCheckMapLock() {
  // Reaches the map's logic only when both the page and its map exist.
  if (COutputMap* map = m_pages.outputPage ? m_pages.outputPage->Map() : nullptr) map->Logic().CheckMapLock();
}
