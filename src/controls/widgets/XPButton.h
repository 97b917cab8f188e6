// Bitmap button with two complete sets of faces, a selected and a normal one;
// pages switch the set to show which of several mode buttons is active. It
// draws at once whenever its state changes and can repeat a notice while held.
#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <optional>

#include "controls/widgets/FontStatic.h"
#include "controls/widgets/WinDefs.h"

class CXPButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit CXPButton(QWidget* parent = nullptr);
  ~CXPButton() override;

  void SetBitmaps(unsigned selNormal, unsigned selHover, unsigned selDown, unsigned normal,
                  unsigned hover, unsigned down);
  void SetSelected(bool selected);
  bool GetSelected() const { return m_selected; }
  void EnableHoverNotify(bool on) { m_hoverNotify = on; }

  void SetLinkedLabel(CFontStatic* label) { m_linkedLabel = label; }
  COLORREF GetNormalTextColor() const { return m_normalTextColor; }
  void SetNormalTextColor(COLORREF c);
  COLORREF GetSecondTextColor() const { return m_secondTextColor; }
  void SetSecondTextColor(COLORREF c);
  COLORREF GetHoverTextColor() const { return m_hoverTextColor; }
  void SetHoverTextColor(COLORREF c);
  bool GetHover() const { return m_hover; }
  void SetHoverSound(bool on) { m_hoverSound = on; }
  bool GetHoverSound() const { return m_hoverSound; }
  void SetHandCursor(bool on);
  void SetSound(bool enabled, const char* name);
  void SetDisabledBitmaps(unsigned selectedSet, unsigned normalSet);
  void SetDisabled(bool disabled);
  void SetCheckedBitmaps(unsigned selectedSet, unsigned normalSet);
  void SetCheck(bool checked);
  bool GetCheck() const { return m_checked; }
  void EnableRepeat(bool on) { m_autoRepeat = on; }
  int GetRepeatCount() const { return m_repeatCount; }
  // Text drawn instead of the button text while set.
  void SetCaptionOverride(const QString& text, bool on);

  // The face the state shows: 0 means nothing is drawn over the last picture.
  unsigned CurrentFace() const;
  bool IsPressed() const { return m_pressed; }
  int DrawCount() const { return m_drawCount; }

  static constexpr int kRepeatTimer = 7;

 signals:
  // The pointer entered the button (hover notify on).
  void hoverPosition(unsigned keyFlags, int ctrlId);
  // Auto-repeat: every 80 ms while held, count 1, 2, 3 ...
  void repeatTick(int ctrlId, int count);

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

  void DrawItem();
  void OnMouseMove(QPoint pos, unsigned keyFlags);
  void OnMouseLeave();
  void OnLButtonDown();
  void OnLButtonUp();
  void OnSetCursor();
  void OnTimer(int id);

 private:
  void Draw(QPainter& p);
  void PlayHoverSound();

  COLORREF m_normalTextColor = 0;
  COLORREF m_secondTextColor = 255;
  COLORREF m_hoverTextColor = 255;
  unsigned m_normal[3] = {0, 0, 0};
  unsigned m_selectedSet[3] = {0, 0, 0};
  unsigned m_disabledSelected = 0;
  unsigned m_disabledNormal = 0;
  unsigned m_checkedNormal = 0;
  unsigned m_checkedSelected = 0;
  bool m_hoverSound = false;
  bool m_selected = true;
  bool m_checked = false;
  QFont m_captionFont;
  std::optional<QCursor> m_handCursor;
  bool m_handCursorEnabled = true;
  QString m_captionOverride;
  bool m_captionOverrideOn = false;
  bool m_hover = false;
  bool m_pressed = false;
  QString m_soundName;
  bool m_soundEnabled = false;
  bool m_disabled = false;
  bool m_autoRepeat = false;
  QPointer<CFontStatic> m_linkedLabel;  // guarded: the label may go first
  int m_repeatCount = 0;
  bool m_hoverNotify = false;
  QPoint m_lastNotified{-1, -1};
  int m_repeatTimer = 0;
  QPixmap m_lastPicture;  // what is on screen, kept when a state has no face
  int m_drawCount = 0;
};
