// The main form: every control of the form, the device link and the hub of
// the program's window messages. It lays its controls out from the form's
// table (logic/FormLayout.h), forwards events to the documented handlers,
// leaves the decisions to FormLogic and CLinkController, and shows.
//
// Messages: ViewEvent carries each message; PostViewMessage posts it from
// any thread. event() offers it to the link controller first, then to the
// view's own table by number; an unknown number is ignored.
//
// The view's operations without Qt (PC files, the output lock, the source
// selectors, the strip relays, channel copies, the minor messages) share one
// ViewContext over the view; ViewMessages takes the messages and menu
// commands the link controller and the view's own table leave.
//
// The output page and the mixing matrix (both inside the page container, one
// in front), the 12 strips, the master panel, the data-transmission window
// and the delay page of button 2823 are the view's (FormPages); the input
// page is built with the view and never shown (its messages come by value
// through PostInputPageMessage). The encryption page, the message box and
// the monitor are made once and never shown. Button 8803, never shown, runs
// the System dialog.
//
// Owners: what the pages and dialogs ask of the view is served by one small
// class per owner role, made and wired here: OutputPagesOwner (output page,
// master panel, strips, speaker map, delay page), LinkGroupsOwner (the
// strips' link groups and the joint editor), MatrixOwner, InputPageOwner,
// SystemDialogsOwner (network dialog, preset panel) and CommandDialogs (the
// dialogs of the form's commands, built over the view's services and run
// modally through RunModalDialog by the application's prompts). While
// g_pAdvancedDlg is set, the view reloads it after an image, switches its
// Load Default with the link worker and shows the address again after the
// module's factory default.
//
// Prompts: every modal question goes through the IPrompts the view is given.
//
// Threads: UI thread, except PostViewMessage, SetTransferPosition,
// SetFirmwarePosition and SetFirmwareText, which post to it. The
// destructor stops every link thread before any member goes.
#pragma once

#include <QFont>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandDialogs.h"
#include "app/FormPages.h"
#include "app/InputPageOwner.h"
#include "app/LinkGroupsOwner.h"
#include "app/MatrixOwner.h"
#include "app/OutputPagesOwner.h"
#include "app/SystemDialogsOwner.h"
#include "logic/ChannelCopy.h"
#include "logic/FormLogic.h"
#include "logic/MainForm.h"
#include "logic/OutputLock.h"
#include "logic/PcFileCommands.h"
#include "logic/RegistrySettings.h"
#include "logic/SourceSelectors.h"
#include "logic/StripRelays.h"
#include "logic/ViewContext.h"
#include "logic/ViewMessages.h"
#include "link/LinkController.h"
#include "link/LinkSink.h"
#include "link/Net_Socket.h"
#include "model/ModelObserver.h"
#include "presets/hidden/MsgBox.h"

class CBitButton;
class CComBoxBtn;
class CDisplayDlg;
class CEnTabCtrl;
class CEncryption;
class CGainDlg;
class CGradientProgressCtrl;
class CInPutDlg;
class CMixInPutCom;
class CNewDelayDlg;
class COutRoute_Dlg;
class COutputDlg;
class CShowLink;
class CTarvexDoc;
class CUpgradeDlg;
class CXPButton;
class HidWatch;
class IPrompts;
class QDialog;
enum class ModalDialog;
struct HidNotice;

class CTarvexView : public QWidget, public ILinkView, public IMainForm, public ITimerHost, public ModelObserver {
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
  void SetTransferPosition(int position) override;
  void SetFirmwarePosition(int position, int upper) override;
  void SetFirmwareText(const TextRef& text) override;
  void MessageBox(const TextRef& text, int type, int code) override;
  void ShowLinkStatus(int connected) override;
  void ShowTransferWindow(int ownerMode) override;
  void HideTransferWindow() override;
  void StartFactoryResetProgress() override;
  void SetTransferRange(int counter, bool mainBar) override;
  void ClearPresetDisplay() override;
  void ShowConnectMenu(const std::vector<LinkMenuItem>& items) override;
  void EnableAdvancedLink(bool enable) override;
  bool IsFirmwareUpdateRunning() override;
  void SetFirmwareStatus(const TextRef& text) override;
  bool ChooseAllPresetsFile() override;

