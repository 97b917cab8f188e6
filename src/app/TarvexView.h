// The main form: its controls (laid out from logic/FormLayout.h), the
// device link, the message table and the wiring. Decisions are FormLogic's,
// CLinkController's and ViewMessages'; the view forwards events and shows.
//
// Messages: PostViewMessage posts a ViewEvent from any thread; event()
// offers it to the link controller first, then to the view's own table.
//
// Parts made and wired here: FormPagesOps (base: the pages' half of
// IMainForm over FormPages), TransferDisplay (base: the progress half of
// ILinkView), FormBackground (painting, window drag), FormMenus, and one
// owner class per page or dialog family: OutputPagesOwner, LinkGroupsOwner,
// MatrixOwner, InputPageOwner, SystemDialogsOwner and CommandDialogs (run
// modally by the application's prompts). The input page, the encryption
// page and the message box are made once and never shown.
//
// Prompts: every modal question goes through the IPrompts the view is given.
//
// Threads: UI thread, except PostViewMessage and TransferDisplay's posts.
// The destructor stops every link thread before any member goes.
#pragma once

#include <QFont>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandDialogs.h"
#include "app/FormBackground.h"
#include "app/FormMenus.h"
#include "app/FormPagesOps.h"
#include "app/InputPageOwner.h"
#include "app/LinkGroupsOwner.h"
#include "app/MatrixOwner.h"
#include "app/OutputPagesOwner.h"
#include "app/SystemDialogsOwner.h"
#include "app/TransferDisplay.h"
#include "logic/ChannelCopy.h"
#include "logic/FormLogic.h"
#include "logic/OutputLock.h"
#include "logic/PcFileCommands.h"
#include "logic/RegistrySettings.h"
#include "logic/SourceSelectors.h"
#include "logic/StripRelays.h"
#include "logic/ViewContext.h"
#include "logic/ViewMessages.h"
#include "link/LinkController.h"
#include "link/Net_Socket.h"
#include "model/ModelObserver.h"
#include "presets/hidden/MsgBox.h"

class CBitButton;
class CComBoxBtn;
class CEnTabCtrl;
class CEncryption;
class CGradientProgressCtrl;
class CInPutDlg;
class CNewDelayDlg;
class CShowLink;
class CTarvexDoc;
class CUpgradeDlg;
class CXPButton;
class HidWatch;
class IPrompts;
class QDialog;
enum class ModalDialog;
struct HidNotice;

class CTarvexView : public QWidget, public FormPagesOps, public TransferDisplay, public ITimerHost, public ModelObserver {
  Q_OBJECT
 public:
  struct Options {
    // The system's own language is Chinese (locale 0x0804).
    bool systemChinese = false;
    // Folder of the settings store; empty for the user's own.
    std::string settingsRoot;
  };

  CTarvexView(CTarvexDoc& doc, IPrompts& prompts, Options options, QWidget* parent = nullptr);
  ~CTarvexView() override;

  // Runs once after construction: settings, language, the form, the USB
  // notices, then the start-up connection message to itself.
  void OnInitialUpdate();

  // --- ILinkSink / ILinkView ------------------------------------------------
  void PostViewMessage(unsigned message, uintptr_t wParam, intptr_t lParam,
                       std::vector<uint8_t> data = {}) override;
  void MessageBox(const TextRef& text, int type, int code) override;
  void ShowLinkStatus(int connected) override;
  void ClearPresetDisplay() override;
  void ShowConnectMenu(const std::vector<LinkMenuItem>& items) override { m_menus.ShowConnect(items); }
  void EnableAdvancedLink(bool enable) override;
  bool ChooseAllPresetsFile() override;

  // --- IFormView --------------------------------------------------------------
  void ShowPageContainer(bool show) override;
  void SetCheck(int id, bool checked) override;
  bool GetCheck(int id) override;
  void SelectInputItem(int item) override;
  void FillMixerItems(int selected) override;
  void ShowMixerWarning(bool inputEqualsMixer) override;
  void ShowPresetName(const std::string& name, bool custom) override;
  void OutputPageUpdateStripEnable() override;
  void Repaint() override;
  void SendCommand(int command, int index) override;
  void QueuePresetNameRead() override;
  void ImageApplied() override;

