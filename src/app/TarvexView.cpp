/*
 * The main form: it builds the form table's controls, turns their clicks into commands, and serves
 * the link view, form view and main-form interfaces that the link controller and form logic call
 * back on. Work from other threads arrives as posted ViewEvents; event() passes each to
 * OnViewMessage, where the link controller sees it first, then the view's own cases, then the
 * message handler. The order of start-up matters: the constructor makes the controls;
 * OnInitialUpdate attaches the tree, reads settings, sets up pages and language, starts the device
 * watch and posts the start-up connect. The destructor stops every posting thread before any
 * member goes.
 */
#include "app/TarvexView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>

#include "app/DisplayDlg.h"
#include "app/QtTranslations.h"
#include "app/UpgradeDlg.h"
#include "app/ViewEvent.h"
#include "logic/AppRules.h"
#include "logic/FormLanguage.h"
#include "logic/FormLayout.h"
#include "logic/Prompts.h"
#include "logic/TarvexDoc.h"
#include "logic/ViewTextIds.h"
#include "controls/fields/FieldPrompt.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/ComBoxBtn.h"
#include "controls/widgets/EnTabCtrl.h"
#include "controls/widgets/GradientProgressCtrl.h"
#include "controls/widgets/ShowLink.h"
#include "controls/widgets/XPButton.h"
#include "link/DeviceClaim.h"
#include "link/LinkFlags.h"
#include "link/LinkTextIds.h"
#include "link/UsbLink.h"
#include "link/WindowMessages.h"
#include "model/DeviceImage.h"
#include "model/FrameBuilder.h"
#include "model/GlobalObjects.h"
#include "model/LinkTables.h"
#include "model/ProcessState.h"
#include "pages/input/inputpage/InPutDlg.h"
#include "pages/input/system/Adv_Seting.h"
#include "pages/output/NewDelayDlg.h"
#include "pages/output/OutRoute_Dlg.h"
#include "pages/output/OutputDlg.h"
#include "pages/output/OutputMap.h"
#include "platform/HidBackend.h"
#include "presets/hidden/Encryption.h"
#include "presets/hidden/LockDataDlg.h"
#include "res/AppSetup.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

namespace {

constexpr COLORREF kProgressBackground = RGB(128, 128, 128);
constexpr COLORREF kPresetNameColour = RGB(14, 14, 139);
// Pixels left blank before the preset name; ShowPresetName also takes it off the width the name
// may use.
constexpr int kPresetNameIndent = 50;
// The name's room ends inside the face's rounded border (two pixels each
// side, as the button keeps every caption); a name too wide for it is drawn
// smaller, down to this size. The face holds the longest name at 11 pixels.
constexpr int kPresetNameBorder = 4;
// ShowPresetName shrinks the font one pixel at a time and stops here, even if the name still does
// not fit.
constexpr int kPresetNameSmallestPixels = 10;
constexpr int kPageContainerLook = 31;
constexpr int kPageContainerDrawType = 2;

// An empty root gives the store's default location; any other value roots the store at that
// folder.
SettingsStore StoreAt(const std::string& root) { return root.empty() ? SettingsStore() : SettingsStore(root); }

// Converts the table's dialog units to pixels with the form's own base units.
QRect FormRect(const form::FormControl& c) {
  return dlgunits::ToPixels(c.x, c.y, c.width, c.height, dlgunits::BaseUnits{form::kBaseUnitX, form::kBaseUnitY});
}

}  // namespace

// Every helper is built from references to the view and to one another, so they must not be used
// before the constructor body runs. CreateControls has to come before SetProgressBar, since
// CreateControls is what sets m_progress.
CTarvexView::CTarvexView(CTarvexDoc& doc, IPrompts& prompts, Options options, QWidget* parent)
    : QWidget(parent),
      FormPagesOps(doc.Tree()),
      TransferDisplay(*this, m_pages, m_dialogs),
      m_doc(doc),
      m_prompts(prompts),
      m_options(std::move(options)),
      m_settings(StoreAt(m_options.settingsRoot)),
      m_link(*this, UsbLink(), m_net),
      m_form(*this, *this),
      m_context(m_link, *this, m_prompts, m_doc.Tree(), *this),
      m_relays(m_context),
      m_lock(m_context, m_relays),
      m_files(m_context, m_settings, &m_doc),
      m_selectors(m_context, m_net),
      m_copies(m_context),
      m_messages(m_context, m_files, m_lock, m_selectors, m_relays) {
  setObjectName("TarvexView");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(form::kWidth + 2, form::kHeight + 2);
  // Undone in the destructor, so the network side never notifies a destroyed view.
  m_net.SetNotify(this);
  // The value fields' complaints become the application's message box.
  fieldprompt::SetMessageBoxHook([this](const QString& text, int style, int code) {
    // The hook captures this; the destructor clears it, so no field can reach the view after it is
    // gone.
    return m_prompts.MessageBox(text.toStdString(), style, code);
  });
  CreateControls();
  SetProgressBar(m_progress);
  // Built now, set up only if it is ever shown: no window of its own.
  m_inputPage = std::make_unique<CInPutDlg>(&m_doc.Tree(), &m_inputOwner, m_prompts, nullptr);
}

