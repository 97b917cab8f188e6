/*
 * Draws the frequency-response graph of one channel and turns mouse work on its bands into queued
 * notices for an owner. SetData fixes the layout and data root, a Show call then picks the channel
 * and kind (0 grid only, 1 effect, 2 microphone, 3 music, 4 output), and Redraw refreshes curves
 * and labels before repainting the plot. Presses, moves and releases go to the BandTracker, which
 * picks the cursor and says when the owner must hear of a change. A timer then emits bandChanged
 * through the event queue until the tracker has nothing more. Painting reads the globals
 * g_GraphMode, g_WideRange, g_CurveOverlay and g_LinkGroup as well as the tracker's active band.
 */
#include "controls/fields/FStatic.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPolygon>
#include <QPolygonF>
#include <QTimerEvent>
#include <QVarLengthArray>
#include <algorithm>

#include "controls/fields/GraphRect.h"
#include "model/Effect_Data.h"
#include "model/Filter.h"
#include "model/FreqTables.h"
#include "model/GlobalObjects.h"
#include "model/KTVEQ.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/MIC_InData.h"
#include "model/Music_InData.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "res/core/StringTable.h"

namespace {

const QColor kBack(44, 44, 44);
const QColor kFrame(149, 149, 149);
const QColor kGraphGridColour(100, 100, 100);
const QColor kAreaColour(68, 86, 98);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGreenFrame(0, 180, 0);
const QColor kCurveBlue(58, 130, 255);
const QColor kOverlayGrey(100, 100, 100);
const QColor kHalo(94, 104, 116, 32);
const QColor kWatermarkFill(155, 155, 155);


// The value is taken as 0xAARRGGBB: for example 0x80102030 gives alpha 0x80, red 0x10, green 0x20
// and blue 0x30.
QColor FromArgb(uint32_t argb) {
  return QColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
}
// Red sits in the low byte and the alpha byte is ignored: for example 0x00302010 gives red 0x10,
// green 0x20 and blue 0x30, fully opaque.
QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A 1-px outline on the rectangle's own border pixels.
void FrameRect(QPainter& p, const QRect& r, const QColor& c) {
  if (r.width() <= 0 || r.height() <= 0) return;
  p.setPen(QPen(c, 1));
  p.setBrush(Qt::NoBrush);
  // A 1-pixel pen on drawRect covers one pixel past the right and bottom edges, so the rectangle
  // is shrunk by one to stay on r's own pixels.
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

// The points joined by straight lines, drawn as separate segments: Qt strokes
// a wide smoothed polyline as one outline, several times slower than its
// segments, and with opaque pens and square caps the overlaps close every join.
void DrawCurveLines(QPainter& p, const ChannelBase& channel, const QColor& colour, int width) {
  const auto& pts = channel.GetCurve().FloatPoints();
  // The stack buffer holds a full frequency grid; n points give n-1 segments, so fewer than two
  // points draw nothing.
  QVarLengthArray<QLineF, kFreqGridSize> lines;
  for (size_t i = 1; i < pts.size(); ++i)
    lines.append(QLineF(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y));
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  p.drawLines(lines.constData(), static_cast<int>(lines.size()));
}

// An index outside the outputs counts as off instead of reading past g_CurveOverlay.
bool IsOverlayOn(int i) { return i >= 0 && i < speaker::kOutputs && g_CurveOverlay[i] != 0; }

}  // namespace

CFStatic::CFStatic(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::ArrowCursor);
  // The system font of the flat texts: a bold sans.
  m_textFont = QFont(QStringLiteral("Arial"));
  m_textFont.setPixelSize(14);
  m_textFont.setBold(true);
  m_markFont = QFont(QStringLiteral("Arial"));
  m_markFont.setPixelSize(48);
  // This is a first layout at the construction size; LayoutGrid and, until then, resizeEvent redo
  // it.
  m_layout.Layout(width(), height());
}

CFStatic::~CFStatic() { m_pNotifyWnd = nullptr; }

void CFStatic::SetNotifyWnd(QObject* owner) { m_pNotifyWnd = owner; }

