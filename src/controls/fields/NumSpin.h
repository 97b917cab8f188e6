// The up-down control beside a numeric field, its buddy. Most pages keep it
// hidden: it exists so that Up and Down in the buddy step the value by +1 and
// -1. Stepping follows the mode taken from the buddy's value type when the
// range is set: plain steps, compressor-ratio steps, steps along the
// frequency grid, or steps of one shown centimetre or inch for delays. Every
// step starts from the buddy's current value. While an arrow is held the
// buddy follows at once but the page is told at most every 400 ms.
#pragma once

#include <QPointer>
#include <QWidget>

class CNumEdit;

class CNumSpin : public QWidget {
  Q_OBJECT
 public:
  explicit CNumSpin(QWidget* parent = nullptr);
  ~CNumSpin() override;

  virtual void SetBuddy(CNumEdit* buddy);
  virtual CNumEdit* GetBuddy() const;
  virtual void GetRange32(int& min, int& max) const;
  // Passes the range to the buddy (whose value becomes min) and takes the
  // buddy's value type as the stepping mode.
  virtual void SetRange32(int min, int max);
  // The buddy's value, pending typed text read first.
  virtual int GetPos();
  // A value from a user action: out of range it is refused with a message
  // box, then clamped.
  virtual void SetPos(int v);
  virtual int IsModified() const;
  // The form for values loaded from the device or a file: clamped without a
  // box (one line to the debug log).
  void LoadPos(int v);

  void SetMode(int mode) { m_nMode = mode; }
  int GetMode() const { return m_nMode; }
  int GetValueType() const;
  // One step from the stepping button.
  void Step(int delta);
  int CommitDelay();
  void SetTag(int tag) { m_nTag = tag; }
  int GetTag() const { return m_nTag; }
  bool IsHeld() const { return m_bHeld != 0; }

  // One arrow step of `delta` (the up-down control's notice).
  void OnDeltapos(int delta);
  void OnTimer(int id);

  static constexpr int kHoldTimer = 550;    // the page is told of held steps
  static constexpr int kRepeatTimer = 551;  // the arrow's own repeat while held
  static constexpr int kHoldPeriodMs = 400;
  static constexpr int kRepeatDelayMs = 500;
  static constexpr int kRepeatPeriodMs = 100;

 signals:
  // The change notification: the spin's control id.
  void command(int ctrlId);
  // A delay step to carry to linked outputs (WM_USER+1100), always queued
  // behind the change notification.
  void delayStep(int ctrlId, int delta);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

  void OnPaint();
  void OnLButtonDown(int arrow);
  void OnLButtonUp();

 private:
  void SnapToFreqGrid();
  void StepDelay(int from, int delta);
  void ShowStep(int from, int delta);
  void Notify();
  void PostDelayStep(int delta);
  int Clamp(long long v) const;
  void StartTimer(int id, int ms);
  void StopTimer(int id);

  QPointer<CNumEdit> m_pBuddy;
  int m_nPos = 0;
  int m_nMin = 0;
  int m_nMax = 0;
  int m_nHoldPeriod = kHoldPeriodMs;
  int m_bHeld = 0;
  int m_bChanged = 0;
  int m_nMode = 0;
  int m_nTag = -1;
  int m_arrow = 0;  // +1 up, -1 down while held
  int m_holdTimer = 0;
  int m_repeatTimer = 0;
  bool m_repeatStarted = false;
};
