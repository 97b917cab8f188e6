// The transfer curve of one output's limiter: output level against input
// level, both -30 .. +12 dB, following the 1:1 line up to the threshold (the
// knee) and flat from there. Dragging the yellow knee dot up or down sets the
// threshold: the linked spins and fields show it and the output takes it.
// Only a press on the knee grabs it.
// No page of the program shows it; its owners' dialogs are never opened.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>
#include <cstdint>

#include "controls/fields/core/LimiterGeometry.h"

class CKTV_Data;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;

class CCOM_EXT_LIMStatic : public QWidget {
  Q_OBJECT
 public:
  // The only curve kind that draws and takes the mouse.
  static constexpr int kLimiterKind = 3;

  explicit CCOM_EXT_LIMStatic(QWidget* parent = nullptr);
  ~CCOM_EXT_LIMStatic() override;

  // Owner's order: Layout, SetKind(3), SetLinkedA, SetLinkedB, SetOutputs,
  // SelectOutput; Refresh after the owner changed the threshold itself.
  void Layout();
  void SetKind(int kind);
  void SetLinkedA(CNumSpin* spin, CNumEdit* edit);
  void SetLinkedB(CNumSpin* spin, CNumEdit* edit);
  void SetRatioCtrl(CNumSpin* spin) { m_pRatioCtrl = spin; }
  void SetOutputs(CKTV_Data* root) { m_pRoot = root; }
  // An index outside 0..11, or before SetOutputs, changes nothing.
  void SelectOutput(int index);
  void Refresh();

  // The threshold from a pointer position; a position within the present
  // step, or a plot without size, writes nothing.
  void DragThreshold(QPoint point);
  // The compressor ratio from a pointer position (no page uses it).
  void DragRatio(QPoint point);
  void ReservedInt(int) {}
  void ReservedPoint(QPoint) {}

  int Threshold() const { return m_limiter[0]; }
  int OutputIndex() const { return m_outputIndex; }
  QColor CurveColour() const { return m_color; }
  QRect KneeRect() const;
  bool IsHot() const { return m_hot; }
  bool IsDragging() const { return m_dragging; }
  const LimiterGeometry& Geometry() const { return m_geom; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

  void OnPaint();
  void OnMouseMove(QPoint p);
  void OnLButtonDown(QPoint p);
  void OnLButtonUp(QPoint p);
  void OnSetCursor();

 private:
  void Draw(QPainter& p);
  void PlaceKnee();
  // Widths of the axis texts in the curve's font.
  LimiterGeometry::TextWidth MeasureText() const;

  CKTV_Data* m_pRoot = nullptr;
  CKTV_OutData* m_pOutput = nullptr;
  uint16_t m_limiter[3] = {0, 0, 0};  // threshold, attack, release
  LimiterGeometry m_geom;
  GRect m_kneeRect{};
  int m_kind = 0;
  int m_outputIndex = -1;
  QFont m_font;
  bool m_dragging = false;
  bool m_hot = false;
  CNumSpin* m_pSpinA = nullptr;
  CNumSpin* m_pRatioCtrl = nullptr;
  CNumSpin* m_pSpinB = nullptr;
  CNumEdit* m_pEditA = nullptr;
  CNumEdit* m_pEditB = nullptr;
  QColor m_color{0, 0, 0};
};