// Order: the device watch goes first so no backend callback is queued, then the link worker, ping
// and transport stop. Only then are the notify target, the field hook and the tree observer
// detached.
CTarvexView::~CTarvexView() {
  // Every thread that may post to the view ends before any member goes.
  m_hidWatch.reset();
  ShutDownLink();
  m_net.StopPing(0);
  m_link.CloseActiveTransport();
  m_net.SetNotify(nullptr);
  fieldprompt::SetMessageBoxHook({});
  m_doc.Tree().SetObserver(nullptr);
}

// --- Construction -------------------------------------------------------------

void CTarvexView::CreateControls() {
  // Each table entry becomes one widget chosen by its kind and is stored in m_controls under its
  // id. Each widget gets the view as its event filter, so key presses on any control pass through
  // PreTranslateKey.
  for (const form::FormControl& c : form::Controls()) {
    QWidget* w = nullptr;
    switch (c.kind) {
      case form::ControlKind::kBitButton: {
        auto* b = new CBitButton(this);
        connect(b, &QAbstractButton::clicked, this, [this, id = c.id] { OnCommand(id); });
        w = b;
        break;
      }
      case form::ControlKind::kXPButton: {
        auto* b = new CXPButton(this);
        connect(b, &QAbstractButton::clicked, this, [this, id = c.id] { OnCommand(id); });
        w = b;
        break;
      }
      case form::ControlKind::kDropButton: {
        auto* b = new CComBoxBtn(this);
        (c.id == form::kInputSource ? m_inputSource : m_mixerSource) = b;
        w = b;
        break;
      }
      case form::ControlKind::kLinkIndicator:
        m_linkIndicator = new CShowLink(this);
        w = m_linkIndicator;
        break;
      case form::ControlKind::kProgress:
        m_progress = new CGradientProgressCtrl(this);
        w = m_progress;
        break;
      case form::ControlKind::kPageContainer:
        m_pageContainer = new CEnTabCtrl(this);
        w = m_pageContainer;
        break;
    }
    SetDlgCtrlID(w, c.id);
    w->setGeometry(FormRect(c));
    w->setEnabled(c.enabled);
    w->setVisible(c.visible);
    w->installEventFilter(this);
    m_controls[c.id] = w;
  }
}

// Needs CreateControls to have run: it uses m_progress, the selectors, the link indicator and the
// page container without null checks.
void CTarvexView::SetupForm() {
  m_progress->SetBkColor(kProgressBackground);

  CBitButton* name = Bit(form::kPresetName);
  name->SetDisabledBitmaps(718, 716);
  name->SetDisabledTextColor(kPresetNameColour);
  name->SetDisabledTextFormat(0);
  name->SetDisabledTextIndent(kPresetNameIndent);
  // The view owns this copy and the button keeps its address, so the size changes ShowPresetName
  // makes show on the next paint without touching g_DialogFont16.
  m_presetNameFont = g_DialogFont16;
  name->SetDisabledFont(&m_presetNameFont);
  name->setText(QString());

  m_inputSource->SetBitmap(701, 702);
  m_inputSource->CreateDropList(this, form::kInputSourceNotify);
  m_inputSource->EnableHoverNotify(true);
  m_mixerSource->SetBitmap(701, 702);
  m_mixerSource->CreateDropList(this, form::kMixerSourceNotify);
  m_mixerSource->EnableHoverNotify(true);
  // Each choice is posted as UM_SELECTOR_CHANGED with the selector's notify id. It is handled
  // after the drop list's signal returns, and reaches m_messages through OnViewMessage's
  // fall-through.
  for (CComBoxBtn* selector : {m_inputSource, m_mixerSource})
    connect(selector, &CComBoxBtn::chosen, this,
            [this](int notifyId, int) { PostViewMessage(UM_SELECTOR_CHANGED, static_cast<uintptr_t>(notifyId), 0); });

  Bit(form::kMinimize)->SetBitmaps(4946, 4947, 4947);
  Bit(form::kClose)->SetBitmaps(4948, 4949, 4949);
  m_linkIndicator->StartBlink();

  m_pageContainer->SetBkgndColor(RGB(227, 228, 238));
  m_pageContainer->EnableDraw(kPageContainerDrawType);
  CEnTabCtrl::EnableCustomLook(true, kPageContainerLook);
  m_pageContainer->update();

  SetupOutputPages();
  BuildMatrix(m_pageContainer, m_matrixOwner);
  // One data-transmission window for the whole run, shown by each transfer.
  m_pages.displayDlg = new CDisplayDlg(this);
  m_pages.displayDlg->hide();
  // The lock notice page lies over the pages, made once and never shown.
  m_encryption = new CEncryption(m_pageContainer);
  m_encryption->setGeometry(m_pageContainer->rect());
  m_encryption->hide();

  m_menus.Create();
}

