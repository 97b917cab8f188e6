// The stepping button a numeric field lays over itself while it is
// read-only: the field's text on a skin face with three zones. Held on the
// left or right zone it steps the value down or up through the field's spin,
// every 100 ms once it has been held for a second; a double click there steps
// once. The middle zone does nothing, nor does the wheel.
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QRect>

#include "controls/widgets/WinDefs.h"

class CNumSpin;

class CSpinBtn : public QAbstractButton {
  Q_OBJECT
 public:
  explicit CSpinBtn(QWidget* parent = nullptr);
  ~CSpinBtn() override;

  // Draw mode from the template's button style: 2 check box, 4 radio, else 0.
  void PreSubclassWindow(unsigned style);
  // Faces of hot zone 0 (idle), 1 (left), 2 (middle) and 3 (right); the button
  // takes the idle face's size and lays out its zones.
  void SetBitmaps(int idle, int left, int middle, int right);
  void SetDisabledBitmap(int id) { m_disabledBitmap = id; update(); }
  void SetActive(int on);
  void Link(int id, CNumSpin* spin);
  // Steps the linked spin by the hot zone: left -1, right +1.
  void StepByZone();

  int HotZone() const { return m_hotZone; }
  bool IsActive() const { return m_active != 0; }
  bool IsPressed() const { return m_pressed != 0; }
  // Zone 1, 2 or 3 in client coordinates.
  QRect Zone(int zone) const;
  int CurrentFace() const;
  int DrawMode() const { return m_drawMode; }

  void OnTimer(int id);

  static constexpr int kHoverTimer = 1;   // the first second of a hold
  static constexpr int kRepeatTimer = 2;  // then a step every 100 ms
  static constexpr int kHoverMs = 1000;
  static constexpr int kRepeatMs = 100;
  static constexpr COLORREF kTextColour = RGB(255, 255, 255);
  static constexpr COLORREF kDisabledTextColour = RGB(155, 155, 155);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

  void OnPaint();
  void DrawItem(QPainter& p);
  void OnMouseMove(QPoint pos);
  void OnMouseLeave();
  void OnLButtonDown(QPoint pos);
  void OnLButtonUp();
  void OnLButtonDblClk(QPoint pos);

 private:
  int ZoneAt(QPoint pos) const;
  void SetHotZone(int zone);
  void StartTimer(int id, int ms);
  void StopTimer(int id);
  void LayoutZones();

  int m_drawMode = 0;
  int m_bitmaps[4] = {0, 0, 0, 0};
  int m_disabledBitmap = 0;
  int m_active = 0;
  int m_pressed = 0;
  QRect m_zones[3];
  int m_hotZone = 0;
  int m_linkId = 0;
  QPointer<CNumSpin> m_spin;  // set by Link: the button steps only once linked
  int m_hoverTimer = 0;
  int m_repeatTimer = 0;
};