  // --- IMainForm ----------------------------------------------------------------
  std::string LookUpText(const TextRef& text) override;
  void ShowLockNoticePage(bool show) override;
  void SetPresetNameEdit(const std::string& text) override;
  void SelectInputSource(int code, int send) override { m_form.SelectInputSource(code, send); }
  void FillMixerSourceList() override { m_form.FillMixerSourceList(); }
  void RefreshStrips() override { m_form.RefreshStrips(); }
  void SetMasterGainDisplay() override { m_form.SetMasterGainDisplay(); }
  void ResetChannelLinks() override;
  void ShowPage(int page, int flag) override { m_form.ShowPage(page, flag); }
  bool IsBusy() override { return m_form.Busy(); }
  void StartBusyTimer() override { m_form.StartBusyTimer(); }
  int GetSelectorItem(int notifyId) override;
  void RefreshMixerSelector(bool clearHover) override;

  // --- Owner calls the tests make through the view --------------------------
  void SetStripsDelayUnit(intptr_t wParam, int unit) { m_outputOwner.SetStripsDelayUnit(wParam, unit); }
  void OnStripNewLinkGroup(int output, int param, int mask) { m_linkOwner.OnStripNewLinkGroup(output, param, mask); }
  void OnStripJoinLinkGroup(int output, int param) { m_linkOwner.OnStripJoinLinkGroup(output, param); }
  void SetStripMask(int output, int mask) { m_linkOwner.SetStripMask(output, mask); }
  int StripMask(int output) const { return m_linkOwner.StripMask(output); }
  bool IsProgressShown() { return m_systemOwner.IsProgressShown(); }
  int RunFixedPassword() { return m_systemOwner.RunFixedPassword(); }