void CTarvexView::SetupOutputPages() {
  BuildOutputPages(m_prompts, this, m_pageContainer, m_outputOwner, m_linkOwner);
  m_form.SetMasterGainDisplay();
  for (int i = 0; i < device::kOutputCount; ++i) LoadStrip(i);
  // With a map, the map's logic decides which strips are enabled. Without one, only a locked map
  // needs handling, and that disables the speaker-type buttons.
  if (COutputMap* map = m_pages.outputPage->Map()) map->Logic().UpdateStripEnable();
  else if (g_MapLocked) OutputPageUpdateStripEnable();

  // The delay page of button 2823: over the tree, run by its command.
  m_delayPage = std::make_unique<CNewDelayDlg>(m_prompts, this);
  // Tree and owner are attached before the pointer is handed to m_pages, so any later user of the
  // page finds it wired.
  m_delayPage->AttachData(&m_doc.Tree());
  m_delayPage->SetOwner(&m_outputOwner);
  m_pages.delayPage = m_delayPage.get();
}

void CTarvexView::LoadSettings() {
  m_settings.ReadDspMcuSettings();
  // The stored setting and the system's Chinese flag decide the language; the store is written
  // back only when the rule asks for it.
  const AppRules::LanguageChoice choice = AppRules::ChooseLanguage(g_LanguageSetting, g_Chinese != 0);
  g_Chinese = choice.chinese ? 1 : 0;
  if (choice.writeBack) {
    g_LanguageSetting = choice.setting;
    m_settings.WriteDspMcuSettings();
  }
}

void CTarvexView::OnInitialUpdate() {
  SetCheck(form::kLock, false);
  // The form gets the tree and the view becomes its observer before anything below reads or shows
  // data.
  m_form.SetTree(&m_doc.Tree());
  m_doc.Tree().SetObserver(this);
  m_link.SetModelHooks(CLinkController::TreeHooks(m_doc.Tree()));

  // The help files are looked for where the program was started.
  m_startDir = QDir::currentPath().toStdString();
  g_StartDir = m_startDir;
  // At start every output is in its own link group; for example, output 3 is in group 3.
  for (int i = 0; i < device::kOutputCount; ++i) g_LinkGroup[i] = i;
  m_helpChinese = m_startDir + "/CH_Help.chm";
  m_helpEnglish = m_startDir + "/EN_Help.chm";

  // Settings come before SetupForm and SwitchLanguage(0), so the pages are built and labelled in
  // the stored language.
  LoadSettings();
  // The monitor and the message box wait, hidden, for the whole run.
  if (!g_pLockDataDlg) g_pLockDataDlg = new CLockDataDlg(this);
  m_msgBox.Create(this);
  SetupForm();
  SwitchLanguage(0);
  m_form.SelectProgramButton(0, 0);
  m_form.ShowPage(g_CurPage, 0);
  int source;
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    // Read under the model lock because other threads write g_SystemBlock2.
    source = g_SystemBlock2[0];
  }
  m_form.SelectInputSource(source, 0);

  // Device notices come from the backend's thread: post, then handle here.
  QPointer<CTarvexView> self(this);
  // The callback runs on the backend's thread. It only queues OnDeviceChange onto the UI thread,
  // and it checks the QPointer both times, so a notice that arrives after the view is destroyed is
  // dropped.
  m_hidWatch = UsbLink().Watch([self](const HidNotice& notice) {
    if (!self) return;
    QMetaObject::invokeMethod(self.data(), [self, notice] { if (self) self->OnDeviceChange(notice); },
                              Qt::QueuedConnection);
  });
  UpdateMainTitle();

  m_settings.ReadDspMcuSettings();
  DeviceClaim::EnsureClaimKey();
  m_settings.WritePcFileSetting(0);
  m_settings.ReadLineSetting();
  m_background.ArmDrag();
  // Posted rather than called, so the connect runs from the event loop after initialisation
  // returns.
  PostViewMessage(UM_STARTUP_CONNECT, uintptr_t{0}, 0);
}

