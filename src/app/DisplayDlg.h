// The data-transmission window: a small modeless window on top of the main
// form while a bulk transfer runs, with a blinking label and a progress bar,
// keeping the window that started the transfer disabled. It closes itself
// on the first timer tick after g_TransferBusy cleared. In its factory-reset
// form the bar creeps forward on its own to 108 while the device works,
// jumps to 110 when it is done and the window closes twelve ticks later,
// with the success text only when the device accepted the reset
// (WM_USER+300 with lParam 1).
//
// The view creates one, hidden, at form set-up and reuses it for the whole
// run. The user cannot close it: Enter, Escape and the close box do
// nothing.
//
// UI thread only.
#pragma once

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <vector>

class CGradientProgressCtrl;
class CFontStatic;

class CDisplayDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kIdLabel = 1433;
  static constexpr int kIdBar = 2777;
  static constexpr int kWidthUnits = 191;
  static constexpr int kHeightUnits = 50;
  static constexpr int kTickMs = 200;
  static constexpr int kFactoryUpper = 110;

  // `parent`: the main view, disabled while the window shows in owner mode 0.
  explicit CDisplayDlg(QWidget* parent);
  ~CDisplayDlg() override;

  // The windows disabled in owner mode 1 instead of the parent, when they
  // exist: the advanced-settings dialog (factory-reset form) and the
  // device-preset dialog (normal form).
  void SetModeOneOwners(QWidget* advanced, QWidget* presets);

  void OnInitDialog();
  // Switches to the factory-reset form: bar range 0..110, position 0.
  void StartProgress();
  void Show(int ownerMode);
  void Hide();
  int GetOwnerMode() const { return m_ownerMode; }
  void OnTimer(int id);
  // The close box: the window stays.
  void OnClose() {}
  // WM_USER+300: the device's answer to the factory reset.
  void OnFactoryResetResult(intptr_t lParam);
  // The view's transfer calls: the bar's range and position.
  void SetTransferRange(int counter);
  void SetTransferPosition(int position);

  CGradientProgressCtrl* Bar() const { return m_bar; }
  CFontStatic* Label() const { return m_label; }
  int TimerId() const { return m_timerId; }
  bool IsFactoryForm() const { return m_factoryForm != 0; }
  int BlinkState() const { return m_blink; }

 protected:
  void timerEvent(QTimerEvent* e) override;     // OnTimer
  void closeEvent(QCloseEvent* e) override;     // OnClose
  void keyPressEvent(QKeyEvent* e) override;    // PreTranslateMessage
  void paintEvent(QPaintEvent* e) override;     // OnCtlColor's background
  void reject() override {}                     // Escape never closes it

 private:
  void ApplyTexts();

  QPointer<QWidget> m_parent;
  CGradientProgressCtrl* m_bar = nullptr;
  CFontStatic* m_label = nullptr;
  int m_labelTextId;
  int m_blink = 0;
  int m_ownerMode = 0;
  int m_factoryForm = 0;
  int m_creep = 0;
  int m_timerId = 0;
  bool m_resetAccepted = false;
  QPointer<QWidget> m_advanced;
  QPointer<QWidget> m_presets;
  // Every window a Show disabled since the last Hide.
  std::vector<QPointer<QWidget>> m_disabled;
};