  // --- The input page's messages ----------------------------------------------------
  // Posts one of the input page's messages (WM_USER+401, +600, +601, +602)
  // to it, by value, from any thread. These are the page's, not the view's:
  // the view's own +600 is another message.
  void PostInputPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam);
  void OnInputPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam);

  // --- Dialogs of commands (CommandDialogs) -----------------------------------
  QDialog* MakeDialog(ModalDialog dialog) { return m_dialogs.MakeDialog(dialog); }
  int RunModalDialog(ModalDialog dialog) { return m_dialogs.RunModalDialog(dialog); }
  // The report of the working preset (no entry point: nothing calls it).
  void ShowReport();

  // --- ITimerHost ------------------------------------------------------------
  void StartTimer(int id, int intervalMs) override;
  void KillTimer(int id) override;

  // --- ModelObserver (any thread: posts) ----------------------------------------
  void OnPresetRenamed() override;

  // --- Handlers ------------------------------------------------------------
  // One of the program's messages, as event() hands it over.
  void OnViewMessage(unsigned message, uintptr_t wParam, intptr_t lParam, const std::vector<uint8_t>& data);
  // A button or menu command of the form, by id.
  void OnCommand(int id);
  void OnTimer(int id);
  void OnDestroy();
  void OnCloseButton();
  void OnMinimize();
  void OnPresetsMenuButton() { m_menus.ShowPresets(); }
  void OnOptionsMenuButton() { m_menus.ShowOptions(); }
  void OnHelp();
  // Button 8803, which the form never shows: the System dialog, modally.
  void OnSystemButton();
  void OnDeviceChange(const HidNotice& notice);
  // Enter and Esc take the focus to the view and go on; Tab on the output
  // page is eaten. True when the key is taken.
  bool PreTranslateKey(int key);

  void SwitchLanguage(int toggle);
  void ApplyLanguage();
  void UpdateMainTitle();

  // --- Inspection (tests, the shell) ------------------------------------------
  CLinkController& Link() { return m_link; }
  FormLogic& Form() { return m_form; }
  CNet_Socket& Net() { return m_net; }
  RegistrySettings& Settings() { return m_settings; }
  QWidget* Control(int id) const;
  CBitButton* Bit(int id) const;
  CXPButton* Xp(int id) const;
  CComBoxBtn* InputSelector() const { return m_inputSource; }
  CComBoxBtn* MixerSelector() const { return m_mixerSource; }
  CShowLink* LinkIndicator() const { return m_linkIndicator; }
  CEnTabCtrl* PageContainer() const { return m_pageContainer; }
  // The input page: built with the view, never shown, in no layout.
  CInPutDlg* InputPage() const { return m_inputPage.get(); }
  // The delay page of button 2823, run modally by its command.
  CNewDelayDlg* DelayPage() const { return m_delayPage.get(); }
  // The owner the network dialog and the preset panel take.
  SystemDialogsOwner& SystemDialogs() { return m_systemOwner; }
  CEncryption* EncryptionPage() const { return m_encryption; }
  CMsgBox& HiddenMessageBox() { return m_msgBox; }
  // Column i's place in the matrix page (right and bottom outside), as the
  // page reported it.
  matrixtable::Rect ColumnRect(int column) const { return m_matrixOwner.ColumnRect(column); }
  // The firmware update dialog while it is open, else null.
  CUpgradeDlg* UpgradeDialog() const { return m_dialogs.UpgradeDialog(); }
  ISettingsOwner& SettingsServices() { return m_dialogs.SettingsServices(); }
  ViewMessages& Messages() { return m_messages; }
  PcFileCommands& Files() { return m_files; }
  // The popup menu shown last (presets, options or link choice), while open.
  QMenu* OpenMenu() const { return m_menus.OpenMenu(); }
  const std::string& HelpPath(bool chinese) const { return chinese ? m_helpChinese : m_helpEnglish; }
  bool Closing() const { return m_closing; }
  int ShutdownCount() const { return m_shutdowns; }
  const std::string& PresetNameEditText() const { return m_presetEdit; }
  std::string PresetNameText() const;
  // The font the preset-name button draws its name in now.
  const QFont& PresetNameFont() const { return m_presetNameFont; }
  // Qt timer id behind a documented timer id, 0 when it is not running.
  int TimerRunning(int id) const;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  void timerEvent(QTimerEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SetupForm();
  void CreateControls();
  // Form set-up of the output page, the master panel and the strips.
  void SetupOutputPages();
  void LoadSettings();
  void ShutDownLink();
  void RunDialog(int dialog);
  QString Text(int id) const;

  CTarvexDoc& m_doc;
  IPrompts& m_prompts;
  Options m_options;
  RegistrySettings m_settings;
  CNet_Socket m_net;
  CLinkController m_link;
  FormLogic m_form;
  ViewContext m_context;
  StripRelays m_relays;
  OutputLock m_lock;
  PcFileCommands m_files;
  SourceSelectors m_selectors;
  ChannelCopy m_copies;
  ViewMessages m_messages;
  OutputPagesOwner m_outputOwner{m_context, m_pages, m_relays, m_copies, m_files};
  LinkGroupsOwner m_linkOwner{m_context, m_pages, m_relays, m_copies};
  MatrixOwner m_matrixOwner{m_context};
  InputPageOwner m_inputOwner{m_context, m_copies};
  SystemDialogsOwner m_systemOwner{m_context, m_pages, m_settings, [this] { ApplyLanguage(); }};
  CommandDialogs m_dialogs{this, m_context, m_pages, m_net, m_settings, m_files};
  CMsgBox m_msgBox;
  std::unique_ptr<CInPutDlg> m_inputPage;
  std::unique_ptr<CNewDelayDlg> m_delayPage;

  std::map<int, QWidget*> m_controls;
  FormBackground m_background{*this, m_controls};
  FormMenus m_menus{*this, m_controls, m_link, m_options.systemChinese, [this](int id) { OnCommand(id); }};
  CComBoxBtn* m_mixerSource = nullptr;
  CComBoxBtn* m_inputSource = nullptr;
  CShowLink* m_linkIndicator = nullptr;
  CGradientProgressCtrl* m_progress = nullptr;
  CEnTabCtrl* m_pageContainer = nullptr;
  CEncryption* m_encryption = nullptr;

  std::unique_ptr<HidWatch> m_hidWatch;
  std::map<int, int> m_timers;  // documented id -> Qt id
  std::string m_startDir;
  std::string m_helpChinese;
  std::string m_helpEnglish;
  std::string m_presetName;
  std::string m_presetEdit;
  bool m_presetCustom = false;
  QFont m_presetNameFont;
  bool m_closing = false;
  bool m_linkDown = false;
  int m_shutdowns = 0;
};