// --- Messages -----------------------------------------------------------------

void CTarvexView::PostViewMessage(unsigned message, uintptr_t wParam, intptr_t lParam, std::vector<uint8_t> data) {
  // Qt's queue owns the event; data is moved in, not copied.
  QCoreApplication::postEvent(this, new ViewEvent(message, wParam, lParam, std::move(data)));
}

bool CTarvexView::event(QEvent* e) {
  if (e->type() == ViewEvent::Type()) {
    const auto* m = static_cast<const ViewEvent*>(e);
    OnViewMessage(m->Message(), m->WParam(), m->LParam(), m->Data());
    return true;
  }
  // Key presses that reach the view itself get the same filtering that eventFilter gives its
  // controls.
  if (e->type() == QEvent::KeyPress && PreTranslateKey(static_cast<QKeyEvent*>(e)->key())) return true;
  return QWidget::event(e);
}

void CTarvexView::OnViewMessage(unsigned message, uintptr_t wParam, intptr_t lParam,
                                const std::vector<uint8_t>& data) {
  // The link controller has first refusal; when it reports a message handled, nothing else sees
  // it.
  if (m_link.HandleMessage(message, wParam, lParam)) return;
  switch (message) {
    case UM_NET_CONNECT_DONE:
      // An update's network connect: the dialog that started it finishes
      // it; a result nobody waits for any more closes its socket.
      if (wParam != CLinkController::kFirmwareConnect) break;
      if (UpgradeDialog()) UpgradeDialog()->OnNetworkConnectResult(static_cast<int>(lParam));
      else m_link.DropNetworkForUpdate(static_cast<int>(lParam));
      return;
    case UM_FIRMWARE_REOPENED: m_link.OnFirmwareReopened(std::string(data.begin(), data.end())); return;
    case UM_WIFI_DEFAULT_RESULT:
      // Also the factory reset's answer to the data-transmission window.
      if (m_pages.displayDlg) m_pages.displayDlg->OnFactoryResetResult(lParam);
      // Break rather than return, so the message handler also receives this result.
      break;
    case UM_APPLY_LINK_GROUP: {
      // wParam is an output index; an out-of-range index or a missing output page drops the
      // message.
      if (!m_pages.outputPage || wParam >= static_cast<uintptr_t>(device::kOutputCount)) return;
      std::array<int, 12> masks{};
      for (int i = 0; i < device::kOutputCount; ++i) {
        const COutRoute_Dlg* strip = Strip(i);
        // A missing strip counts as linked only to itself; for example, output 3 gives mask 1<<3 =
        // 8. Slots past kOutputCount keep 0.
        masks[static_cast<size_t>(i)] = strip ? strip->LinkMask() : 1 << i;
      }
      m_pages.outputPage->OnApplyLinkGroup(static_cast<int>(wParam), masks);
      return;
    }
    case UM_IMAGE_RECEIVED:
      // A received image hides the lock notice page.
      if (m_encryption) m_encryption->hide();
      // The network dialog reloads once the image is in and the locks are free.
      if (m_form.OnImageReceived(static_cast<int>(wParam)) && g_pAdvancedDlg)
        g_pAdvancedDlg->Refresh();
      return;
    case UM_SYSTEM_DATA: m_form.OnSystemDataReceived(0); return;
    // Clears the busy flag, so a new transfer may start.
    case UM_TRANSFER_DONE: g_TransferBusy = 0; return;
    case UM_SHOW_WORKING_PAGE: m_form.ShowWorkingPage(lParam != 0); return;
    default: break;
  }
  // An unknown number falls through here unhandled.
  m_messages.Handle(message, wParam, lParam, data);
}

// --- Commands -----------------------------------------------------------------