  // --- IFormView --------------------------------------------------------------
  void ShowPageContainer(bool show) override;
  void ShowOutputPage(bool show) override;
  void ShowMatrix(bool show) override;
  void ShowStrips(bool show) override;
  void SetCheck(int id, bool checked) override;
  bool GetCheck(int id) override;
  void SelectInputItem(int item) override;
  void FillMixerItems(int selected) override;
  void ShowMixerWarning(bool inputEqualsMixer) override;
  void ShowPresetName(const std::string& name, bool custom) override;
  void ShowMasterLevel(int level, bool muted) override;
  void ShowStripSpeakerTypes() override;
  void OutputPageUpdateStripEnable() override;
  void OutputPageShowChannel() override;
  void ReloadStripsAndPage() override;
  void ReloadAdvancedDialog() override;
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
  void MatrixResetSliderSkins() override;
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
  void OnPaint();
  void OnLButtonDown(QPoint pos);
  void OnMouseMove(QPoint globalPos);
  void OnLButtonUp();
  void OnDestroy();
  void OnCloseButton();
  void OnMinimize();
  void OnPresetsMenuButton();
  void OnOptionsMenuButton();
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
  COutputDlg* OutputPage() const { return m_pages.outputPage; }
  CMixInPutCom* Matrix() const { return m_pages.matrix; }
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
  bool MatrixInFront() const;
  CDisplayDlg* TransferWindow() const { return m_pages.displayDlg; }
  // The firmware update dialog while it is open, else null.
  CUpgradeDlg* UpgradeDialog() const { return m_dialogs.UpgradeDialog(); }
  ISettingsOwner& SettingsServices() { return m_dialogs.SettingsServices(); }
  COutRoute_Dlg* Strip(int output) const { return m_pages.Strip(output); }
  CGainDlg* MasterPanel() const { return m_pages.gainPanel; }
  ViewMessages& Messages() { return m_messages; }
  PcFileCommands& Files() { return m_files; }
  // The popup menu shown last (presets, options or link choice), while open.
  QMenu* OpenMenu() const { return m_openMenu; }
  const std::string& HelpPath(bool chinese) const { return chinese ? m_helpChinese : m_helpEnglish; }
  bool Closing() const { return m_closing; }
  int ShutdownCount() const { return m_shutdowns; }
  bool StripsShown() const { return m_stripsShown; }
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
  // Form set-up of the mixing matrix, hidden over the page container.
  void SetupMatrix();
  // Strip `i` shows output i's values.
  void LoadStrip(int i);
  void ApplyOutputPagesLanguage(bool chinese);
  void LoadSettings();
  void ShowMenu(QMenu* menu, int buttonId);
  void FillMenu(QMenu* menu, int menuId);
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
  FormPages m_pages;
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
  CComBoxBtn* m_mixerSource = nullptr;
  CComBoxBtn* m_inputSource = nullptr;
  CShowLink* m_linkIndicator = nullptr;
  CGradientProgressCtrl* m_progress = nullptr;
  CEnTabCtrl* m_pageContainer = nullptr;
  CEncryption* m_encryption = nullptr;
  QMenu* m_presetsMenu = nullptr;
  QMenu* m_optionsMenu = nullptr;
  QMenu* m_linkMenu = nullptr;
  QPointer<QMenu> m_openMenu;

  std::unique_ptr<HidWatch> m_hidWatch;
  std::map<int, int> m_timers;  // documented id -> Qt id
  std::string m_startDir;
  std::string m_helpChinese;
  std::string m_helpEnglish;
  std::string m_presetName;
  std::string m_presetEdit;
  bool m_presetCustom = false;
  QFont m_presetNameFont;
  bool m_stripsShown = true;
  bool m_closing = false;
  bool m_linkDown = false;
  int m_shutdowns = 0;
  QRect m_dragArea;
  bool m_dragging = false;
  QPoint m_dragOrigin;
};
