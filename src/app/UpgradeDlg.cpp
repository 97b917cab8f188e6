/*
 * Runs a firmware update from a chosen .bin file over USB or the network. Update loads the file,
 * drops the working link, lists the HID devices and checks the network, then starts at once, asks
 * through a link menu, or reports that there is no connection. Each start first tries a direct
 * connect. When that fails, CUpData_Thread's timer calls FirmwareHandshakeStep on every tick, and
 * a network attempt, whose answer comes later through OnNetworkConnectResult, holds the ticks
 * until it settles. The dialog shares its state with the link code through globals such as
 * g_FirmwareFile, g_FirmwareMode and g_FirmwareAbort, and CloseDialog resets them.
 */
#include "app/UpgradeDlg.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimerEvent>
#include <filesystem>

#include "logic/Prompts.h"
#include "logic/RegistrySettings.h"
#include "controls/widgets/GradientProgressCtrl.h"
#include "controls/widgets/SxGroupBox.h"
#include "controls/widgets/TransparentStatic.h"
#include "link/FirmwareDialogTextIds.h"
#include "link/FirmwareUpdate.h"
#include "link/LinkController.h"
#include "link/LinkFlags.h"
#include "link/LinkTextIds.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "model/GlobalObjects.h"
#include "model/ProcessState.h"
#include "res/AppSetup.h"
#include "res/Language.h"
#include "res/WinFont.h"

namespace {

// The template font, Arial 8 point at 96 dpi.
constexpr int kFontHeight = -11;
// The window's outer size less the frame and the title bar.
constexpr int kClientWidth = CUpgradeDlg::kWidth - 6;
constexpr int kClientHeight = CUpgradeDlg::kHeight - 31;
constexpr int kNoConnectionCode = 2000;

}  // namespace

// ---- handshake ----

CUpData_Thread::CUpData_Thread(CUpgradeDlg* owner) : QObject(owner), m_owner(owner) {}

// Stopping the old timer first keeps only one running. Clearing the count and the pending flag
// makes each handshake start fresh.
void CUpData_Thread::StartTimer(int elapse) {
  StopTimer();
  m_attempts = 0;
  m_pending = false;
  m_timerId = startTimer(elapse);
}

void CUpData_Thread::StopTimer() {
  // A zero id marks the timer as stopped, and OnTimer compares against it, so late ticks of a
  // killed timer do nothing.
  if (m_timerId) killTimer(m_timerId);
  m_timerId = 0;
}

void CUpData_Thread::timerEvent(QTimerEvent* e) { OnTimer(e->timerId()); }

void CUpData_Thread::OnTimer(int id) {
  // Ticks of a stopped or replaced timer are ignored. So are ticks that arrive while a network
  // attempt still waits for its answer, so attempts never overlap.
  if (id == 0 || id != m_timerId || m_pending) return;
  // With a kRetries of 2, the ticks at attempts 0 and 1 may retry. The third tick stops the timer
  // before its step runs, and its result is reported whatever it is.
  const int retry = m_attempts < kRetries ? 1 : 0;
  if (!retry) StopTimer();
  const int result = m_owner->FirmwareHandshakeStep(retry);
  // The retry flag is kept so the answer, when it arrives, settles with the flag of the tick that
  // began it.
  if (result == kPending) {
    m_pending = true;
    m_retry = retry;
    return;
  }
  Settle(result, retry);
}

void CUpData_Thread::OnAttemptDone(int result) {
  if (!m_pending) return;
  m_pending = false;
  Settle(result, m_retry);
}

void CUpData_Thread::Settle(int result, int retry) {
  // A failed attempt that may still retry only adds to the count and leaves the timer running. A
  // success, or any result of the last attempt, stops the timer and reports. OnHandshakeResult
  // therefore sees 0 only after the last try.
  if (result == 0 && retry) {
    ++m_attempts;
    return;
  }
  StopTimer();
  ++m_attempts;
  m_owner->OnHandshakeResult(result);
}

// ---- dialog ----

