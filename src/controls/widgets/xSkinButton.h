// Owner-drawn button whose look comes from up to six skin bitmaps (normal,
// pressed, hover, disabled, focus, mask). A mask also shapes the window: its
// white pixels are holes that pass clicks to whatever lies behind. The button
// acts as a push button, a check box or a radio button, shows a tooltip in
// colours of its own, turns its text red under the pointer, and can repeat a
// notice to its parent every 200 ms while it is held.
#pragma once

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRegion>

#include "controls/widgets/HoverTracker.h"
#include "controls/widgets/WinDefs.h"

class QLabel;

class CxSkinButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit CxSkinButton(QWidget* parent = nullptr);
  ~CxSkinButton() override;

  enum Kind { PushKind = 0, CheckKind = 2, RadioKind = 4 };
  // Fixes the kind from the template's button style.
  void PreSubclassWindow(unsigned style);
  int GetKind() const { return m_kind; }

  // Bitmap ids, 0 for none; a missing disabled bitmap copies the normal one.
  // Draw mode 0 natural size (the window takes the mask's size), 1 stretched,
  // 2 tiled; larger values tile, negative ones draw at natural size.
  void SetSkin(unsigned normal, unsigned pressed, unsigned hover, unsigned disabled, unsigned focus,
               unsigned mask, short drawMode = 1, short border = 0, short focusMargin = 0);
  int DrawMode() const { return m_drawMode; }

  // The tooltip keeps its own colours; the application's tooltips keep theirs.
  void SetToolTipText(const QString& text);
  void SetToolTipColor(COLORREF text, COLORREF back);
  QLabel* ToolTipLabel() const { return m_tip; }
  COLORREF SetTextColor(COLORREF colour);
  // Turns the held-down repeat on, with its notice's value.
  void SetRepeat(int value);
  bool Repeating() const { return m_repeatTimer != 0; }

  // The standard check interface: a push button stays unchecked; a radio
  // button that becomes checked posts kGroupUncheck to the rest of its group.
  void SetCheck(bool checked);
  bool GetCheck() const { return m_checked; }
  // The other controls of the button's dialog group, set by its holder.
  void SetRadioGroup(const QList<QWidget*>& members);

  void ResetState();
  // Ends a hold as a release elsewhere would, without a click.
  void CancelCapture();
  bool IsHeld() const { return m_down; }
  bool GetHover() const { return m_tracker.Hover(); }

  void OnTimer(int id);

  // White pixels are holes; every run of other pixels is part of the region.
  static QRegion CreateRgnFromBitmap(const QImage& mask, QRgb transparent = 0xFFFFFFFF);

  static constexpr int kRepeatTimer = 6;
  static constexpr int kRepeatMs = 200;
  // The notice a radio button posts to the rest of its group.
  static const QEvent::Type kGroupUncheck;

 signals:
  // Every 200 ms while held with the repeat on, the first 200 ms after the press.
  void repeat(int ctrlId, int value);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void changeEvent(QEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

  void OnPaint();
  void DrawItem(QPainter& p);
  void DrawBitmap(QPainter& p, const QPixmap& bmp, const QRect& r);
  void OnLButtonDown();
  void OnLButtonUp(QPoint pos);
  void OnMouseLeave();
  void OnKillFocus();
  void OnGroupUncheck();

 private:
  void StopRepeat();
  void ShowTip(QPoint global);

  CHoverTracker m_tracker;
  bool m_checked = false;
  int m_kind = PushKind;
  bool m_down = false;
  QLabel* m_tip = nullptr;
  QPixmap m_normal, m_pressed, m_disabled, m_hover, m_focus;
  QImage m_mask;
  int m_focusMargin = 0;
  COLORREF m_textColor = RGB(0, 0, 0);
  COLORREF m_hoverTextColor = RGB(255, 0, 0);
  int m_border = 0;
  int m_drawMode = 1;
  QFont m_font;
  int m_repeat = 0;
  int m_repeatValue = 0;
  int m_repeatTimer = 0;  // Qt id of the running repeat timer
  QList<QPointer<QWidget>> m_group;
};
