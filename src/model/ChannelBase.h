// What the four channel kinds (outputs, music inputs, microphone, effect)
// share: the equaliser with its crossover filters, the response curve handed
// to the graph, the colours, the channel number and the place of the
// channel's block in the working preset.
//
// Threads: every operation that touches the equaliser, the image or a frame
// holds ModelMutex() for its whole body.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "model/ChannelCurve.h"
#include "model/DirtyFlag.h"
#include "model/GraphGeometry.h"
#include "model/KTVEQ.h"
#include "model/ProcessState.h"

class CFilter;
class CSendData;

class ChannelBase {
 public:
  virtual ~ChannelBase();
  ChannelBase(const ChannelBase&) = delete;
  ChannelBase& operator=(const ChannelBase&) = delete;

  void SetColor(uint32_t colorref) { m_color = colorref; }
  void SetCurveColor(uint32_t argb) { m_curveColor = argb; }
  uint32_t GetColor() const { return m_color; }
  uint32_t GetCurveColor() const { return m_curveColor; }
  void GetCurveColor(uint32_t& out) const { out = m_curveColor; }

  CKTVEQ& GetEq() { return m_eq; }
  const CKTVEQ& GetEq() const { return m_eq; }
  CFilter* GetFilter(int i) const { return m_eq.GetAt(i); }  // null outside the equaliser
  CFilter* GetHPF() const { return m_eq.GetHPF(); }
  CFilter* GetLPF() const { return m_eq.GetLPF(); }

  // Global bypass of the filters: of the bands only for a music input, of
  // every filter (crossover included) for the other kinds.
  void SetGlobalBypass(int bypass);
  // 1 when every filter the global bypass reaches reports bypassed.
  int UpdateAllBypass();
  int GetAllBypassed() const { return m_allBypassed; }

  // Lays the curve out for the graph rectangle, sizes the equaliser for it
  // and recomputes the curve.
  void SetGraphRect(const GRect& rect);
  // The summed response of the equaliser, integer and fractional; the
  // channel's gain never moves it.
  virtual void UpdateCurve();
  const ChannelCurve& GetCurve() const { return m_curve; }

  // The change poll's bookkeeping (link worker, under ModelMutex()): the
  // count of marks of this channel, its equaliser's included, and the count
  // at which a poll last found none of them set. Equal means nothing to
  // scan.
  uint64_t ChangeMarks() const { return m_changes.Load(); }
  bool PolledClean(uint64_t marks) const { return marks == m_polledClean; }
  void SetPolledClean(uint64_t marks) { m_polledClean = marks; }

 protected:
  using Lock = std::lock_guard<std::recursive_mutex>;

  // type: the data type of the channel's frames and block (1 microphone,
  // 2 effect, 3 music input, 4 output).
  ChannelBase(int type, bool bypassBandsOnly) : m_type(type), m_bypassBandsOnly(bypassBandsOnly) {
    m_eq.SetChangeCount(&m_changes);
  }

  // A setter marks its group with this: only edits made while a device is
  // synchronised are sent.
  static int Synced();

  // The plain setter: stores the value (narrowed to the field) and marks
  // its group, both under the model mutex.
  template <class Field>
  static void Store(Field& field, int value, DirtyFlag& flag) {
    Lock lock(ModelMutex());
    field = static_cast<Field>(value);
    flag = Synced();
  }
  // The same, but a value equal to the stored one changes and marks nothing.
  template <class Field>
  static void StoreIfChanged(Field& field, int value, DirtyFlag& flag) {
    Lock lock(ModelMutex());
    if (field == static_cast<Field>(value)) return;
    field = static_cast<Field>(value);
    flag = Synced();
  }

  int BandCount() const;
  // The block of this channel in the working preset, or null.
  uint8_t* Block() const;
  // The frame of one group of the block as it stands in the working preset.
  std::unique_ptr<CSendData> Frame(int group) const;
  // Band record i (ignored outside the bands) into the band records at `bands`.
  void WriteBand(uint8_t* bands, int i);
  void WriteBands(uint8_t* bands);
  // Every band from the band records at `bands`; each ends unmarked.
  void LoadBands(const uint8_t* bands);

  // Writes band i into the block and returns the frame of `group`.
  std::unique_ptr<CSendData> PutBand(int i, int group);
  // True when the high-pass or the low-pass is marked; advances each marked
  // one towards its target.
  bool TakeCrossoverDirty();

  // Counts every mark of the channel; declared before the marks and the
  // equaliser that count into it.
  ChangeCount m_changes;
  ChannelCurve m_curve;
  CKTVEQ m_eq;
  int m_channel = 0;
  uint32_t m_color = 0;
  uint32_t m_curveColor = 0;
  int m_allBypassed = 0;

 private:
  const int m_type;
  const bool m_bypassBandsOnly;
  // No count is ever this: a new channel is scanned by its first poll.
  uint64_t m_polledClean = UINT64_MAX;
};
