// The main form: every control of the form, the device link and the hub of
// the program's window messages. It lays its controls out from the form's
// table (app/core/FormLayout.h), forwards events to the documented handlers,
// leaves the decisions to FormLogic and CLinkController, and shows.
//
// Messages: ViewEvent carries each message; PostViewMessage posts it from
// any thread. event() offers it to the link controller first, then to the
// view's own table by number; an unknown number is ignored.
//
// Pages, strips and panels whose classes do not exist yet have no member:
// the page area shows the background and the strip row stays empty. The
// IFormView calls that would reach them do nothing until they exist.
//
// Prompts: every modal question goes through the IPrompts the view is given.
//
// Threads: UI thread, except PostViewMessage and SetTransferPosition. The
// destructor stops every link thread before any member goes.
#pragma once

#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/FormLogic.h"
#include "app/core/RegistrySettings.h"
#include "link/LinkController.h"
#include "link/LinkSink.h"
#include "link/Net_Socket.h"
#include "model/ModelObserver.h"

class CBitButton;
class CComBoxBtn;
class CEnTabCtrl;
class CGradientProgressCtrl;
class CShowLink;
class CTarvexDoc;
class CXPButton;
class HidWatch;
class IPrompts;
struct HidNotice;

class CTarvexView : public QWidget, public ILinkView, public IFormView, public ITimerHost, public ModelObserver {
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
  void Repaint() override;
  void SendCommand(int command, int index) override;
  void QueuePresetNameRead() override;
  void ImageApplied() override;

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
  // The popup menu shown last (presets, options or link choice), while open.
  QMenu* OpenMenu() const { return m_openMenu; }
  const std::string& HelpPath(bool chinese) const { return chinese ? m_helpChinese : m_helpEnglish; }
  bool Closing() const { return m_closing; }
  int ShutdownCount() const { return m_shutdowns; }
  bool StripsShown() const { return m_stripsShown; }
  std::string PresetNameText() const;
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

  std::map<int, QWidget*> m_controls;
  CComBoxBtn* m_mixerSource = nullptr;
  CComBoxBtn* m_inputSource = nullptr;
  CShowLink* m_linkIndicator = nullptr;
  CGradientProgressCtrl* m_progress = nullptr;
  CEnTabCtrl* m_pageContainer = nullptr;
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
  bool m_presetCustom = false;
  bool m_stripsShown = true;
  bool m_closing = false;
  bool m_linkDown = false;
  int m_shutdowns = 0;
  QRect m_dragArea;
  bool m_dragging = false;
  QPoint m_dragOrigin;
};