void CTarvexView::OnCommand(int id) {
  using namespace formlang;
  // The message handler claims its commands first; only ids it declines reach the cases below.
  if (m_messages.OnCommand(id)) return;
  // Four program buttons map to 0 to 3; for example, kProgram1+2 selects program 2.
  if (id >= form::kProgram1 && id <= form::kProgram1 + 3) {
    m_form.OnProgramButton(id - form::kProgram1);
    return;
  }
  // Any id in the USB range is a device picked from the link menu.
  if (id >= CLinkController::kFirstUsbCommand && id <= CLinkController::kLastUsbCommand) {
    m_link.OnLinkMenuCommand(id);
    return;
  }
  switch (id) {
    case form::kConnect: m_link.OnConnectButton(); break;
    case CLinkController::kMenuUsb:
    case CLinkController::kMenuNetwork: m_link.OnLinkMenuCommand(id); break;
    case form::kPageSwap: m_form.OnSwapButton(); break;
    case form::kSpareSwap: m_form.OnSpareSwapButton(); break;
    case form::kSystemFlag: m_form.OnSystemFlagButton(); break;
    case form::kPage0:
      // A press on the page already shown does nothing.
      if (g_CurPage != 0) m_form.ShowPage(0, 1);
      break;
    case form::kPage2:
      if (g_CurPage != 2) m_form.ShowPage(2, 1);
      break;
    case form::kMinimize: OnMinimize(); break;
    case form::kClose: OnCloseButton(); break;
    case form::kDelayPage: RunDialog(static_cast<int>(ModalDialog::DelayPage)); break;
    case form::kPresetsMenu: OnPresetsMenuButton(); break;
    case form::kOptionsMenu: OnOptionsMenuButton(); break;
    case form::kResetMap:
      if (COutputMap* map = m_pages.outputPage ? m_pages.outputPage->Map() : nullptr) map->ResetOutputMap();
      break;
    case form::kStereoLink:
      // The button shows the link's state only when the toggle took place.
      if (COutputMap* map = m_pages.outputPage ? m_pages.outputPage->Map() : nullptr)
        if (map->ToggleStereoLink()) SetCheck(form::kStereoLink, g_LinkActive != 0);
      break;
    case kCmdLoadMachinePreset: RunDialog(static_cast<int>(ModalDialog::PresetLoad)); break;
    case kCmdSaveMachinePreset: RunDialog(static_cast<int>(ModalDialog::PresetSaveAs)); break;
    case kCmdDeleteMachinePreset: RunDialog(static_cast<int>(ModalDialog::PresetDelete)); break;
    case kCmdFirmwareUpdate: RunDialog(static_cast<int>(ModalDialog::FirmwareUpdate)); break;
    case kCmdAdvanced: RunDialog(static_cast<int>(ModalDialog::AdvancedSettings)); break;
    case kCmdAbout: RunDialog(static_cast<int>(ModalDialog::About)); break;
    case form::kSystemButton: OnSystemButton(); break;
    case kCmdLanguage: SwitchLanguage(1); break;
    case kCmdHelp: OnHelp(); break;
    default: break;
  }
}

// The int is cast back to ModalDialog, so callers must pass a ModalDialog value.
void CTarvexView::RunDialog(int dialog) { m_prompts.RunDialog(static_cast<ModalDialog>(dialog)); }

void CTarvexView::OnSystemButton() { m_prompts.RunDialog(ModalDialog::SystemSettings); }

void CTarvexView::ShowReport() { m_prompts.RunDialog(ModalDialog::Report); }

void CTarvexView::OnMinimize() {
  if (QWidget* w = window()) w->showMinimized();
}

void CTarvexView::ShutDownLink() {
  // Runs at most once while m_linkDown stays set, so the close button and OnDestroy can both call
  // it.
  if (m_linkDown) return;
  m_linkDown = true;
  ++m_shutdowns;
  // The worker stops before the USB link closes, so it is not mid-transfer when the link goes.
  m_link.StopLinkWorker(0);
  UsbLink().Close();
  // The claim is released only when a device path was recorded.
  if (!g_HidPath.empty()) DeviceClaim::ReleaseDevice(g_HidPath);
  m_net.StopPing(0);
}

void CTarvexView::OnCloseButton() {
  ShutDownLink();
  // Set after the shutdown, so OnDestroy skips it for this window.
  m_closing = true;
  if (QWidget* w = window()) w->close();
}

void CTarvexView::OnDestroy() {
  // Reached from the application's exit; it only does work if the close button did not already
  // shut the link.
  if (!m_closing) ShutDownLink();
}

void CTarvexView::OnHelp() {
  const std::string& path = HelpPath(g_Chinese != 0);
  // If the help file fails to open, a box names the problem.
  if (m_prompts.OpenHelpFile(path)) return;
  m_prompts.MessageBox(CStringTable::Text(textid::kHelpMissing).data(), prompt::kTypeQuit, 0,
                       CStringTable::Text(textid::kHelpCaption).data());
}

void CTarvexView::OnDeviceChange(const HidNotice& notice) {
  if (notice.kind == HidNotice::Kind::kArrival) {
    // Arrivals pass on only when the device matches the USB link; removals always pass on, by
    // path.
    if (CUsbLink::Matches(notice.device)) m_link.OnDeviceArrival(notice.device);
  } else {
    m_link.OnDeviceRemoval(notice.device.path);
  }
}