void CFStatic::SetData(CKTV_Data* root, int type) {
  m_pRoot = root;
  m_pEffect = root ? root->GetEffect() : nullptr;
  LayoutGrid();
  if (!root) return;
  // Types 3 and 4 hand the graph rectangle to the data root for the music or output channels; a
  // null root only clears the pointers and lays out.
  if (type == 3) root->SetMusicGraphRects(m_layout.GraphRect());
  if (type == 4) root->SetOutputGraphRects(m_layout.GraphRect());
}

void CFStatic::LayoutGrid() {
  m_layout.Layout(width(), height());
  // From here on resizeEvent no longer re-lays the graph, so a later size change needs another
  // LayoutGrid.
  m_laidOut = true;
}

void CFStatic::TickWhileTelling() {
  // An idle graph has nothing to tell: its tick runs only from the first
  // change of a drag, or a release, until the owner has been told.
  if (!m_timerId && (m_tracker.IsNotifyPending() || m_tracker.IsReleased()))
    m_timerId = startTimer(kNotifyPeriodMs);
}

void CFStatic::StopTimer() {
  if (m_timerId) killTimer(m_timerId);
  // Zeroing the id lets TickWhileTelling start a fresh timer at the next change.
  m_timerId = 0;
}

void CFStatic::Show(ChannelBase* channel, int kind, int channelType, int channelCode) {
  // The channel is dereferenced, so it must not be null; Redraw(-1) then clears any selected band.
  m_pEq = &channel->GetEq();
  m_kind = kind;
  m_channelType = channelType;
  m_channelCode = channelCode;
  m_tracker.SetChannel(m_pEq, kind);
  Redraw(-1);
}

void CFStatic::ShowOutput(int i) {
  CKTV_OutData* out = m_pRoot ? m_pRoot->GetOutData(i) : nullptr;
  if (!out) return;
  m_pOutput = out;
  m_outputIndex = i;
  // Outputs and microphones get codes offset by their bases, music uses its index and the effect
  // 0; bandChanged carries this code.
  Show(out, 4, 3, kOutputChannelBase + i);
}

void CFStatic::ShowMusicInput(int i) {
  CMusic_InData* music = m_pRoot ? m_pRoot->GetMusicIn(i) : nullptr;
  if (!music) return;
  m_pMusic = music;
  Show(music, 3, 2, i);
}

void CFStatic::ShowEffect() {
  if (!m_pEffect) return;
  Show(m_pEffect, 1, 0, 0);
}

void CFStatic::ShowMicInput(int i) {
  CMIC_InData* mic = m_pRoot ? m_pRoot->GetMicIn(i) : nullptr;
  if (!mic) return;
  m_pMic = mic;
  Show(mic, 2, 1, kMicChannelBase + i);
}

void CFStatic::SetKind(int kind) {
  m_kind = kind;
  m_tracker.SetKind(kind);
  Redraw(-1);
}

bool CFStatic::GraphEnabled() const { return g_GraphMode == 1 || g_GraphMode == 2; }

void CFStatic::UpdateOverlays(int skip) {
  if (!m_pRoot) return;
  for (int i = 0; i < speaker::kOutputs; ++i) {
    // The shown output is skipped here because Redraw updates its curve itself.
    if (i == skip || !IsOverlayOn(i)) continue;
    if (CKTV_OutData* out = m_pRoot->GetOutData(i)) out->UpdateCurve();
  }
}

CFilter* CFStatic::LabelFilter() const {
  // A selected band wins over the tracker's active band for the readout.
  if (m_selBand >= 0 && m_pEq) return m_pEq->GetAt(m_selBand);
  return m_tracker.Active();
}

CFilter* CFStatic::AreaFilter() const {
  // The effect and microphone kinds draw a selected band without making it
  // the active one.
  if ((m_kind == 1 || m_kind == 2) && m_selBand >= 0 && m_pEq) return m_pEq->GetAt(m_selBand);
  return m_tracker.Active();
}

