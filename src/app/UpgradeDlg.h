// The firmware update dialog: the installer picks the firmware file,
// presses Update and, where more than one link is possible, chooses it from
// a menu under the button (each USB device found, and the device's network
// address). The file is checked before anything else: a bad file leaves a
// working connection alone. Then the link is dropped and opened again in
// firmware mode; when the device cannot be reached at once, the handshake
// (CUpData_Thread) retries every 500 ms, 20 times and a last time that
// reports the failure. The status line and the bar follow the update as the
// link reports it (the view hands its notices to the open dialog).
//
// Enter and Escape do nothing; the close box is Quit, which during an
// update asks first and aborts only on Yes.
//
// The dialog reaches the link through the controller and the installer
// through the prompts (boxes, the file dialog) and its menu chooser.
//
// UI thread only; run modally.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPoint>
#include <cstdint>
#include <string>
#include <vector>

#include "link/LinkSink.h"

class QLineEdit;
class QPushButton;
class CGradientProgressCtrl;
class CTransparentStatic;
class CSxGroupBox;
class CLinkController;
class CUsbLink;
class CNet_Socket;
class IPrompts;
class RegistrySettings;
class CUpgradeDlg;

// The link menu under the Update button: the chosen item's id, 0 when the
// installer dismissed it.
class IUpgradeMenu {
 public:
  virtual ~IUpgradeMenu() = default;
  virtual int ChooseLink(const std::vector<LinkMenuItem>& items, QPoint at) = 0;
};

// The handshake: a 500 ms timer on the UI thread that makes one connection
// attempt per tick. A network attempt ends later (its connect runs off the
// UI thread); ticks while it runs do nothing.
class CUpData_Thread : public QObject {
 public:
  static constexpr int kRetries = 20;
  static constexpr int kPending = -1;

  explicit CUpData_Thread(CUpgradeDlg* owner);
  void StartTimer(int elapse);
  void StopTimer();
  bool IsActive() const { return m_timerId != 0; }
  int Attempts() const { return m_attempts; }
  int TimerId() const { return m_timerId; }
  void OnTimer(int id);
  // The outcome of an attempt that ended after its tick.
  void OnAttemptDone(int result);
  bool AttemptRunning() const { return m_pending; }
  int PendingRetry() const { return m_retry; }

 protected:
  void timerEvent(QTimerEvent* e) override;  // OnTimer

 private:
  void Settle(int result, int retry);

  CUpgradeDlg* m_owner;
  int m_timerId = 0;
  int m_attempts = 0;
  bool m_pending = false;
  int m_retry = 1;
};

class CUpgradeDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kIdQuit = 1891;
  static constexpr int kIdUpdate = 1881;
  static constexpr int kIdBrowse = 1883;
  static constexpr int kIdPath = 1882;
  static constexpr int kIdStatus = 1886;
  static constexpr int kIdBar = 1414;
  static constexpr int kIdFileGroup = 1889;
  static constexpr int kWidth = 397;
  static constexpr int kHeight = 160;
  static constexpr int kHandshakeMs = 500;

  struct Links {
    CLinkController& link;
    CUsbLink& usb;
    CNet_Socket& net;
    IPrompts& prompts;
    // Where the chosen file's folder is remembered; none in tests.
    RegistrySettings* settings = nullptr;
    // The link menu; null: a popup menu under the button.
    IUpgradeMenu* menu = nullptr;
  };

  explicit CUpgradeDlg(Links links, QWidget* parent = nullptr);
  ~CUpgradeDlg() override;

  // Handlers.
  void OnInitDialog();
  void OnBrowse();
  void OnUpdate();
  void StartUsbUpdate(const std::string& path);
  void StartNetworkUpdate();
  void OnLinkMenuCommand(int id);
  void OnQuit();
  void OnClose() { OnQuit(); }
  // One attempt of the handshake by the link being opened: 1 connected, 0
  // not, CUpData_Thread::kPending when a network connect is under way.
  int FirmwareHandshakeStep(int retry);
  void OnHandshakeResult(int result);
  // The view's calls while the dialog is open.
  void OnNetworkConnectResult(int result);  // UM_NET_CONNECT_DONE, wParam 2
  void SetFirmwarePosition(int position, int upper);
  void SetStatusText(const TextRef& text);
  bool IsUpdateRunning() const;
  // "Browse file": the file dialog, then g_FirmwareFile; 1 for a .bin file.
  int ChooseFirmwareFile();

  bool IsHandshakeRunning() const { return m_handshakeRunning; }
  CUpData_Thread* Handshake() const { return m_thread; }
  CGradientProgressCtrl* Bar() const { return m_bar; }
  CTransparentStatic* Status() const { return m_status; }
  QLineEdit* PathField() const { return m_path; }
  QPushButton* UpdateButton() const { return m_btnUpdate; }
  QPushButton* QuitButton() const { return m_btnQuit; }
  QPushButton* BrowseButton() const { return m_btnBrowse; }
  // The text the status line shows now.
  QString StatusText() const;

 protected:
  void showEvent(QShowEvent* e) override;     // OnInitDialog, once
  void closeEvent(QCloseEvent* e) override;   // OnClose
  void keyPressEvent(QKeyEvent* e) override;  // PreTranslateMessage
  void paintEvent(QPaintEvent* e) override;   // OnCtlColor's background
  void changeEvent(QEvent* e) override;       // language switch
  void reject() override {}                   // only Quit closes it

 private:
  void ApplyTexts();
  void SetRangeToTotal();
  void StartHandshake();
  void CloseDialog();
  int ShowLinkMenu(const std::vector<LinkMenuItem>& items);

  Links m_links;
  QLineEdit* m_path = nullptr;
  QPushButton* m_btnUpdate = nullptr;
  QPushButton* m_btnBrowse = nullptr;
  QPushButton* m_btnQuit = nullptr;
  CSxGroupBox* m_fileGroup = nullptr;
  CTransparentStatic* m_status = nullptr;
  CGradientProgressCtrl* m_bar = nullptr;
  CUpData_Thread* m_thread = nullptr;
  TextRef m_statusText;
  bool m_initialised = false;
  bool m_handshakeRunning = false;
  // The first network connect of an update, before any handshake.
  bool m_directConnect = false;
  // The link being opened: 1 USB (m_usbPath), 2 network.
  int m_linkKind = 0;
  std::string m_usbPath;
};
