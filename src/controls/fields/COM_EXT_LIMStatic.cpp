/*
 * Draws one output's limiter curve and turns drags of its knee into threshold writes. SelectOutput
 * copies the output's limiter values into m_limiter and picks its colour, and PlaceKnee turns the
 * threshold into the knee's hit rectangle through LimiterGeometry, which also maps pointer rows
 * back to thresholds. Mouse events meet in OnMouseMove, which keeps m_hot (pointer over the knee)
 * and, while m_dragging, moves the threshold. Every change reaches the linked spins and edits and
 * the output itself. Nothing draws or reacts unless the kind is kLimiterKind, and the geometry
 * must be laid out before a knee can be placed.
 */
#include "controls/fields/COM_EXT_LIMStatic.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "controls/fields/GraphRect.h"
#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "model/Conversions.h"
#include "model/GlobalObjects.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "res/WinFont.h"

namespace {

const QColor kPlotFrame(0, 180, 0);
const QColor kLimiterGridColour(21, 100, 21);
const QColor kTextColour(200, 200, 200);
const QColor kReference(195, 195, 195);
const QColor kKnee(255, 255, 0);
constexpr int kOutputs = 12;
constexpr int kOwnColours = 8;  // outputs 8..11 keep the colour shown before

QPointF ToQPointF(GPointF p) { return QPointF(p.x, p.y); }

}  // namespace

CCOM_EXT_LIMStatic::CCOM_EXT_LIMStatic(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  m_font = winfont::Arial(14, 400);
  OnSetCursor();
}

CCOM_EXT_LIMStatic::~CCOM_EXT_LIMStatic() = default;

LimiterGeometry::TextWidth CCOM_EXT_LIMStatic::MeasureText() const {
  // The font metrics are captured by value when the function is made, so a measurer built before a
  // font change keeps measuring in the old font.
  return [fm = QFontMetrics(m_font)](std::string_view text) {
    return fm.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
  };
}

void CCOM_EXT_LIMStatic::Layout() { m_geom.Layout(width(), height(), MeasureText()); }

void CCOM_EXT_LIMStatic::SetKind(int kind) {
  m_kind = kind;
  // Only the limiter kind needs the level scales; other kinds skip them because they neither draw
  // nor take the mouse.
  if (kind == kLimiterKind) m_geom.ComputeScales();
  PlaceKnee();
  update();
}

void CCOM_EXT_LIMStatic::SetLinkedA(CNumSpin* spin, CNumEdit* edit) {
  m_pSpinA = spin;
  m_pEditA = edit;
}

void CCOM_EXT_LIMStatic::SetLinkedB(CNumSpin* spin, CNumEdit* edit) {
  m_pSpinB = spin;
  m_pEditB = edit;
}

void CCOM_EXT_LIMStatic::SelectOutput(int index) {
  if (!m_pRoot || index < 0 || index >= kOutputs) return;
  CKTV_OutData* out = m_pRoot->GetOutData(index);
  if (!out) return;
  m_outputIndex = index;
  m_pOutput = out;
  m_pOutput->GetLimiter(m_limiter);
  // Takes the colour as 0xAARRGGBB: for example 0x80102030 gives alpha 0x80, red 0x10, green 0x20
  // and blue 0x30.
  if (index < kOwnColours) {
    const uint32_t c = colours::kOutput[index];
    m_color = QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, (c >> 24) & 0xFF);
  }
  PlaceKnee();
  update();
}

void CCOM_EXT_LIMStatic::Refresh() {
  if (m_pOutput) m_pOutput->GetLimiter(m_limiter);
  PlaceKnee();
  update();
}

void CCOM_EXT_LIMStatic::PlaceKnee() {
  // Without an output or a sized plot the knee rectangle is empty, so no pointer position can make
  // the curve hot.
  m_kneeRect = m_pOutput && m_geom.HasPlot() ? m_geom.KneeRect(m_limiter[0]) : GRect{};
}

QRect CCOM_EXT_LIMStatic::KneeRect() const { return ToQRect(m_kneeRect); }

void CCOM_EXT_LIMStatic::DragThreshold(QPoint point) {
  const std::optional<int> t = m_geom.ThresholdAt(point.y());
  // No threshold (a plot without size) or an unchanged one leaves the linked controls and the
  // output untouched, so moves within one step send nothing.
  if (!t || *t == m_limiter[0]) return;
  // The geometry's threshold is stored in the 16-bit limiter slot that the drawing and Threshold()
  // read back.
  m_limiter[0] = static_cast<uint16_t>(*t);
  if (m_pSpinA) m_pSpinA->SetPos(*t);
  if (m_pSpinB) m_pSpinB->SetPos(*t);
  if (m_pEditA) m_pEditA->SetActiveLook(true);
  if (m_pEditB) m_pEditB->SetActiveLook(true);
  // The output takes every threshold the knee shows, linked fields or not.
  if (m_pOutput) m_pOutput->SetThreshold(*t);
  PlaceKnee();
  update();
}

void CCOM_EXT_LIMStatic::DragRatio(QPoint point) {
  if (!m_geom.HasPlot()) return;
  // The ratio comes from how far the pointer row lies from the knee's row for the present
  // threshold, and the ratio spin gets its snapped code rather than the raw value.
  const int r = m_geom.RatioAt(m_geom.Knee(m_limiter[0]).y, point.y());
  if (m_pOutput) m_pOutput->SetCompRatio(r);
  if (m_pRatioCtrl) m_pRatioCtrl->SetPos(SnapRatioCode(r));
  update();
}

