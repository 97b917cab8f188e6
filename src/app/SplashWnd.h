// The start-up picture: a frameless window showing a bitmap file, closed by
// its timer or by the first key or mouse press. Only the command line's
// switch enables it and nothing shows it, so the program never opens one;
// the class keeps the behaviour for whoever does. One splash at a time.
// UI thread only.
#pragma once

#include <QEvent>
#include <QPixmap>
#include <QWidget>

class CSplashWnd : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCloseTimer = 1;

  static void SetEnabled(bool enabled);
  static bool Enabled();
  // 1 when the splash shows: enabled, none up yet, and the file holds a
  // picture; it closes after timeoutMs.
  static int Show(int timeoutMs, const char* file, QWidget* parent);
  // A key or button press while a splash is up closes it: 1 (the press is
  // taken), else 0.
  static int FilterInput(QEvent::Type type);
  // Closes the splash, when one is up, and repaints what lay under it.
  static void Close();
  static CSplashWnd* Current();
  // Back to a fresh process: no splash, not enabled.
  static void ResetProcessState();

  void OnTimer(int id);
  void OnPaint();

 protected:
  void paintEvent(QPaintEvent*) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  CSplashWnd(const QPixmap& bitmap, QWidget* parent);
  ~CSplashWnd() override;

  QPixmap m_bitmap;
  int m_timer = 0;
};