// --- Language -------------------------------------------------------------------

void CTarvexView::SwitchLanguage(int toggle) {
  // 1 flips the language; 0 reapplies the current one, as start-up does.
  if (toggle == 1) g_Chinese = g_Chinese ? 0 : 1;
  ApplyLanguage();
  update();
}

void CTarvexView::ApplyLanguage() {
  const bool chinese = g_Chinese != 0;
  // Qt's own dialogs in the same language, before the widgets redraw.
  QtTranslations::Apply(chinese);
  // Every widget re-picks its own faces and texts first; the form then sets
  // the faces the switch names, so a switch there and back restores them.
  language::Apply(chinese);
  if (m_inputPage) m_inputPage->ApplyLanguage();
  // The page buttons and the link indicator are hidden again on every switch.
  Control(form::kPage0)->hide();
  Control(form::kPage2)->hide();
  m_linkIndicator->hide();
  // Stored here and saved by the WriteDspMcuSettings call at the end.
  g_LanguageSetting = chinese ? "Chinese" : "English";

  for (const formlang::ButtonFaces& b : formlang::BitButtons()) {
    const formlang::Faces& f = chinese ? b.chinese : b.english;
    if (CBitButton* button = Bit(b.id)) button->SetBitmaps(f[0], f[1], f[2], f[3], f[4], f[5]);
  }
  for (int id : {form::kPresetsMenu, form::kOptionsMenu}) {
    const formlang::Faces f = formlang::MenuButtonFaces(id, chinese);
    Xp(id)->SetBitmaps(f[0], f[1], f[2], f[3], f[4], f[5]);
  }

  int source;
  int selected;
  {
    // Source and preset are read together under the model lock.
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    source = g_SystemBlock2[0];
    selected = g_SelectedPreset;
  }
  m_inputSource->ResetContent();
  for (int textId : formlang::InputItemTexts()) m_inputSource->AddString(Text(textId));
  const int item = formlang::InputItemOfCode(source);
  // A code with no list item leaves the cleared list with no selection.
  if (item >= 0) m_inputSource->SetCurSel(item);

  ShowLinkStatus(g_DeviceSynced != 0 ? 1 : 0);
  if (!m_presetName.empty())
    ShowPresetName(m_presetName, g_DeviceSynced && selected == 0 && m_presetName == "Custom" && chinese);

  ApplyOutputPagesLanguage(chinese);
  m_form.FillMixerSourceList();
  m_settings.WriteDspMcuSettings();
}

void CTarvexView::UpdateMainTitle() {
  if (QWidget* w = window()) w->setWindowTitle(QString::fromUtf8(CStringTable::Text(strid::kAppTitle).data()));
}

// --- ILinkView --------------------------------------------------------------------

void CTarvexView::MessageBox(const TextRef& text, int type, int code) {
  // The link's one box with a caller's caption is the serial port's error.
  const std::string caption =
      code == 0 && text.id == textid::kSerialPortError ? CStringTable::Text(TextRef{textid::kSerialErrorCaption, {}})
                                                       : std::string();
  m_prompts.MessageBox(CStringTable::Text(text), type, code, caption);
}

void CTarvexView::ShowLinkStatus(int connected) {
  const auto faces = formlang::ConnectFaces(connected != 0, g_Chinese != 0);
  // Only the first three faces are given; the rest are 0.
  Xp(form::kConnect)->SetBitmaps(faces[0], faces[1], faces[2], 0, 0, 0);
  m_linkIndicator->SetTextId(connected ? strid::kConnected : strid::kNotConnected);
  // The indicator blinks only while disconnected.
  if (connected) m_linkIndicator->StopBlink();
  else m_linkIndicator->StartBlink();
}

void CTarvexView::ClearPresetDisplay() {
  m_progress->SetPos(0);
  m_presetName.clear();
  m_presetCustom = false;
  Bit(form::kPresetName)->setText(QString());
  // Unchecked together with the empty text, matching what ShowPresetName does for an empty name.
  Bit(form::kPresetName)->SetCheck(false);
}

void CTarvexView::EnableAdvancedLink(bool enable) {
  if (g_pAdvancedDlg) g_pAdvancedDlg->EnableLinkControl(enable);
}

bool CTarvexView::ChooseAllPresetsFile() { return m_files.ChooseAllPresetsSavePath() != 0; }

// --- IFormView --------------------------------------------------------------------

void CTarvexView::ShowPageContainer(bool show) { m_pageContainer->setVisible(show); }

