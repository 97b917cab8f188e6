// One filter of a channel equaliser: an equaliser band (peaking or shelf) or
// one of the channel's two crossover filters. It keeps display units, turns
// them into the codes of an 8-byte band record, owns its magnitude response on
// the frequency grid and the geometry of its handles on the response graph.
//
// Threads: a filter has no lock. The UI thread edits it and the link worker's
// change poll reads the dirty flag, advances the sent frequency and packs the
// record; every caller that may overlap with the other thread holds
// ModelMutex() (model/ProcessState.h) for the whole call. The dirty flag is an
// atomic so a quick scan for work without the mutex is still race-free.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "model/DirtyFlag.h"
#include "model/FreqTables.h"
#include "model/GraphGeometry.h"
#include "model/TextIds.h"

class Archive;
class COwnerSlider;

// Base-10 logarithm; shared by the response and the drag code.
double Log10(double x);

class CFilter {
 public:
  enum Kind { kPeaking = 0, kLowShelf = 1, kHighShelf = 2, kHighPass = 3, kLowPass = 4 };
  enum Family { kLinkwitzRiley = 0, kButterworth = 1, kBessel = 2 };
  static constexpr int kSlopeOff = 8;
  static constexpr int kAreaPointCount = kFreqGridSize + 2;

  // Written by the response graph, read by the drag operations.
  struct InteractionFlags {
    int pointHovered = 0;
    int leftQHovered = 0;
    int rightQHovered = 0;
    int pointDragged = 0;
    int leftQDragged = 0;
    int rightQDragged = 0;
  };

  CFilter();
  virtual ~CFilter();
  CFilter(const CFilter&) = delete;
  CFilter& operator=(const CFilter&) = delete;

  virtual void Serialize(Archive& ar);

  // --- Setters (each states its re-layout / recompute / dirty effect) ---
  void SetFreq(int hz, int user);
  void SetSentFreq(int hz);
  void SetSlope(int code, int user);
  void SetFamily(int code, int user);
  void SetKind(int kind);
  void SetBandwidthFromSlider(int index);
  void SetGainFromSlider(int code);
  void SetBandwidth(double octaves);
  void SetGain(double dB);
  void SetBypass(int bypass);
  void SetGlobalBypass(int bypass);
  void SetEqType(int type);
  void SetLowShelf(int slope);
  void SetHighShelf(int slope);
  void ResetBand(int hz);
  void SetGeqMode(int on);
  void CopyFrom(const CFilter& other);
  void SetIsEqBand(int isBand) { m_isEqBand = isBand; }
  void SetSlopeSet(int list) { m_slopeList = list; }
  void SetIndex(int index) { m_index = index; }
  void SetOwner(COwnerSlider* owner) { m_owner = owner; }
  void SetStyleIndex(int style) { m_style = style; }
  // The count its marks go into: its channel's (see DirtyFlag).
  void SetChangeCount(ChangeCount* channel) { m_dirty.SetChannel(channel); }

  // Moves the sent frequency at most one octave towards the frequency; called
  // by the change poll before it packs the record.
  void AdvanceSentFreq(int value);

  // --- Getters ---
  int GetFreq() const { return m_freq; }
  int GetFreqHz() const { return m_freq; }
  int GetSentFreq() const { return m_sentFreq; }
  int GetKind() const { return m_kind; }
  int GetFamily() const { return m_family; }
  int GetSlope() const { return m_slope; }
  int GetGroupIndex() const { return m_index; }
  int GetGeqMode() const { return m_geqMode; }
  int IsDirty() const { return m_dirty.Load(); }
  int IsEqBand() const { return m_isEqBand; }
  int GetStyleIndex() const { return m_style; }
  int GetSlopeList() const { return m_slopeList; }
  uint8_t GetKindByte() const { return static_cast<uint8_t>(m_kind & 0xFF); }
  uint8_t GetSlopeByte() const { return static_cast<uint8_t>(m_slope & 0xFF); }
  uint8_t GetFamilyByte() const { return static_cast<uint8_t>(m_family & 0xFF); }
  uint8_t GetIndex() const { return static_cast<uint8_t>(m_index & 0xFF); }
  double GetBandwidth() const { return m_bandwidth; }
  double GetGain() const { return m_gain; }
  int GetBypassFlag() const { return m_bypass; }
  int GetGlobalBypass() const { return m_globalBypass; }
  int IsBypassed() const { return m_globalBypass ? m_globalBypass : m_bypass; }
  int GetGainCode() const;
  int GetBandwidthIndex() const;
  int GetTypeCode() const;
  COwnerSlider* GetOwner() const { return m_owner; }

