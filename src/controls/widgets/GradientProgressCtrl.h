// Progress bar whose filled part is a red-to-blue gradient in narrow bands
// over the button-face colour. It keeps its own range and position; a
// position set by a handler is painted after the handler returns.
#pragma once

#include <QProgressBar>

#include "controls/widgets/WinDefs.h"

class CGradientProgressCtrl : public QProgressBar {
  Q_OBJECT
 public:
  explicit CGradientProgressCtrl(QWidget* parent = nullptr);
  ~CGradientProgressCtrl() override;

  void SetRange(int lower, int upper);
  void SetBounds(int lower, int upper) { SetRange(lower, upper); }
  int GetUpper() const { return m_upper; }
  int GetLower() const { return m_lower; }
  int GetPos() const { return m_pos; }
  void SetPos(int pos);
  void SetStep(int step);
  void StepIt();
  void SetBkColor(COLORREF color);
  void SetShowPercent(bool on);
  bool ShowPercent() const { return m_showPercent; }

  // Pixels of the filled part for the current position and an extent.
  int FillLength(int extent) const;
  // The percentage text drawn over the bar, empty when nothing is filled.
  QString PercentText() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void OnPaint();

 private:
  void DrawGradient(QPainter& target, const QRect& r, int length);

  int m_lower = 0;
  int m_upper = 100;
  int m_step = 10;
  int m_pos = 0;
  COLORREF m_startColor = RGB(255, 0, 0);
  COLORREF m_endColor = RGB(0, 0, 255);
  COLORREF m_backColor;
  COLORREF m_textColor = RGB(0, 0, 0);
  bool m_showPercent = false;
};
