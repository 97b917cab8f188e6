// The equaliser and crossover response graph of one channel: a logarithmic
// frequency axis from 20 Hz to 40 kHz against +-12 dB, with the selected
// band's area, the grid, the curves of other outputs chosen for overlay, the
// channel's total curve, an "All Bypass" watermark when every filter is
// bypassed, the band numbers and the selected band's Q handles and label.
// Bands, Q handles and crossover points are dragged with the mouse.
//
// Every curve point, handle, area and label comes from the model, laid out
// for this graph's size by SetData; the graph adds only its margins. Redraw
// brings the selection and the curves up to date at once and schedules one
// repaint of the plot, so the several redraws of one mouse move make one
// paint; painting only reads.
//
// Telling the owner: bandChanged(band code, channel code) is posted on a
// 200 ms tick after a drag changed a band, and, after a button release, on
// every tick until the owner calls ClearReleased; the tick runs only while
// there is something to tell, so an idle graph never wakes the UI thread.
// focusLost() is posted when the keyboard focus leaves. Nothing is posted
// before SetNotifyWnd.
#pragma once

#include <QFont>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "controls/fields/core/BandTracker.h"
#include "controls/fields/core/GraphLayout.h"

class CEffect_Data;
class CFilter;
class CKTVEQ;
class CKTV_Data;
class CKTV_OutData;
class CMIC_InData;
class CMusic_InData;
class ChannelBase;

class CFStatic : public QWidget, private IBandTrackerHost {
  Q_OBJECT
 public:
  static constexpr int kNotifyTimer = 3;
  static constexpr int kNotifyPeriodMs = 200;
  static constexpr int kOutputChannelBase = 768;
  static constexpr int kMicChannelBase = 256;

  explicit CFStatic(QWidget* parent = nullptr);
  ~CFStatic() override;

  // The object whose connections take the graph's notices; nothing is
  // posted while none is set.
  void SetNotifyWnd(QObject* owner);
  // Lays the graph out for its present size, starts the notification timer
  // and has the model lay out its curves and handles for that plot: type 3
  // the music inputs, type 4 the outputs, any other type nothing.
  void SetData(CKTV_Data* root, int type);

  // Show operations: each drops the active band. An index that names no
  // channel changes nothing.
  void ShowOutput(int i);
  void ShowMusicInput(int i);
  void ShowEffect();
  void ShowMicInput(int i);

  void SetKind(int kind);
  int GetKind() const { return m_kind; }
  // Selects band `band` (-1 none; any index outside the filters counts as
  // -1), recomputes the curves shown and schedules a repaint of the plot.
  void Redraw(int band) override;
  virtual void EnableWindow(bool enable);
  // Drops the active band, enables or disables, and repaints at once.
  void Reset(bool enable);
  void StopTimer();
  // A link is active and another output shares the shown output's group.
  bool IsOutputLinked() const;

  // Set by a button release over the graph; while set, every tick posts
  // bandChanged again. The owner clears it once it has handled the notice.
  bool IsReleased() const { return m_tracker.IsReleased(); }
  void ClearReleased() { m_tracker.ClearReleased(); }

  // The notification tick (kNotifyTimer; other ids are ignored). A tick
  // with nothing to tell stops the timer until the next change or release.
  void OnTimer(int id);
  bool IsTicking() const { return m_timerId != 0; }

  CFilter* Active() const { return m_tracker.Active(); }
  int SelectedBand() const { return m_selBand; }
  int BandCode() const { return m_tracker.BandCode(); }
  int ChannelCode() const { return m_channelCode; }
  int ChannelType() const { return m_channelType; }
  int OutputIndex() const { return m_outputIndex; }
  bool IsHot() const { return m_tracker.IsHot(); }
  const GraphLayout& Layout() const { return m_layout; }
  BandTracker& Tracker() { return m_tracker; }

  // The compact output drawing and the link mark: complete, used by no page.
  void DrawOutputCompact(QPainter& p);
  void DrawLinkMark(QPainter& p);

 signals:
  void bandChanged(int bandCode, int channelCode);
  void focusLost();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void timerEvent(QTimerEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

  void OnPaint();
  void OnMouseMove(GPoint p);
  void OnLButtonDown(GPoint p);
  void OnLButtonUp(GPoint p);
  void OnSetCursor();
  void OnKillFocus();

 private:
  void Repaint() override;
  void LayoutGrid();
  void TickWhileTelling();
  bool GraphEnabled() const;
  void Show(ChannelBase* channel, int kind, int channelType, int channelCode);
  void UpdateOverlays(int skip);
  CFilter* LabelFilter() const;
  CFilter* AreaFilter() const;

  void DrawAxes(QPainter& p);
  void DrawGridOnly(QPainter& p);
  // The black plot with its frame, the fine grid and the chosen overlays.
  void DrawBareGrid(QPainter& p, const QColor& frame);
  void DrawEffect(QPainter& p);
  void DrawMic(QPainter& p);
  void DrawMusic(QPainter& p);
  void DrawOutput(QPainter& p);
  void DrawSmallChannel(QPainter& p, ChannelBase* channel);
  void DrawOutputCurves(QPainter& p, int index);
  void DrawOverlays(QPainter& p);
  void DrawAllBypass(QPainter& p);
  void DrawChannelBeziers(QPainter& p, const ChannelBase& channel, const QColor& colour);
  void DrawPlotBack(QPainter& p, const QColor& area, const QColor& frame);
  void DrawArea(QPainter& p, const CFilter* f);
  void DrawGrid(QPainter& p, int lastVertical, int parts);
  // The numbers of the first `count` bands, the selected one last, so it
  // shows on top of any it shares a place with; returns the boxes drawn.
  std::vector<GRect> DrawBandNumbers(QPainter& p, int count, bool allWhite);
  void DrawBandNumber(QPainter& p, const CFilter* f, const QString& text, const QColor& colour);
  // The box a band's number takes in its handle box.
  QRect BandNumberBox(const CFilter* f, const QString& text) const;
  // The ink of `text` drawn at the top left of `box`.
  QRect NumberInk(const QRect& box, const QString& text) const;
  void DrawQHandles(QPainter& p, const CFilter* f, const QColor& outline);
  // The Q handles of the active band, when it is a peaking band outside the
  // graphic-EQ mode; nothing otherwise.
  void DrawActiveQHandles(QPainter& p, const CFilter* active, const QColor& outline);
  // The readout of band f at the model's place, moved off the boxes in
  // `taken` (the numbers and handles drawn) where it would cover one.
  void DrawLabel(QPainter& p, const CFilter* f, const QColor& colour, std::vector<GRect> taken);
  QPainterPath WatermarkPath(const QString& text, int x, int y) const;
  // `text` in the watermark look, centred on (x, y), clipped to the plot.
  void DrawWatermark(QPainter& p, const QString& text, int x, int y);

  QPointer<QObject> m_pNotifyWnd;
  CKTV_Data* m_pRoot = nullptr;
  CEffect_Data* m_pEffect = nullptr;
  CMIC_InData* m_pMic = nullptr;
  CMusic_InData* m_pMusic = nullptr;
  CKTV_OutData* m_pOutput = nullptr;
  CKTVEQ* m_pEq = nullptr;
  GraphLayout m_layout;
  BandTracker m_tracker{*this};
  bool m_laidOut = false;
  int m_selBand = -1;
  int m_kind = 0;
  int m_channelType = 0;
  int m_channelCode = 0;
  int m_outputIndex = -1;
  int m_maxFreq = 40000;
  int m_timerId = 0;
  QFont m_textFont;
  QFont m_markFont;
};
