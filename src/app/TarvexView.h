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
// in front), the 12 strips and the master panel are members; the view is
// their IOutputPageOwner and the matrix's IMatrixPageOwner. The
// data-transmission window is a member, hidden until a transfer shows it;
// the firmware update dialog, while it runs, takes the link's firmware
// notices. The encryption page, the message box and the monitor are made
// once and never shown; the machine-preset dialogs, the version dialog and
// the report are built here like the Options menu's. The input page is a
// member built with the view and never shown (its messages come by value
// through PostInputPageMessage); the view is its IInputPageOwner, the
// speaker map's IOutputMapOwner and the delay page's IDelayPageOwner, and
// runs the one delay page for button 2823. It serves the network dialog
// (IAdvSetingOwner) and the preset panel (IPresetPanelOwner), which nothing
// in the program opens; while g_pAdvancedDlg is set, the view reloads it
// after an image, switches its Load Default with the link worker and shows
// the address again after the module's factory default. Button 8803, never
// shown, runs the System dialog.
//
// Prompts: every modal question goes through the IPrompts the view is given.
// The dialogs of the Options menu are built here (MakeDialog) over the
// view's services; the application's prompts run them modally through
// RunModalDialog, tests show them as they like.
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
#include "pages/input/inputpage/core/InputPageOwner.h"
#include "pages/input/matrix/core/MatrixPageOwner.h"
#include "pages/input/settings/core/LinkSettingsOwner.h"
#include "pages/input/system/core/AdvSetingOwner.h"
#include "pages/input/system/core/PresetPanelOwner.h"
#include "pages/output/core/DelayPageLogic.h"
#include "pages/output/core/JointDebugLogic.h"
#include "pages/output/core/LinkGroupLogic.h"
#include "pages/output/core/OutputMapOwner.h"
#include "pages/output/core/OutputPageOwner.h"
#include "pages/output/core/StripLinkOwner.h"
#include "presets/hidden/MsgBox.h"
#include "presets/machine/core/LinkPresetDevice.h"
#include "presets/report/ReportPrompts.h"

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