CUpgradeDlg::CUpgradeDlg(Links links, QWidget* parent) : QDialog(parent), m_links(links) {
  setFont(winfont::Arial(kFontHeight));
  setFixedSize(kClientWidth, kClientHeight);
  m_fileGroup = new CSxGroupBox(this);
  m_fileGroup->setObjectName(QString::number(kIdFileGroup));
  m_fileGroup->setGeometry(10, 4, kClientWidth - 20, 52);
  m_path = new QLineEdit(this);
  m_path->setObjectName(QString::number(kIdPath));
  m_path->setReadOnly(true);
  m_path->setGeometry(20, 24, kClientWidth - 125, 22);
  m_btnBrowse = new QPushButton(this);
  m_btnBrowse->setObjectName(QString::number(kIdBrowse));
  m_btnBrowse->setGeometry(kClientWidth - 97, 23, 78, 24);
  m_btnBrowse->setAutoDefault(false);
  m_status = new CTransparentStatic(this);
  m_status->setObjectName(QString::number(kIdStatus));
  m_status->setGeometry(12, 60, kClientWidth - 24, 18);
  m_bar = new CGradientProgressCtrl(this);
  m_bar->setObjectName(QString::number(kIdBar));
  m_bar->setGeometry(12, 80, kClientWidth - 24, 16);
  m_btnUpdate = new QPushButton(this);
  m_btnUpdate->setObjectName(QString::number(kIdUpdate));
  m_btnUpdate->setGeometry(kClientWidth - 190, 101, 84, 24);
  m_btnUpdate->setAutoDefault(false);
  m_btnQuit = new QPushButton(this);
  m_btnQuit->setObjectName(QString::number(kIdQuit));
  m_btnQuit->setGeometry(kClientWidth - 98, 101, 84, 24);
  m_btnQuit->setAutoDefault(false);
  connect(m_btnBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(m_btnUpdate, &QPushButton::clicked, this, [this] { OnUpdate(); });
  connect(m_btnQuit, &QPushButton::clicked, this, [this] { OnQuit(); });
  // The helper is parented to the dialog, so Qt deletes it with the dialog; the destructor only
  // stops its timer.
  m_thread = new CUpData_Thread(this);
  ApplyTexts();
}

CUpgradeDlg::~CUpgradeDlg() {
  // A connect still under way finds nobody waiting: its result is dropped.
  if (m_thread) m_thread->StopTimer();
}

void CUpgradeDlg::ApplyTexts() {
  setWindowTitle(language::Text(textid::kUpgradeCaption));
  m_fileGroup->SetTextId(textid::kUpgradeFileGroup);
  m_btnQuit->setText(language::Text(textid::kUpgradeQuit));
  m_btnUpdate->setText(language::Text(textid::kUpgradeUpdate));
  m_btnBrowse->setText(language::Text(textid::kUpgradeBrowse));
  // The status is translated again from the kept TextRef, so a language change also redraws a
  // status that was already shown.
  if (m_statusText.id != 0) m_status->SetText(language::Text(m_statusText));
}

void CUpgradeDlg::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) ApplyTexts();
  QDialog::changeEvent(e);
}

void CUpgradeDlg::showEvent(QShowEvent* e) {
  // Runs on the first show only. m_initialised is never cleared here, so showing the same object
  // again keeps its state.
  if (!m_initialised) OnInitDialog();
  QDialog::showEvent(e);
}

void CUpgradeDlg::OnInitDialog() {
  m_initialised = true;
  ApplyTexts();
  m_handshakeRunning = false;
  m_path->setText(QString::fromStdString(g_FirmwareFile));
  m_bar->SetShowPercent(true);
  m_status->SetTextColor(RGB(255, 0, 0));
  m_statusText = {};
  m_status->SetText(QString());
}

void CUpgradeDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), g_DialogBrush);
}

void CUpgradeDlg::keyPressEvent(QKeyEvent* e) {
  // Keys never reach the dialog's own handling: Enter presses no button and
  // Escape closes nothing; they only take the focus.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) setFocus();
  // Every key is accepted, so none passes on to the dialog's default handling or to the parent.
  e->accept();
}

void CUpgradeDlg::closeEvent(QCloseEvent* e) {
  // A close from the title bar is refused here and handed to OnClose, which decides what happens.
  e->ignore();
  OnClose();
}

QString CUpgradeDlg::StatusText() const { return m_status->text(); }

void CUpgradeDlg::SetStatusText(const TextRef& text) {
  m_statusText = text;
  m_status->SetText(language::Text(text));
}

void CUpgradeDlg::SetFirmwarePosition(int position, int upper) {
  // The range is reset only when the upper bound changes, so repeated posts with the same bound
  // only move the bar.
  if (m_bar->GetUpper() != upper) m_bar->SetRange(0, upper);
  m_bar->SetPos(position);
}

bool CUpgradeDlg::IsUpdateRunning() const { return g_FirmwareMode != 0 || m_handshakeRunning; }