// ---------------------------------------------------------------------------
// Events

void CCOM_EXT_LIMStatic::paintEvent(QPaintEvent*) { OnPaint(); }

void CCOM_EXT_LIMStatic::mouseMoveEvent(QMouseEvent* e) { OnMouseMove(e->position().toPoint()); }

void CCOM_EXT_LIMStatic::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonDown(e->position().toPoint());
}

void CCOM_EXT_LIMStatic::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonUp(e->position().toPoint());
}

void CCOM_EXT_LIMStatic::OnMouseMove(QPoint p) {
  if (m_kind != kLimiterKind) return;
  // While dragging the knee is followed wherever the pointer goes.
  if (m_dragging) {
    // The hot flag is not retested while dragging, so the drag goes on after the pointer has left
    // the dot.
    if (m_hot) DragThreshold(p);
  } else {
    m_hot = m_kneeRect.Contains({p.x(), p.y()});
  }
  OnSetCursor();
}

void CCOM_EXT_LIMStatic::OnLButtonDown(QPoint p) {
  if (m_kind != kLimiterKind) return;
  setFocus(Qt::MouseFocusReason);
  // Only a press on the knee grabs it, whatever the last move was over.
  m_dragging = false;
  OnMouseMove(p);
  if (m_hot) m_dragging = true;
}

void CCOM_EXT_LIMStatic::OnLButtonUp(QPoint p) {
  if (m_kind != kLimiterKind) return;
  m_dragging = false;
  // The knee may have stopped short of the pointer: hovered only if under it.
  OnMouseMove(p);
}

void CCOM_EXT_LIMStatic::OnSetCursor() {
  // The cursor follows m_hot alone, so it is set from OnMouseMove after each move, press and
  // release.
  setCursor(m_hot ? Qt::SizeBDiagCursor : Qt::ArrowCursor);
}

// ---------------------------------------------------------------------------
// Drawing

void CCOM_EXT_LIMStatic::OnPaint() {
  if (m_kind != kLimiterKind) return;
  QPainter p(this);
  Draw(p);
}

void CCOM_EXT_LIMStatic::Draw(QPainter& p) {
  const GRect& plot = m_geom.PlotRect();
  // The whole client area is blanked first, so a plot with no size still shows black around its
  // frame.
  p.fillRect(ToQRect(m_geom.ClientRect()), Qt::black);
  auto frame = [&] {
    // The frame is skipped for an empty plot rectangle; drawRect would otherwise paint a stray
    // pixel line.
    if (plot.Width() <= 0 || plot.Height() <= 0) return;
    p.setPen(QPen(kPlotFrame, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(ToQRect(plot).adjusted(0, 0, -1, -1));
  };
  if (!m_geom.HasPlot()) {
    frame();
    return;
  }
  p.setFont(m_font);
  p.setPen(kTextColour);
  p.setBackground(Qt::black);
  // The labels are drawn opaque on black before the grid and frame, so their backgrounds never
  // cover grid lines drawn later.
  p.setBackgroundMode(Qt::OpaqueMode);
  const LimiterGeometry::TextWidth measure = MeasureText();
  const int lineHeight = QFontMetrics(m_font).height();
  for (const AxisLabel& l : m_geom.Labels(measure, lineHeight))
    p.drawText(QRect(l.x, l.y, measure(l.text), lineHeight),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromUtf8(l.text));
  p.setBackgroundMode(Qt::TransparentMode);
  frame();
  p.setPen(QPen(kLimiterGridColour, 1));
  // Three horizontal and three vertical grid lines at fixed scale values that the geometry
  // converts to pixel rows and columns.
  for (int s : {120, 220, 320}) {
    const int y = m_geom.GridY(s);
    p.drawLine(plot.left, y, plot.right - 2, y);
  }
  for (int s : {100, 200, 300}) {
    const int x = m_geom.GridX(s);
    p.drawLine(x, plot.bottom - 1, x, plot.top + 1);
  }
  // Without a selected output only the axes and grid show; there is no curve or knee.
  if (!m_pOutput) return;
  const int t = m_limiter[0];
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // Antialiased curve lines are clipped to the client area so the 2-pixel pen cannot spill past
  // the widget edge.
  p.setClipRect(ToQRect(m_geom.ClientRect()));
  // The 1:1 reference runs corner to corner, so it stays visible above the knee.
  p.setPen(QPen(kReference, 2, Qt::DashLine));
  p.drawLine(ToQPointF(m_geom.LowerLeft()), ToQPointF(m_geom.UpperRight()));
  const QPointF knee = ToQPointF(m_geom.Knee(t));
  p.setPen(QPen(m_color, 2));
  // The curve is drawn in two pieces, lower left to the knee and then the knee to the end point,
  // both set by the present threshold.
  p.drawLine(ToQPointF(m_geom.LowerLeft()), knee);
  p.drawLine(knee, ToQPointF(m_geom.End(t)));
  const GRect k = m_geom.KneeRect(t);
  p.setPen(QPen(kKnee, 2));
  p.setBrush(kKnee);
  p.drawEllipse(QRect(k.left, k.top, k.Width(), k.Height()));
  p.restore();
}