void CFStatic::Redraw(int band) {
  // A band outside the EQ means no selection: for example band 12 of a 10-band EQ becomes -1.
  if (band < 0 || !m_pEq || band >= m_pEq->GetSize()) band = -1;
  m_selBand = band;
  // The top frequency feeds BandNumberAlign when band numbers are placed near the right edge.
  m_maxFreq = g_WideRange ? 40000 : 20000;
  ChannelBase* channel = nullptr;
  switch (m_kind) {
    case 4:
      // With the graph off an output redraw stops here, with no curve update and no repaint.
      if (!GraphEnabled()) return;
      // Only the music and output kinds move the tracker's selection to the chosen band.
      if (band >= 0) m_tracker.Select(band);
      channel = m_pOutput;
      UpdateOverlays(m_outputIndex);
      break;
    case 3:
      if (band >= 0) m_tracker.Select(band);
      channel = m_pMusic;
      UpdateOverlays(-1);
      break;
    case 2:
      channel = m_pMic;
      UpdateOverlays(-1);
      break;
    case 1:
      channel = m_pEffect;
      UpdateOverlays(-1);
      break;
    case 0:
      UpdateOverlays(-1);
      break;
    default:
      // An unknown kind returns without repainting.
      return;
  }
  if (channel) {
    channel->UpdateCurve();
    channel->UpdateAllBypass();
  }
  if (m_kind != 0) {
    // The readout text is formatted before the paint reads it.
    if (CFilter* f = LabelFilter()) f->FormatLabel();
  }
  Repaint();
}

// Only the plot is invalidated; the axis labels outside it keep their pixels.
void CFStatic::Repaint() { update(ToQRect(m_layout.GraphRect())); }

void CFStatic::EnableWindow(bool enable) {
  update();
  setEnabled(enable);
}

void CFStatic::Reset(bool enable) {
  m_tracker.DropActive();
  EnableWindow(enable);
  // repaint paints at once instead of waiting for the queued update.
  repaint();
}

bool CFStatic::IsOutputLinked() const {
  if (!g_LinkActive || m_outputIndex < 0 || m_outputIndex >= speaker::kOutputs) return false;
  const int group = g_LinkGroup[m_outputIndex];
  for (int i = 0; i < speaker::kOutputs; ++i)
    if (i != m_outputIndex && g_LinkGroup[i] == group) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Events

void CFStatic::paintEvent(QPaintEvent*) { OnPaint(); }

void CFStatic::resizeEvent(QResizeEvent*) {
  // Until SetData fixes the geometry, a paint shows axes and an empty plot
  // of the present size.
  if (!m_laidOut) m_layout.Layout(width(), height());
}

void CFStatic::mouseMoveEvent(QMouseEvent* e) {
  OnMouseMove({e->position().toPoint().x(), e->position().toPoint().y()});
}

void CFStatic::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    OnLButtonDown({e->position().toPoint().x(), e->position().toPoint().y()});
  else
    QWidget::mousePressEvent(e);
}

void CFStatic::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    OnLButtonUp({e->position().toPoint().x(), e->position().toPoint().y()});
  else
    QWidget::mouseReleaseEvent(e);
}

void CFStatic::timerEvent(QTimerEvent* e) {
  // Timers other than the notice timer are ignored.
  if (e->timerId() == m_timerId) OnTimer(kNotifyTimer);
}

void CFStatic::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  OnKillFocus();
}

void CFStatic::OnMouseMove(GPoint p) {
  m_tracker.OnMouseMove(p);
  OnSetCursor();
  // After each mouse event the notice timer starts if the tracker now has something to tell.
  TickWhileTelling();
}

void CFStatic::OnLButtonDown(GPoint p) {
  // The implicit grab of the press keeps the moves coming while it is held.
  setFocus(Qt::MouseFocusReason);
  m_tracker.OnButtonDown(p);
  OnSetCursor();
  TickWhileTelling();
}

void CFStatic::OnLButtonUp(GPoint p) {
  m_tracker.OnButtonUp(p);
  OnSetCursor();
  TickWhileTelling();
}

void CFStatic::OnSetCursor() {
  switch (m_tracker.ChooseCursor()) {
    // Each tracker cursor maps to one Qt shape; width, height and move map to the horizontal,
    // vertical and four-way cursors.
    case BandTracker::Cursor::kSizeWE: setCursor(Qt::SizeHorCursor); break;
    case BandTracker::Cursor::kSizeNS: setCursor(Qt::SizeVerCursor); break;
    case BandTracker::Cursor::kMove: setCursor(Qt::SizeAllCursor); break;
    case BandTracker::Cursor::kArrow: setCursor(Qt::ArrowCursor); break;
  }
}