int CUpgradeDlg::ChooseFirmwareFile() {
  FileRequest request;
  request.title = language::Text(textid::kUpgradeBrowse).toStdString();
  request.filter = "(*.bin)";
  request.defaultSuffix = pcfile::kFirmwareExt;
  if (m_links.settings) request.folder = m_links.settings->Folder(RegistrySettings::kFirmwareFolder);
  const std::string chosen = m_links.prompts.ChooseFile(request);
  // A cancelled choice returns 0 and leaves g_FirmwareFile as it was.
  if (chosen.empty()) return 0;
  // The choice is stored before the extension test, so OnBrowse shows it even when the test fails.
  // Only a file with the firmware extension has its folder remembered and the settings written.
  g_FirmwareFile = chosen;
  const std::filesystem::path path(chosen);
  if (path.extension() != std::string(".") + pcfile::kFirmwareExt) return 0;
  if (m_links.settings) {
    m_links.settings->Folder(RegistrySettings::kFirmwareFolder) = path.parent_path().string();
    m_links.settings->WritePcFileSetting(RegistrySettings::kFirmwareFolder);
    m_links.settings->WriteDspMcuSettings();
  }
  return 1;
}

void CUpgradeDlg::OnBrowse() {
  ChooseFirmwareFile();
  m_path->setText(QString::fromStdString(g_FirmwareFile));
}

void CUpgradeDlg::OnUpdate() {
  g_FirmwareProbe = 0;
  // A second press does nothing while a transfer, a handshake or a direct network connect is under
  // way.
  if (g_FirmwareMode || m_handshakeRunning || m_directConnect) return;
  // The file first: a bad one must leave a working connection alone.
  g_FirmwareFile = m_path->text().toStdString();
  if (!m_links.link.LoadFirmwareFile()) return;
  m_links.link.DisconnectLink();
  g_FreeHidPaths.clear();
  m_links.usb.EnumerateHidDevices();
  // The free list is rebuilt from a fresh enumeration. The local copy keeps the choice below
  // stable.
  g_FreeHidPaths = g_HidPaths;
  const std::vector<std::string> paths = g_FreeHidPaths;
  const bool network = m_links.net.IsReachable() != 0;
  // The path is chosen as follows. With no USB device and no network, a message is shown. With no
  // USB device, the network is used. With one USB device and no network, that device is used.
  // Every other case asks through the menu.
  if (paths.empty() && !network) {
    m_links.prompts.MessageBox(language::Text(textid::kNoConnection).toStdString(), prompt::kTypeOk,
                               kNoConnectionCode);
    return;
  }
  if (paths.empty()) {
    StartNetworkUpdate();
    return;
  }
  if (paths.size() == 1 && !network) {
    StartUsbUpdate(paths.front());
    return;
  }
  std::vector<LinkMenuItem> items;
  // A single device is listed as plain "USB". With several, each gets its own command id: two
  // devices give kFirstUsbCommand and kFirstUsbCommand+1.
  if (paths.size() == 1) {
    items.push_back({CLinkController::kMenuUsb, "USB"});
  } else {
    for (size_t i = 0; i < paths.size(); ++i)
      items.push_back({CLinkController::kFirstUsbCommand + static_cast<int>(i),
                       language::Text(TextRef{textid::kUpgradeMenuUsb, {std::to_string(i + 1)}}).toStdString()});
  }
  if (network) items.push_back({CLinkController::kMenuNetwork, g_DeviceIp.Get()});
  const int chosen = ShowLinkMenu(items);
  // A dismissed menu returns 0 and starts nothing.
  if (chosen) OnLinkMenuCommand(chosen);
}

int CUpgradeDlg::ShowLinkMenu(const std::vector<LinkMenuItem>& items) {
  const QPoint at = m_btnUpdate->mapToGlobal(QPoint(0, m_btnUpdate->height() + 2));
  // An injected chooser takes precedence. Otherwise a QMenu opens just below the Update button,
  // and each action carries its command id as data.
  if (m_links.menu) return m_links.menu->ChooseLink(items, at);
  QMenu menu(this);
  for (const auto& item : items) menu.addAction(QString::fromStdString(item.text))->setData(item.id);
  const QAction* action = menu.exec(at);
  return action ? action->data().toInt() : 0;
}

void CUpgradeDlg::OnLinkMenuCommand(int id) {
  // An index beyond the current free list is dropped, so a stale menu entry starts nothing.
  const std::vector<std::string> paths = g_FreeHidPaths;
  if (id == CLinkController::kMenuNetwork) {
    StartNetworkUpdate();
  } else if (id == CLinkController::kMenuUsb) {
    if (!paths.empty()) StartUsbUpdate(paths.front());
  } else if (id >= CLinkController::kFirstUsbCommand && id <= CLinkController::kLastUsbCommand) {
    const size_t i = static_cast<size_t>(id - CLinkController::kFirstUsbCommand);
    if (i < paths.size()) StartUsbUpdate(paths[i]);
  }
}

void CUpgradeDlg::SetRangeToTotal() {
  // The bar counts frames from here on, so its position is the number of frames sent so far.
  m_bar->SetRange(0, m_links.link.Firmware().FrameTotal());
  m_bar->SetPos(0);
}

void CUpgradeDlg::StartHandshake() {
  m_handshakeRunning = true;
  m_thread->StartTimer(kHandshakeMs);
}

