/*
 * Walks the program's screens one by one, makes each visible and laid out, and hands its name and
 * top widget to the caller's visitor. Form and FormLinked work the main window through real
 * clicks, and Others builds every dialog, page and panel it can reach. Idle runs between each
 * change and each visit. Both FormLinked and Others change the shared link state, g_LinkActive and
 * g_LinkGroup, and put back whatever they changed before they return.
 */
#include "support/ScreenWalk.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <memory>
#include <utility>

#include "app/DisplayDlg.h"
#include "app/TarvexApp.h"
#include "app/TarvexView.h"
#include "controls/widgets/BitButton.h"
#include "logic/FormLayout.h"
#include "logic/TarvexDoc.h"
#include "model/KTV_Data.h"
#include "model/ProcessState.h"
#include "pages/input/inputpage/InPutDlg.h"
#include "pages/input/system/AddSet_Dlg.h"
#include "pages/input/system/Adv_Seting.h"
#include "pages/output/Level_Delay_Dlg.h"
#include "pages/output/NewDelayDlg.h"
#include "pages/output/PhaseSettingDlg.h"
#include "support/ModalDriver.h"

void ScreenWalk::Idle() {
  // Runs several passes because handling one round of events can post more, such as a layout that
  // asks for a paint; a single pass would leave that work for later.
  for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

namespace {

void ShowPage(CTarvexView& view, bool mixer) {
  CBitButton* swap = view.Bit(form::kPageSwap);
  // Clicks only when the check state differs from the wanted page, so a second call for the same
  // page changes nothing. A real click lets the view's own handler switch the page.
  if (swap->GetCheck() != mixer) QTest::mouseClick(swap, Qt::LeftButton);
  ScreenWalk::Idle();
}

}  // namespace

void ScreenWalk::Form(const Visit& see) {
  CTarvexView& view = *m_app.View();
  QWidget* frame = view.window();
  ShowPage(view, false);
  // Both pages are pictured through the same window, since swapping pages changes what that one
  // window holds.
  see(QStringLiteral("form/output"), frame);
  ShowPage(view, true);
  see(QStringLiteral("form/mixer"), frame);
  // Ends on the output page, which the later walks expect as their start.
  ShowPage(view, false);
}

void ScreenWalk::FormLinked(const Visit& see) {
  CTarvexView& view = *m_app.View();
  ShowPage(view, false);
  CBitButton* link = view.Bit(form::kStereoLink);
  // A form built without the link button gives no picture at all.
  if (!link) return;
  // Remembers whether the link was already on, so the walk undoes only what it turned on itself.
  const bool was = g_LinkActive != 0;
  {
    // The link asks which side leads: left to right, as it offers.
    ModalDriver driver({[](QWidget* modal) {
      if (auto* dlg = qobject_cast<QDialog*>(modal)) dlg->accept();
    }});
    // The click happens while the driver lives, so the question it raises is answered by accepting
    // it instead of blocking the walk.
    if (!was) QTest::mouseClick(link, Qt::LeftButton);
  }
  Idle();
  // Pictured only when the link really took, so a refused or failed link gives no shot.
  if (g_LinkActive) see(QStringLiteral("form/output-linked"), view.window());
  if (!was && g_LinkActive) QTest::mouseClick(link, Qt::LeftButton);
  Idle();
}

void ScreenWalk::Others(const Visit& see) {
  CTarvexView& view = *m_app.View();
  // Every dialog the view builds, and those built though nothing opens them.
  const std::pair<ModalDialog, const char*> dialogs[] = {
      {ModalDialog::PresetLoad, "presets-load"},       {ModalDialog::PresetSaveAs, "presets-save-as"},
      {ModalDialog::PresetDelete, "presets-delete"},   {ModalDialog::AdvancedSettings, "advanced"},
      {ModalDialog::PowerUpSource, "power-up-source"}, {ModalDialog::SystemSettings, "system"},
      {ModalDialog::About, "version"},                 {ModalDialog::AppAbout, "about"},
      {ModalDialog::FirmwareUpdate, "firmware"},       {ModalDialog::Report, "report"},
      {ModalDialog::FixedPassword, "login"}};
  for (const auto& [which, name] : dialogs) {
    // The view hands over a dialog of each kind, or null when it builds none, and such kinds are
    // skipped. The dialog is hidden before the pointer deletes it at the end of the pass.
    std::unique_ptr<QDialog> dlg(view.MakeDialog(which));
    if (!dlg) continue;
    dlg->show();
    Idle();
    see(QString::fromLatin1(name), dlg.get());
    dlg->hide();
  }
  const std::pair<QWidget*, const char*> pages[] = {
      {view.DelayPage(), "delay"}, {view.InputPage(), "input"}, {view.TransferWindow(), "transfer"}};
  for (const auto& [page, name] : pages) {
    if (!page) continue;
    // A page that was hidden before the walk is hidden again afterwards.
    const bool shown = page->isVisible();
    page->show();
    Idle();
    see(QString::fromLatin1(name), page->window());
    if (page == view.InputPage()) {
      // The graphic equaliser's layout puts other controls in the band rows.
      view.InputPage()->ApplyEqModeLayout(1);
      Idle();
      see(QStringLiteral("input-geq"), page->window());
      view.InputPage()->ApplyEqModeLayout(0);
      Idle();
    }
    if (!shown) page->hide();
  }
  {
    // Outputs 2 and 5 linked to 1: their rows carry the partner mark.
    int links[device::kOutputCount];
    // Saves the link groups and the active flag, because the network dialog below is built and
    // shown while the altered values hold.
    for (int i = 0; i < device::kOutputCount; ++i) links[i] = g_LinkGroup[i];
    const int active = g_LinkActive;
    g_LinkActive = 1;
    g_LinkGroup[1] = g_LinkGroup[4] = g_LinkGroup[6] = 30;
    {
      // Scoped so the dialog is destroyed before the saved link values are written back.
      CAdv_Seting net(view.SystemDialogs(), m_prompts, &m_app.Doc()->Tree(), &view);
      net.OnListClick(1);
      net.show();
      Idle();
      see(QStringLiteral("network"), &net);
    }
    for (int i = 0; i < device::kOutputCount; ++i) g_LinkGroup[i] = links[i];
    g_LinkActive = active;
  }
  {
    CAddSet_Dlg panel(view.SystemDialogs(), m_prompts, &view);
    panel.show();
    Idle();
    see(QStringLiteral("preset-panel"), &panel);
  }
  {
    CPhaseSettingDlg phase;
    phase.SetChannel(0, m_app.Doc()->Tree().GetOutData(0), QStringLiteral("Front L"));
    // The panel is constructed directly here, so its initialisation is called by hand before it is
    // shown.
    phase.OnInitDialog();
    phase.show();
    Idle();
    see(QStringLiteral("phase"), &phase);
  }
  {
    CLevel_Delay_Dlg levels;
    // Data is attached before LoadAll fills the panel from it, and the language is applied after
    // that.
    levels.AttachData(&m_app.Doc()->Tree());
    levels.LoadAll();
    levels.ApplyLanguage();
    levels.show();
    Idle();
    see(QStringLiteral("levels-delays"), &levels);
  }
}