void CTarvexView::SetCheck(int id, bool checked) {
  // A bit button is checked, otherwise an XP button is selected; an unknown id is ignored.
  if (CBitButton* b = Bit(id)) b->SetCheck(checked);
  else if (CXPButton* x = Xp(id)) x->SetSelected(checked);
}

bool CTarvexView::GetCheck(int id) {
  if (CBitButton* b = Bit(id)) return b->GetCheck();
  if (CXPButton* x = Xp(id)) return x->GetSelected();
  // False for an id that names neither kind of button.
  return false;
}

void CTarvexView::SelectInputItem(int item) { m_inputSource->SetCurSel(item); }

void CTarvexView::FillMixerItems(int selected) {
  m_mixerSource->ResetContent();
  for (int textId : formlang::MixerItemTexts()) m_mixerSource->AddString(Text(textId));
  m_mixerSource->SetCurSel(selected);
  m_mixerSource->update();
}

void CTarvexView::ShowMixerWarning(bool) { m_mixerSource->update(); }

void CTarvexView::ShowPresetName(const std::string& name, bool custom) {
  m_presetName = name;
  m_presetCustom = custom;
  CBitButton* button = Bit(form::kPresetName);
  // The button shows as checked only while a name is set.
  button->SetCheck(!name.empty());
  const QString text = custom ? Text(textid::kCustomName) : QString::fromUtf8(name.c_str());
  // The font is reset to full size on each call, so a short name after a long one is not left
  // small.
  m_presetNameFont = g_DialogFont16;
  // For example, a 300-pixel button leaves 300-50-4 = 246 pixels for the text.
  const int room = button->width() - kPresetNameIndent - kPresetNameBorder;
  // If the text needs 260 pixels at 16 and 240 at 15, one step gives 15. A font sized in points
  // reports pixelSize -1, so the loop does not run.
  for (int pixels = m_presetNameFont.pixelSize();
       pixels > kPresetNameSmallestPixels && QFontMetrics(m_presetNameFont).horizontalAdvance(text) > room;)
    m_presetNameFont.setPixelSize(--pixels);
  button->setText(text);
  button->update();
}

// Returns the text on the face, which for a custom preset is the translated custom text, not
// m_presetName.
std::string CTarvexView::PresetNameText() const { return Bit(form::kPresetName)->text().toStdString(); }

void CTarvexView::OutputPageUpdateStripEnable() {
  // While the output map is locked no strip may change its speaker type.
  m_outputOwner.SetStripTypeButtonsEnabled(!g_MapLocked);
}

// --- IMainForm ----------------------------------------------------------------------

std::string CTarvexView::LookUpText(const TextRef& text) { return CStringTable::Text(text); }

// The lock notice page is never shown: every call hides it.
void CTarvexView::ShowLockNoticePage(bool) {
  if (m_encryption) m_encryption->hide();
}

// Only stored; nothing on the form is changed.
void CTarvexView::SetPresetNameEdit(const std::string& text) { m_presetEdit = text; }

int CTarvexView::GetSelectorItem(int notifyId) {
  if (notifyId == form::kInputSourceNotify) return m_inputSource->GetCurSel();
  if (notifyId == form::kMixerSourceNotify) return m_mixerSource->GetCurSel();
  // -1 for any other notify id.
  return -1;
}

void CTarvexView::RefreshMixerSelector(bool clearHover) {
  if (clearHover) m_mixerSource->SetHover(false);
  m_mixerSource->update();
}

void CTarvexView::Repaint() { update(); }

void CTarvexView::SendCommand(int command, int index) { m_link.SendCommand(command, index); }

void CTarvexView::ResetChannelLinks() {
  m_form.ResetChannelLinks();
  ResetLinkTables();
}

void CTarvexView::PostInputPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
  // Queued so the input page acts after the current call returns; the QPointer drops the call if
  // the view is destroyed first.
  QPointer<CTarvexView> self(this);
  QMetaObject::invokeMethod(
      this, [self, message, wParam, lParam] { if (self) self->OnInputPageMessage(message, wParam, lParam); },
      Qt::QueuedConnection);
}

void CTarvexView::OnInputPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
  if (!m_inputPage) return;
  switch (message) {
    case CInPutDlg::kMsgPanelSource: m_inputPage->OnPanelSource(static_cast<int>(lParam)); break;
    case CInPutDlg::kMsgSelectSource: m_inputPage->SelectSource(static_cast<int>(lParam)); break;
    case CInPutDlg::kMsgPeerChanged:
      m_inputPage->OnPeerChanged(static_cast<int>(wParam), static_cast<int>(lParam));
      break;
    default: break;  // +602 and any other: nothing
  }
}

