// Bitmap button with two complete sets of faces, a selected and a normal one;
// pages switch the set to show which of several mode buttons is active. It
// draws at once whenever its state changes and can repeat a notice while held.
// Faces of a Chinese/English pair and table captions follow a language switch.
#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QPointer>

#include "controls/widgets/FontStatic.h"
#include "controls/widgets/HoverTracker.h"
#include "controls/widgets/TableText.h"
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
  void EnableHoverNotify(bool on) { m_tracker.EnableNotify(on); }

  void SetLinkedLabel(CFontStatic* label) { m_linkedLabel = label; }
  COLORREF GetNormalTextColor() const { return m_normalTextColor; }
  void SetNormalTextColor(COLORREF c);
  COLORREF GetSecondTextColor() const { return m_secondTextColor; }
  void SetSecondTextColor(COLORREF c);
  COLORREF GetHoverTextColor() const { return m_hoverTextColor; }
  void SetHoverTextColor(COLORREF c);
  bool GetHover() const { return m_tracker.Hover(); }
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
  // The button text, or the override text while on, as string-table texts
  // shown in the current language.
  void SetTextId(int id);
  void SetCaptionOverrideId(int id, bool on);
  // The caption drawn over the face: the override while on, else the text.
  QString Caption() const { return m_captionOverrideOn ? m_captionOverride : text(); }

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
  void changeEvent(QEvent* e) override;
  // Shows the captions and the faces in the language just chosen.
  void OnLanguageChanged();

 private:
  void Draw(QPainter& p);
  void DrawFace(QPainter& p, unsigned id);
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
  QString m_captionOverride;
  bool m_captionOverrideOn = false;
  CHoverTracker m_tracker{this};
  CTableText m_caption;
  CTableText m_overrideCaption;
  bool m_pressed = false;
  QString m_soundName;
  bool m_soundEnabled = false;
  bool m_disabled = false;
  bool m_autoRepeat = false;
  QPointer<CFontStatic> m_linkedLabel;  // guarded: the label may go first
  int m_repeatCount = 0;
  int m_repeatTimer = 0;
  QPixmap m_lastPicture;  // what is on screen, kept when a state has no face
  int m_drawCount = 0;
};