class CTarvexView : public QWidget,
                    public ILinkView,
                    public IMainForm,
                    public IOutputPageOwner,
                    public IMatrixPageOwner,
                    public IInputPageOwner,
                    public IOutputMapOwner,
                    public IDelayPageOwner,
                    public ILinkGroupOwner,
                    public IStripLinkOwner,
                    public IJointDebugOwner,
                    public IAdvSetingOwner,
                    public IPresetPanelOwner,
                    public ITimerHost,
                    public ModelObserver {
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
  // Also IOutputPageOwner's.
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

  // --- IOutputPageOwner -----------------------------------------------------------
  void SendOutputOff(int output) override;
  void SendOutputChannelMutedNoLock(int output) override;
  void SendOutputChannelMuted(int output) override;
  void SendOutputEqDefaults() override;
  void SetStripsDelayUnit(intptr_t wParam, int unit) override;
  void SetBlock5Pending(int on) override;
  void CopyOutputChannelGuarded(int from, int to) override;
  void CopyOutputChannel(int from, int to) override;
  void Enqueue(std::unique_ptr<CSendData> frame) override;
  void SyncLinkedStrips(int source, int mask) override;
  // Also IMatrixPageOwner's (WM_USER+8031, +8032).
  void PostViewMessage(unsigned message, intptr_t wParam, intptr_t lParam) override;

  // --- IMatrixPageOwner --------------------------------------------------------
  void SetColumnRect(int column, const matrixtable::Rect& rect) override;

  // --- IInputPageOwner (SendCommand is IOutputPageOwner's too) ---------------------
  void SendInputChannel(int input) override;
  void SendInputEqDefaults(int input) override;
  void ShowSourceSelectors(int source) override;
  void NotifyPeer(int greyOut, int source) override;

  // --- IOutputMapOwner (RefreshStrips, ResetChannelLinks, SetStripSelected and
  // PostViewMessage are the form's and the output page's too) ---------------------
  void SendOutputMap(int output, int all) override;
  void SetMixColumnDefaults(int output, int type) override;
  int ApplyStereoPairs(int direction) override;
  int LoadOutputMap() override;
  int SaveOutputMap() override;
  void ResetStrip(int output) override;
  void SetStripTypeButtonsEnabled(bool on) override;

  // --- IDelayPageOwner ----------------------------------------------------------------
  void ShowStripDelay(int output, int code) override;

  // --- ILinkGroupOwner (CopyOutputChannel and SyncLinkedStrips are the form's
  // too; SetStripMask is the joint dialog's too) ------------------------------------
  void SetLinkButton(int output, bool checked, int number) override;
  void SetHighlight(int output, bool on) override;
  bool IsHighlighted(int output) const override;
  void MakeCurrent(int output) override;
  void MuteLinkedForCopy(int source, int on) override;
  void RedrawGraph() override;
  void SetStripMask(int output, int mask) override;

  // --- IStripLinkOwner (never with a lock held: the joint dialog is modal) ------------
  void OnStripLinkEvent(int output, int event, bool linked) override;
  void OnStripNewLinkGroup(int output, int param, int mask) override;
  void OnStripJoinLinkGroup(int output, int param) override;
  void OnStripLeaveLinkGroup(int output, int mask) override;
  void OnStripDissolveLinkGroup(int output, int mask) override;

  // --- IJointDebugOwner -------------------------------------------------------------
  int StripMask(int output) const override;
  int AskYesNo(const std::string& text) override;

  // --- IAdvSetingOwner and IPresetPanelOwner (SendCommand and SetBlock5Pending
  // are the form's too; ApplyLanguage is the view's own) ----------------------------
  bool IsConnected() override;
  void WriteLineSetting() override;
  void ReadPresetFromDevice(int preset, int withProgress) override;
  bool ToggleLink() override;
  bool IsProgressShown() override;
  int RunFixedPassword() override;

  // --- The input page's messages ----------------------------------------------------
  // Posts one of the input page's messages (WM_USER+401, +600, +601, +602)
  // to it, by value, from any thread. These are the page's, not the view's:
  // the view's own +600 is another message.
  void PostInputPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam);
  void OnInputPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam);

  // --- Dialogs of commands --------------------------------------------------------
  // The dialog a command runs, built over the view's services as the view's
  // child (it goes with the view at the latest); null for one the view does
  // not build. Not shown.
  QDialog* MakeDialog(ModalDialog dialog);
  // Builds it and runs it modally (no lock held), then lets it go. 1 OK,
  // 2 Cancel (also for a dialog the view does not build).
  int RunModalDialog(ModalDialog dialog);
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
  void ApplyLanguage() override;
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
  COutputDlg* OutputPage() const { return m_outputPage; }
  CMixInPutCom* Matrix() const { return m_matrix; }
  // The input page: built with the view, never shown, in no layout.
  CInPutDlg* InputPage() const { return m_inputPage.get(); }
  // The delay page of button 2823, run modally by its command.
  CNewDelayDlg* DelayPage() const { return m_delayPage.get(); }
  CEncryption* EncryptionPage() const { return m_encryption; }
  CMsgBox& HiddenMessageBox() { return m_msgBox; }
  // Column i's place in the matrix page (right and bottom outside), as the
  // page reported it.
  matrixtable::Rect ColumnRect(int column) const;
  bool MatrixInFront() const;
  CDisplayDlg* TransferWindow() const { return m_displayDlg; }
  // The firmware update dialog while it is open, else null.
  CUpgradeDlg* UpgradeDialog() const;
  ISettingsOwner& SettingsServices() { return m_settingsServices; }
  COutRoute_Dlg* Strip(int output) const;
  CGainDlg* MasterPanel() const { return m_gainPanel; }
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
  // The Options menu's dialogs send through it.
  CLinkSettingsOwner m_settingsServices{m_link};
  FormLogic m_form;
  ViewContext m_context;
  StripRelays m_relays;
  OutputLock m_lock;
  PcFileCommands m_files;
  SourceSelectors m_selectors;
  ChannelCopy m_copies;
  ViewMessages m_messages;
  // The machine-preset dialog's device; the working name shows without a
  // send, as the transfer already carries it.
  CLinkPresetDevice m_presetDevice{m_link, [this] { m_files.ShowPresetName(0); }};
  CReportPrompts m_reportPrompts{this};
  CMsgBox m_msgBox;
  std::unique_ptr<CInPutDlg> m_inputPage;
  std::unique_ptr<CNewDelayDlg> m_delayPage;
  LinkGroupLogic m_linkGroups{*this};

  std::map<int, QWidget*> m_controls;
  CComBoxBtn* m_mixerSource = nullptr;
  CComBoxBtn* m_inputSource = nullptr;
  CShowLink* m_linkIndicator = nullptr;
  CGradientProgressCtrl* m_progress = nullptr;
  CEnTabCtrl* m_pageContainer = nullptr;
  COutputDlg* m_outputPage = nullptr;
  CMixInPutCom* m_matrix = nullptr;
  std::array<matrixtable::Rect, matrixtable::kColumns> m_ColumnRects{};
  std::array<COutRoute_Dlg*, 12> m_strips{};
  CGainDlg* m_gainPanel = nullptr;
  CDisplayDlg* m_displayDlg = nullptr;
  CEncryption* m_encryption = nullptr;
  QPointer<CUpgradeDlg> m_upgradeDlg;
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

// The folder the program was started in, published at the view's initial
// update for the report's export.
extern std::string g_StartDir;