void CTarvexView::QueuePresetNameRead() {
  // Enqueued only when a packet was built.
  if (auto record = BuildCommandPacket(device::kCmdPresetName, 0)) m_link.Channel().Enqueue(std::move(record));
}

void CTarvexView::ImageApplied() { m_link.OnImageApplied(); }

// --- Timers -------------------------------------------------------------------------

void CTarvexView::StartTimer(int id, int intervalMs) {
  // Restarting an id replaces its Qt timer, so each id has at most one timer.
  KillTimer(id);
  // startTimer returns 0 when it fails; KillTimer then skips killTimer for that entry.
  m_timers[id] = startTimer(intervalMs);
}

void CTarvexView::KillTimer(int id) {
  auto it = m_timers.find(id);
  if (it == m_timers.end()) return;
  if (it->second) killTimer(it->second);
  m_timers.erase(it);
}

int CTarvexView::TimerRunning(int id) const {
  auto it = m_timers.find(id);
  // Gives the Qt timer id for a running timer and 0 otherwise.
  return it == m_timers.end() ? 0 : it->second;
}

void CTarvexView::timerEvent(QTimerEvent* e) {
  // Qt's id is mapped back to the view's own timer number; timers the view does not own go to the
  // base class.
  for (const auto& [id, qtId] : m_timers) {
    if (qtId == e->timerId()) {
      OnTimer(id);
      return;
    }
  }
  QWidget::timerEvent(e);
}

// The form handles every view timer.
void CTarvexView::OnTimer(int id) { m_form.OnTimer(id); }

void CTarvexView::OnPresetRenamed() { PostViewMessage(UM_PRESET_RENAMED, uintptr_t{0}, 0); }

// --- Painting and the mouse ------------------------------------------------------------

void CTarvexView::paintEvent(QPaintEvent*) { m_background.Paint(m_pageContainer->geometry()); }

void CTarvexView::mousePressEvent(QMouseEvent* e) {
  // A press a page, strip or panel leaves unhandled comes up here: only the
  // form's own background drags the window.
  if (e->button() == Qt::LeftButton && !childAt(e->position().toPoint()))
    m_background.OnLButtonDown(e->position().toPoint());
  QWidget::mousePressEvent(e);
}

void CTarvexView::mouseMoveEvent(QMouseEvent* e) {
  // Every move is passed on with the global position; the background decides whether a drag is
  // running.
  m_background.OnMouseMove(e->globalPosition().toPoint());
  QWidget::mouseMoveEvent(e);
}

void CTarvexView::mouseReleaseEvent(QMouseEvent* e) {
  // Only a left release ends the drag the left press started.
  if (e->button() == Qt::LeftButton) m_background.OnLButtonUp();
  QWidget::mouseReleaseEvent(e);
}

// --- Keys ---------------------------------------------------------------------------------

bool CTarvexView::PreTranslateKey(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
    // Return, Enter and Escape pull focus back to the view but are not consumed, so they still
    // reach their widget.
    setFocus(Qt::OtherFocusReason);
    return false;
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    // The output page's edits are nobody's to leave while the matrix is in
    // front: focusing one would put the caret in a field nobody sees.
    if (g_CurPage == 1 && m_pages.outputPage && !MatrixInFront()) m_pages.outputPage->ResetEditFocus();
    // Tab and Backtab are consumed on pages 0 to 2, so they never move focus there; on other pages
    // they pass through.
    return g_CurPage >= 0 && g_CurPage <= 2;
  }
  return false;
}

bool CTarvexView::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    // Installed on every control by CreateControls, so this catches keys before the focused
    // control sees them.
    if (PreTranslateKey(static_cast<QKeyEvent*>(e)->key())) return true;
  }
  return QWidget::eventFilter(watched, e);
}

void CTarvexView::keyPressEvent(QKeyEvent* e) {
  if (PreTranslateKey(e->key())) return;
  QWidget::keyPressEvent(e);
}

// --- Lookups -------------------------------------------------------------------------------

QWidget* CTarvexView::Control(int id) const {
  auto it = m_controls.find(id);
  // Null for an id the form table did not create.
  return it == m_controls.end() ? nullptr : it->second;
}

// qobject_cast also gives null when the control with that id is a different kind.
CBitButton* CTarvexView::Bit(int id) const { return qobject_cast<CBitButton*>(Control(id)); }
CXPButton* CTarvexView::Xp(int id) const { return qobject_cast<CXPButton*>(Control(id)); }

// Text for the current language comes from the language module.
QString CTarvexView::Text(int id) const { return language::Text(id); }