void CFStatic::OnKillFocus() {
  if (!m_pNotifyWnd) return;
  // The signal goes out through the event queue, so receivers run after this focus change has
  // finished; with no owner set nothing is sent.
  QMetaObject::invokeMethod(this, [this] { emit focusLost(); }, Qt::QueuedConnection);
}

void CFStatic::OnTimer(int id) {
  if (id != kNotifyTimer) return;
  // The tick stops itself when the owner is gone or the tracker reports nothing more to tell.
  if (!m_pNotifyWnd || !m_tracker.OnTick()) {
    StopTimer();
    return;
  }
  // Band and channel codes are copied at tick time, so switching the channel before the queued
  // call runs does not alter this notice.
  const int band = m_tracker.BandCode();
  const int channel = m_channelCode;
  QMetaObject::invokeMethod(this, [this, band, channel] { emit bandChanged(band, channel); },
                            Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------
// Drawing

void CFStatic::OnPaint() {
  QPainter p(this);
  DrawAxes(p);
  switch (m_kind) {
    case 0: DrawGridOnly(p); break;
    case 1: DrawEffect(p); break;
    case 2: DrawMic(p); break;
    case 3: DrawMusic(p); break;
    case 4:
      // The axes are always painted; the output plot also needs the graph mode on.
      if (GraphEnabled()) DrawOutput(p);
      break;
    default: break;
  }
}

void CFStatic::DrawAxes(QPainter& p) {
  p.fillRect(ToQRect(m_layout.ClientRect()), kBack);
  p.setFont(m_textFont);
  p.setPen(kGraphGridColour);
  p.setBackground(kBack);
  p.setBackgroundMode(Qt::OpaqueMode);
  const QFontMetrics fm(m_textFont);
  const int clientRight = m_layout.ClientRect().right;
  auto draw = [&](const AxisLabel& l) {
    // A label at the plot's right end stays whole inside the graph.
    const QString text = QString::fromUtf8(l.text);
    // For example, with the client right edge at 400 and a 30-pixel text, x is at most 368.
    const int x = std::min(l.x, clientRight - 2 - fm.horizontalAdvance(text));
    // The oversized box with no clipping only anchors the text's top-left corner.
    p.drawText(QRect(x, l.y, 200, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
  };
  for (const AxisLabel& l : m_layout.GainLabels()) draw(l);
  for (const AxisLabel& l : m_layout.FreqLabels()) draw(l);
  p.setBackgroundMode(Qt::TransparentMode);
}

void CFStatic::DrawPlotBack(QPainter& p, const QColor& area, const QColor& frame) {
  const QRect g = ToQRect(m_layout.GraphRect());
  // The clip stays on the plot for every later draw until the caller restores the painter.
  p.setClipRect(g);
  // Antialiasing is off so the fill, frame and grid land on whole pixels.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(g, area);
  FrameRect(p, g, frame);
}

void CFStatic::DrawArea(QPainter& p, const CFilter* f) {
  if (!f) return;
  const auto& pts = f->GetAreaPoints();
  QPolygon poly;
  poly.reserve(static_cast<int>(pts.size()));
  for (const GPoint& pt : pts) poly << QPoint(pt.x, pt.y);
  p.setPen(QPen(kAreaColour, 1));
  p.setBrush(kAreaColour);
  p.drawPolygon(poly);
  p.setBrush(Qt::NoBrush);
}

void CFStatic::DrawGrid(QPainter& p, int lastVertical, int parts) {
  const GRect& g = m_layout.GraphRect();
  p.setPen(QPen(kGraphGridColour, 1));
  for (int i = 1; i <= lastVertical && i < GraphLayout::kGridLines; ++i) {
    const int x = m_layout.GridX()[i];
    p.drawLine(x, g.top, x, g.bottom - 1);
  }
  for (int k = 1; k <= 8; ++k) {
    // Eight horizontal lines; the parts count decides how LineY spaces them.
    const int y = m_layout.LineY(k, parts);
    p.drawLine(g.left, y, g.right - 1, y);
  }
}

namespace {

int NumberFlags(GraphLayout::NumberAlign a) {
  switch (a) {
    case GraphLayout::NumberAlign::kLeft: return Qt::AlignTop | Qt::AlignLeft;
    case GraphLayout::NumberAlign::kRight: return Qt::AlignTop | Qt::AlignRight;
    case GraphLayout::NumberAlign::kCentre: break;
  }
  // Centre is the default for any value the switch does not return on.
  return Qt::AlignTop | Qt::AlignHCenter;
}

// QRect::right() is the last pixel, while GRect takes one past it: QRect(10, 10, 5, 5) gives right
// 14, so the GRect right is 15.
GRect ToGRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

QRect CFStatic::BandNumberBox(const CFilter* f, const QString& text) const {
  const int flags =
      NumberFlags(m_layout.BandNumberAlign(f->GetPointRect(), f->GetFreq(), m_maxFreq));
  const QFontMetrics fm(m_textFont);
  // The box is aligned inside the band's point rectangle with the flags chosen for its frequency.
  const QRect box = fm.boundingRect(ToQRect(f->GetPointRect()), flags, text);
  // A glyph's ink can reach past its advance (the foot of an L at the top
  // frequency): the ink stays inside the plot, not only the box.
  return ToQRect(m_layout.KeepInPlot(ToGRect(box), ToGRect(NumberInk(box, text))));
}

QRect CFStatic::NumberInk(const QRect& box, const QString& text) const {
  const QFontMetrics fm(m_textFont);
  // The tight rectangle is measured from the baseline, so it is moved down by the ascent to sit on
  // a line drawn from the box top.
  return fm.tightBoundingRect(text).translated(box.left(), box.top() + fm.ascent());
}

namespace {

void DrawNumberAt(QPainter& p, const QRect& box, const QString& text, const QColor& colour) {
  p.setPen(colour);
  p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

}  // namespace

void CFStatic::DrawBandNumber(QPainter& p, const CFilter* f, const QString& text,
                              const QColor& colour) {
  DrawNumberAt(p, BandNumberBox(f, text), text, colour);
}

std::vector<GRect> CFStatic::DrawBandNumbers(QPainter& p, int count, bool allWhite) {
  std::vector<GRect> boxes;
  if (!m_pEq) return boxes;
  p.setFont(m_textFont);
  p.setBackgroundMode(Qt::TransparentMode);
  const CFilter* active = m_tracker.Active();
  auto text = [](const CFilter* f, int i) {
    if (f->GetKind() == CFilter::kHighPass) return QStringLiteral("H");
    if (f->GetKind() == CFilter::kLowPass) return QStringLiteral("L");
    // High-pass and low-pass bands show H and L; the others show their 1-based index.
    return QString::number(i + 1);
  };
  // The count is capped at the EQ size; a count of 0 leaves last at -1 and draws nothing.
  const int last = std::min(count, m_pEq->GetSize()) - 1;
  int red = -1;
  // Stacks are judged on what each number covers, its box and its ink.
  std::vector<GRect> drawn, own;
  for (int i = 0; i <= last; ++i) {
    const CFilter* f = m_pEq->GetAt(i);
    const QRect box = f ? BandNumberBox(f, text(f, i)) : QRect();
    // Null bands keep an empty entry so the rectangle lists stay indexed by band.
    drawn.push_back(f ? ToGRect(box) : GRect{});
    own.push_back(f ? ToGRect(box.united(NumberInk(box, text(f, i)))) : GRect{});
    // The red number is the selected band or, when none is selected, the active one; allWhite
    // turns red off.
    if (!allWhite && f && ((m_selBand >= 0 && i == m_selBand) || (m_selBand == -1 && f == active)))
      red = i;
  }
  std::vector<GRect> placed = GraphLayout::StackNumbers(own);
  for (size_t i = 0; i < placed.size(); ++i) {
    // The shift found for the box-plus-ink is applied to the drawn box: for example own left 100
    // placed at 112 moves the drawn box 12 pixels right as well.
    const int dx = placed[i].left - own[i].left, dy = placed[i].top - own[i].top;
    placed[i] = {drawn[i].left + dx, drawn[i].top + dy, drawn[i].right + dx, drawn[i].bottom + dy};
  }
  // From the last down, so the lower numbers end on top of their stacks, and
  // the selected one over them all, on its stack's place: bands dragged to
  // one place leave it in sight.
  for (int i = last; i >= 0; --i) {
    const CFilter* f = m_pEq->GetAt(i);
    if (!f || i == red) continue;
    DrawNumberAt(p, ToQRect(placed[i]), text(f, i), kWhite);
    // The returned rectangles become the places the readout label must avoid.
    boxes.push_back(placed[i]);
  }
  if (red >= 0) {
    DrawNumberAt(p, ToQRect(placed[red]), text(m_pEq->GetAt(red), red), kRed);
    boxes.push_back(placed[red]);
  }
  return boxes;
}

void CFStatic::DrawActiveQHandles(QPainter& p, const CFilter* active, const QColor& outline) {
  // Only a peaking band outside GEQ mode has Q handles.
  if (active && active->GetKind() == CFilter::kPeaking && !active->GetGeqMode())
    DrawQHandles(p, active, outline);
}

void CFStatic::DrawQHandles(QPainter& p, const CFilter* f, const QColor& outline) {
  // The left and right handles get the same fill and outline.
  for (const GRect& r : {f->GetLeftQRect(), f->GetRightQRect()}) {
    const QRect q = ToQRect(r);
    p.fillRect(q, kAreaColour);
    FrameRect(p, q, outline);
  }
}

void CFStatic::DrawLabel(QPainter& p, const CFilter* f, const QColor& colour,
                         std::vector<GRect> taken) {
  if (!f) return;
  const QString text = QString::fromStdString(CStringTable::Text(f->GetLabelText()));
  const QFontMetrics fm(m_textFont);
  const QRect preferred =
      fm.boundingRect(ToQRect(f->GetLabelRect()), Qt::AlignHCenter | Qt::AlignTop, text);
  if (f->GetKind() == CFilter::kPeaking && !f->GetGeqMode() && f == m_tracker.Active()) {
    // The active peaking band's handles are also kept clear, so the readout does not cover them.
    taken.push_back(f->GetLeftQRect());
    taken.push_back(f->GetRightQRect());
  }
  // PlaceReadout moves the readout off every taken rectangle, starting from its preferred box
  // centred on the label rectangle.
  const GRect at = m_layout.PlaceReadout(ToGRect(preferred), taken);
  p.setFont(m_textFont);
  p.setPen(colour);
  p.drawText(ToQRect(at), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

void CFStatic::DrawOutputCurves(QPainter& p, int index) {
  if (!m_pRoot) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setClipRect(ToQRect(m_layout.GraphRect()));
  // A negative index draws the other overlaid outputs in grey, then the shown one in blue on top;
  // an index draws only that output in its own colour.
  if (index < 0) {
    for (int i = 0; i < speaker::kOutputs; ++i) {
      if (i == m_outputIndex || !IsOverlayOn(i)) continue;
      if (const CKTV_OutData* out = m_pRoot->GetOutData(i)) DrawCurveLines(p, *out, kOverlayGrey, 3);
    }
    if (m_pOutput) {
      DrawCurveLines(p, *m_pOutput, kCurveBlue, 2);
      if (m_pOutput->GetAllBypassed()) DrawAllBypass(p);
    }
  } else if (const CKTV_OutData* out = m_pRoot->GetOutData(index)) {
    DrawCurveLines(p, *out, FromArgb(out->GetCurveColor()), 2);
  }
  p.restore();
}

void CFStatic::DrawOverlays(QPainter& p) {
  for (int i = 0; i < speaker::kOutputs; ++i)
    if (IsOverlayOn(i)) DrawOutputCurves(p, i);
}

QPainterPath CFStatic::WatermarkPath(const QString& text, int x, int y) const {
  // The text is centred on the origin, whose y is the top of the line.
  const QFontMetricsF fm(m_markFont);
  QPainterPath path;
  // addText takes a baseline, so adding the ascent puts the line's top at y; x is pulled left by
  // half the advance to centre the text.
  path.addText(x - fm.horizontalAdvance(text) / 2, y + fm.ascent(), m_markFont, text);
  return path;
}

namespace {

// A grey text with a soft halo.
void PaintWatermark(QPainter& p, const QPainterPath& path) {
  p.setRenderHint(QPainter::Antialiasing, true);
  // Widths 1 to 7 are stroked over one another with a translucent pen, so the halo grows denser
  // near the letters.
  for (int w = 1; w <= 7; ++w)
    p.strokePath(path, QPen(kHalo, w, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  p.fillPath(path, kWatermarkFill);
}

}  // namespace

// The halo's seven antialiased strokes of a large text were most of a
// graph's paint, and the mark is the same on every output: it is drawn once
// into a picture of its own, kept in the pixmap cache by text, font, place
// and pixel ratio, and copied onto the same pixels it would have covered.
void CFStatic::DrawWatermark(QPainter& p, const QString& text, int x, int y) {
  p.save();
  p.setClipRect(ToQRect(m_layout.GraphRect()));
  // Anything beyond a translation, such as a scale, is painted directly.
  if (p.worldTransform().type() > QTransform::TxTranslate) {
    // Scaled (a print): drawn as it is, never a stretched picture.
    PaintWatermark(p, WatermarkPath(text, x, y));
    p.restore();
    return;
  }
  // The pixel ratio is part of the key, so high-density screens get their own sharp picture.
  const qreal ratio = p.device() ? p.device()->devicePixelRatio() : 1.0;
  const QString key = QStringLiteral("graph/watermark/") + text + u'/' + m_markFont.key() +
                      QStringLiteral("/%1,%2@%3").arg(x).arg(y).arg(ratio);
  const QPainterPath path = WatermarkPath(text, x, y);
  // The widest stroke reaches 3.5 pixels past the outline, and its
  // antialiased edge one more.
  const QRect area = path.boundingRect().toAlignedRect().adjusted(-5, -5, 5, 5);
  QPixmap picture;
  if (!QPixmapCache::find(key, &picture)) {
    // The picture is sized in device pixels and then marked with the ratio, so it draws at the
    // area's logical size.
    picture = QPixmap(area.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter layer(&picture);
    // The layer is shifted so the area's top-left is the picture's origin and the path keeps its
    // own coordinates.
    layer.translate(-area.topLeft());
    PaintWatermark(layer, path);
    layer.end();
    QPixmapCache::insert(key, picture);
  }
  // The picture is copied back at the area's corner, onto the same pixels a direct paint would
  // cover.
  p.drawPixmap(area.topLeft(), picture);
  p.restore();
}

void CFStatic::DrawAllBypass(QPainter& p) {
  const GRect& g = m_layout.GraphRect();
  const std::string_view t = CStringTable::Text(strid::kAllBypass);
  const QString text = QString::fromUtf8(t.data(), static_cast<int>(t.size()));
  // The mark is centred at half the graph's width and a third of its height.
  DrawWatermark(p, text, g.Width() / 2, g.Height() / 3);
}

void CFStatic::DrawLinkMark(QPainter& p) {
  const GRect& g = m_layout.GraphRect();
  // The ampersand is centred 20 pixels left of the plot's right edge, with its top on the plot's
  // top.
  DrawWatermark(p, QStringLiteral("&"), g.right - 20, g.top);
}

void CFStatic::DrawChannelBeziers(QPainter& p, const ChannelBase& channel, const QColor& colour) {
  // The 241 points as a chain of 80 cubic segments: each segment takes the
  // next three points, the first two as control points.
  const auto& pts = channel.GetCurve().FloatPoints();
  // The first point must exist; points left over after the last full triple are not drawn.
  QPainterPath path(QPointF(pts[0].x, pts[0].y));
  for (size_t i = 1; i + 2 < pts.size(); i += 3)
    path.cubicTo(QPointF(pts[i].x, pts[i].y), QPointF(pts[i + 1].x, pts[i + 1].y),
                 QPointF(pts[i + 2].x, pts[i + 2].y));
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setClipRect(ToQRect(m_layout.GraphRect()));
  p.setPen(QPen(colour, 2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.restore();
}

void CFStatic::DrawBareGrid(QPainter& p, const QColor& frame) {
  DrawPlotBack(p, kBlack, frame);
  // Twenty-six vertical lines and twelve spacing parts, the same grid as the small channels.
  DrawGrid(p, 26, 12);
  DrawOverlays(p);
}

void CFStatic::DrawGridOnly(QPainter& p) {
  p.save();
  DrawBareGrid(p, kWhite);
  p.restore();
}

void CFStatic::DrawSmallChannel(QPainter& p, ChannelBase* channel) {
  p.save();
  DrawPlotBack(p, kBlack, kGreenFrame);
  DrawArea(p, AreaFilter());
  DrawGrid(p, 26, 12);
  DrawOverlays(p);
  if (channel) DrawChannelBeziers(p, *channel, FromArgb(channel->GetCurveColor()));
  // The small kinds show every band number in white, and those boxes are kept clear for the
  // readout.
  std::vector<GRect> taken = DrawBandNumbers(p, m_pEq ? m_pEq->GetSize() : 0, true);
  const CFilter* active = m_tracker.Active();
  if (channel) DrawActiveQHandles(p, active, FromColorRef(channel->GetColor()));
  DrawLabel(p, LabelFilter(), kWhite, std::move(taken));
  p.restore();
}

void CFStatic::DrawEffect(QPainter& p) { DrawSmallChannel(p, m_pEffect); }
void CFStatic::DrawMic(QPainter& p) { DrawSmallChannel(p, m_pMic); }

void CFStatic::DrawMusic(QPainter& p) {
  p.save();
  DrawPlotBack(p, kBlack, kFrame);
  const CFilter* active = m_tracker.Active();
  DrawArea(p, active);
  DrawGrid(p, 26, 8);
  DrawOverlays(p);
  if (m_pMusic) {
    DrawChannelBeziers(p, *m_pMusic, kCurveBlue);
    if (m_pMusic->GetAllBypassed()) DrawAllBypass(p);
  }
  // Graph mode 1 offers the fixed pickable count, mode 2 every band and any other mode no numbers.
  const int count = g_GraphMode == 1 ? BandTracker::kMusicPickable
                    : g_GraphMode == 2 ? (m_pEq ? m_pEq->GetSize() : 0)
                                       : 0;
  std::vector<GRect> taken = DrawBandNumbers(p, count, false);
  DrawActiveQHandles(p, active, kRed);
  DrawLabel(p, LabelFilter(), kRed, std::move(taken));
  p.restore();
}

void CFStatic::DrawOutput(QPainter& p) {
  p.save();
  DrawPlotBack(p, kBack, kFrame);
  const CFilter* active = m_tracker.Active();
  DrawArea(p, active);
  // The output plot draws one more vertical grid line than the others.
  DrawGrid(p, 27, 8);
  DrawOutputCurves(p, -1);
  std::vector<GRect> taken = DrawBandNumbers(p, m_pEq ? m_pEq->GetSize() : 0, false);
  DrawActiveQHandles(p, active, kRed);
  DrawLabel(p, LabelFilter(), kRed, std::move(taken));
  p.restore();
}

void CFStatic::DrawOutputCompact(QPainter& p) {
  p.save();
  DrawBareGrid(p, kGreenFrame);
  if (m_pOutput) DrawOutputCurves(p, m_outputIndex);
  if (m_pEq && m_pOutput) {
    p.setFont(m_textFont);
    const CFilter* active = m_tracker.Active();
    // The compact view numbers only the tracker's compact count for outputs, capped at the EQ
    // size.
    const int count = std::min(BandTracker::CompactBandCount(4, m_outputIndex), m_pEq->GetSize());
    // The active band's number last, on top of any in its place.
    for (int i = count - 1; i >= 0; --i)
      if (const CFilter* f = m_pEq->GetAt(i); f && f != active)
        DrawBandNumber(p, f, QString::number(i + 1), kWhite);
    const CFilter* hpf = m_pEq->GetHPF();
    const CFilter* lpf = m_pEq->GetLPF();
    // The filters are numbered H and L apart from the numbered bands, in white unless one of them
    // is active.
    if (hpf && hpf != active) DrawBandNumber(p, hpf, QStringLiteral("H"), kWhite);
    if (lpf && lpf != active) DrawBandNumber(p, lpf, QStringLiteral("L"), kWhite);
    for (int i = count - 1; i >= 0; --i)
      if (active && m_pEq->GetAt(i) == active)
        DrawBandNumber(p, active, QString::number(i + 1), kRed);
    if (active && active == hpf) DrawBandNumber(p, hpf, QStringLiteral("H"), kRed);
    if (active && active == lpf) DrawBandNumber(p, lpf, QStringLiteral("L"), kRed);
    DrawActiveQHandles(p, active, FromColorRef(m_pOutput->GetColor()));
  }
  p.restore();
}