void CUpgradeDlg::StartUsbUpdate(const std::string& path) {
  g_FirmwareAbort = 0;
  m_handshakeRunning = false;
  g_FirmwareFile = m_path->text().toStdString();
  // The file is read again from the path field, and a load failure returns before the working link
  // is touched.
  if (!m_links.link.LoadFirmwareFile()) return;
  m_links.link.DisconnectLink();
  // 1 marks USB and 2 marks the network; m_linkKind picks the branch in FirmwareHandshakeStep.
  g_LinkState = 1;
  m_linkKind = 1;
  m_usbPath = path;
  if (m_links.link.ConnectUsbForUpdate(path)) {
    SetRangeToTotal();
  } else {
    StartHandshake();
  }
}

void CUpgradeDlg::StartNetworkUpdate() {
  g_FirmwareAbort = 0;
  m_handshakeRunning = false;
  g_FirmwareFile = m_path->text().toStdString();
  if (!m_links.link.LoadFirmwareFile()) return;
  m_links.link.DisconnectLink();
  g_LinkState = 2;
  m_linkKind = 2;
  // A true result means the connect answers later through OnNetworkConnectResult. m_directConnect
  // routes that first answer to the direct branch.
  if (m_links.link.BeginNetworkForUpdate()) {
    m_directConnect = true;
  } else {
    StartHandshake();
  }
}

void CUpgradeDlg::OnNetworkConnectResult(int result) {
  // The answer to the direct attempt is either finished into an update or, on failure, turned into
  // handshake retries.
  if (m_directConnect) {
    m_directConnect = false;
    if (result && m_links.link.FinishNetworkForUpdate(result)) {
      SetRangeToTotal();
    } else {
      StartHandshake();
    }
    return;
  }
  if (!m_handshakeRunning || !m_thread->AttemptRunning()) {
    // Quit or a close came first: nothing may start behind the installer.
    m_links.link.DropNetworkForUpdate(result);
    return;
  }
  const int retry = m_thread->PendingRetry();
  // The attempt counts as connected only when the socket result is nonzero and
  // FinishNetworkForUpdate succeeds.
  const int connected = result ? m_links.link.FinishNetworkForUpdate(result) : 0;
  if (!connected) {
    // A failure that may retry only shows a status. The last failure hands over to the link's
    // failure handling instead.
    if (retry) {
      SetStatusText(TextRef{textid::kFirmwareConnectedNetwork, {}});
    } else {
      m_links.link.NetworkHandshakeFailed();
    }
  }
  m_thread->OnAttemptDone(connected);
}

int CUpgradeDlg::FirmwareHandshakeStep(int retry) {
  if (m_linkKind == 1) {
    const int result = m_links.link.UsbHandshakeStep(m_usbPath, retry);
    if (!result && retry) SetStatusText(TextRef{textid::kFirmwareConnectedUsb, {}});
    return result;
  }
  // Any other link kind reports failure. For the network, a successful begin answers kPending and
  // waits for OnNetworkConnectResult.
  if (m_linkKind != 2) return 0;
  if (m_links.link.BeginNetworkForUpdate()) return CUpData_Thread::kPending;
  if (retry) {
    SetStatusText(TextRef{textid::kFirmwareConnectedNetwork, {}});
  } else {
    m_links.link.NetworkHandshakeFailed();
  }
  return 0;
}

void CUpgradeDlg::OnHandshakeResult(int result) {
  if (result) {
    SetRangeToTotal();
    m_thread->StopTimer();
  } else {
    SetStatusText(TextRef{textid::kFirmwareFailed, {}});
  }
  m_handshakeRunning = false;
}

void CUpgradeDlg::OnQuit() {
  if (g_FirmwareMode) {
    const int code = g_Chinese ? -4 : -5;
    const int answer = m_links.prompts.MessageBox(language::Text(textid::kUpgradeQuitQuestion).toStdString(),
                                                  prompt::kTypeYesNo, code);
    if (answer != prompt::kYes) return;
    // The abort flag is raised only around AbortFirmwareLink and cleared again, so a later update
    // does not start aborted.
    g_FirmwareAbort = 1;
    m_links.link.AbortFirmwareLink();
    g_FirmwareAbort = 0;
    SetStatusText(TextRef{textid::kFirmwareFailed, {}});
    CloseDialog();
    return;
  }
  CloseDialog();
}

void CUpgradeDlg::CloseDialog() {
  // Clears the timer, both connect flags and g_FirmwareMode before rejecting, so IsUpdateRunning
  // reads false once the dialog ends.
  m_thread->StopTimer();
  m_handshakeRunning = false;
  m_directConnect = false;
  g_FirmwareMode = 0;
  done(QDialog::Rejected);
}