  // --- Display texts ---
  std::string GetFreqText() const;
  std::string GetGainText() const;
  std::string GetBandwidthText() const;
  std::string GetQText() const;
  TextRef GetKindText() const;
  TextRef GetFamilyText() const;
  std::string GetShelfSlopeText() const;
  std::string GetSlopeText() const;

  // --- Response (dB at each point of g_FreqGrid) ---
  void ComputeResponse();
  const std::array<double, kFreqGridSize>& GetResponse() const { return m_response; }

  // --- Graph geometry and dragging (client coordinates of the graph) ---
  void SetGraphRect(const GRect& rect);
  void LayoutBandHandle();
  void LayoutQHandles();
  void LayoutCrossoverHandle();
  TextRef FormatLabel();
  void BeginPointDrag(GPoint pointer);
  int DragPoint(GPoint pointer);
  void BeginQDrag(GPoint pointer);
  int DragQHandle(GPoint pointer);
  int DragCrossover(GPoint pointer, int partnerFreq);

  InteractionFlags& Flags() { return m_flags; }
  const InteractionFlags& Flags() const { return m_flags; }
  const GRect& GetPointRect() const { return m_pointRect; }
  const GRect& GetLeftQRect() const { return m_leftQRect; }
  const GRect& GetRightQRect() const { return m_rightQRect; }
  const GRect& GetLabelRect() const { return m_labelRect; }
  const TextRef& GetLabelText() const { return m_labelText; }
  const std::array<GPoint, kAreaPointCount>& GetAreaPoints() const { return m_areaPoints; }
  int GetGraphWidth() const { return m_graphWidth; }
  int GetGraphHeight() const { return m_graphHeight; }

 private:
  void ComputePeakingResponse();
  void ComputeShelfResponse();
  void ComputeHighPassResponse();
  void ComputeLowPassResponse();
  void ApplyFreq(int hz, int user);
  void SetFlat();
  void RefreshAreaY();
  void Relayout();
  void MarkDirty();
  // Gain the device code, text, response and handle show.
  double ShownGain() const { return IsBypassed() ? 0.0 : m_gain; }
  int CrossoverLayout() const;

  std::array<double, kFreqGridSize> m_response{};
  GPoint m_dragOffset{};
  GRect m_pointRect{};
  GRect m_leftQRect{};
  GRect m_rightQRect{};
  InteractionFlags m_flags{};
  COwnerSlider* m_owner = nullptr;
  int m_kind = kPeaking;
  int m_freq = 1000;
  int m_sentFreq = 20;
  int m_style = 0;
  double m_gain = 0.0;
  int m_bypass = 1;
  int m_globalBypass = 0;
  int m_savedGlobalBypass = 0;
  // Set between an equaliser-wide bypass and its release.
  bool m_globalHeld = false;
  double m_bandwidth = 0.65;
  int m_family = kLinkwitzRiley;
  int m_slope = 2;
  int m_index = 0;
  int m_graphWidth = 0;
  int m_graphHeight = 0;
  int m_isEqBand = 1;
  DirtyFlag m_dirty;
  int m_slopeList = 0;
  int m_geqMode = 0;
  std::array<GPoint, kAreaPointCount> m_areaPoints{};
  GRect m_labelRect{};
  TextRef m_labelText;
};
