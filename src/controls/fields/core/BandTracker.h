// The pointer side of the response graph without the widget: which band is
// active, whether the pointer is over one of its handles, the drags handed
// to the band's own drag operations, the cursor to show and when the owning
// page is to be told. The graph forwards its mouse, button and timer events
// here and draws what the tracker and the model hold.
//
// Threads: UI thread only. The filters have no lock of their own and the
// link worker's change poll reads them, so every drag operation runs under
// ModelMutex(); the mutex is never held while the host redraws.
#pragma once

#include "model/GraphGeometry.h"

class CFilter;
class CKTVEQ;

// What the tracker asks of its graph.
class IBandTrackerHost {
 public:
  virtual ~IBandTrackerHost() = default;
  // Brings the selection and the curves up to date for `band` (-1: none
  // chosen by the page) and schedules one repaint of the plot.
  virtual void Redraw(int band) = 0;
  // Only schedules a repaint of the plot (the active band changed).
  virtual void Repaint() = 0;
};

class BandTracker {
 public:
  enum class Cursor { kArrow, kMove, kSizeWE, kSizeNS };
  // A music input's graph picks only its first 15 bands.
  static constexpr int kMusicPickable = 15;
  // Band codes of the crossovers of the effect and microphone kinds.
  static constexpr int kSmallHighPassCode = 9;
  static constexpr int kSmallLowPassCode = 10;

  explicit BandTracker(IBandTrackerHost& host) : m_host(host) {}
  BandTracker(const BandTracker&) = delete;
  BandTracker& operator=(const BandTracker&) = delete;

  // A new channel (or none): the active band is dropped with its handle flags.
  void SetChannel(CKTVEQ* eq, int kind);
  void SetKind(int kind) { m_kind = kind; }
  // The page selected a band: it becomes the active band and the band code.
  void Select(int band);
  // The active band is dropped with its handle flags.
  void DropActive();

  // Event entry points of the graph. A press and a release track the pointer
  // at their own point as a move does, so a press on a handle drags it
  // whatever moves came before, and after a release the handle under the
  // pointer stays hovered.
  void OnMouseMove(GPoint p);
  void OnButtonDown(GPoint p);
  void OnButtonUp(GPoint p);
  // One notification tick: true when the page is to be told of BandCode().
  // After a button release this holds on every tick until ClearReleased.
  bool OnTick();

  void TrackPointer(GPoint p);
  void TrackCrossover(GPoint p);
  // The band tracking without the hand-off of crossovers to TrackCrossover.
  void TrackBandsOld(GPoint p);
  // The tracking of the compact output drawing: a few first bands of the
  // channel, then its high-pass (and for output 6 its low-pass) handle.
  void TrackCompact(GPoint p, int outputIndex);
  static int CompactBandCount(int kind, int outputIndex);
  void BeginDrag(GPoint p);
  // Clears the active band's hover and drag flags.
  void EndDrag();
  Cursor ChooseCursor() const;

  CFilter* Active() const { return m_active; }
  int BandCode() const { return m_bandCode; }
  bool IsHot() const { return m_hot; }
  bool IsChanged() const { return m_changed; }
  bool IsNotifyPending() const { return m_notifyPending; }
  bool IsReleased() const { return m_released; }
  void ClearReleased() { m_released = false; }
  int Kind() const { return m_kind; }

 private:
  // Steps over the active band's handles; true when the move was handled.
  bool TrackActive(GPoint p, bool handOffCrossovers);
  // The first of the first `count` filters whose handle holds p.
  bool Search(GPoint p, int count);
  bool PickCrossover(GPoint p, CFilter* f, int code);
  int CrossoverCode(bool highPass) const;
  // Records a drag's result; a change is to be told and redrawn, and
  // `redrawAnyway` redraws an unchanged one too.
  void Changed(bool changed, bool redrawAnyway = false);
  static bool IsCrossover(const CFilter* f);

  IBandTrackerHost& m_host;
  CKTVEQ* m_eq = nullptr;
  CFilter* m_active = nullptr;
  int m_kind = 0;
  int m_bandCode = 0;
  bool m_hot = false;
  bool m_changed = false;
  bool m_notifyPending = false;
  bool m_released = false;
};
