// The equaliser of one channel: its bands in order, then the high-pass, then
// the low-pass filter. It builds each channel kind's default band set, sums
// the filters' responses into the channel curve for the graph and converts a
// band to and from its 8-byte device record.
//
// Threads: like CFilter, no lock of its own; callers that can overlap with the
// link worker's change poll hold ModelMutex() for the whole call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/Filter.h"
#include "model/FreqTables.h"
#include "model/GraphGeometry.h"

class Archive;

class CKTVEQ {
 public:
  static constexpr int kBandRecordSize = 8;
  using BandRecordBytes = std::array<uint8_t, kBandRecordSize>;

  CKTVEQ();
  virtual ~CKTVEQ();
  CKTVEQ(const CKTVEQ&) = delete;
  CKTVEQ& operator=(const CKTVEQ&) = delete;

  // Band-set builders: bands 0..lastBand, then high-pass and low-pass, both
  // carrying crossover group `group`.
  void BuildShelfEq(int lastBand, int group);       // microphone (8, 10)
  void BuildMixedEq(int lastBand, int group);       // music inputs (30, 32)
  void BuildThreeBandEq(int lastBand, int group);   // effect (2, 8)
  void BuildIsoEq(int lastBand, int group, int hpfStyle, int hpfFreq);  // outputs
  void DeleteAll();

  // Element access; an index outside the collection gives null.
  int GetSize() const { return static_cast<int>(m_filters.size()); }
  CFilter* GetAt(int index) const;
  CFilter* GetHPF() const;  // element before last
  CFilter* GetLPF() const;  // last element

  void SetGraphRect(const GRect& rect);

  // Channel curve in graph pixels (y = 10 at +12 dB, height + 10 at -12 dB).
  void SumCurve();
  void SumCurveFloat();
  void SingleCurve(int index);
  const std::array<GPoint, kFreqGridSize>& GetCurve() const { return m_curve; }
  const std::array<GPointF, kFreqGridSize>& GetFloatCurve() const { return m_floatCurve; }
  int GetGraphWidth() const { return m_graphWidth; }
  int GetGraphHeight() const { return m_graphHeight; }

  // The record of band `index` (zeros for an index outside the collection).
  const BandRecordBytes& PackBand(int index);
  const BandRecordBytes& GetBandRecord() const { return m_bandRecord; }
  // Applies an 8-byte record to band `index`; a short record or a bad index
  // changes nothing and returns false.
  bool UnpackBand(const uint8_t* record, std::size_t length, int index);
  bool UnpackBand(const BandRecordBytes& record, int index) {
    return UnpackBand(record.data(), record.size(), index);
  }

  // The count the filters' marks go into (see DirtyFlag), for the filters
  // there and every one appended later.
  void SetChangeCount(ChangeCount* count);

  // Element-by-element copy; only as many elements as both have.
  void CopyFrom(const CKTVEQ& other);

  // Each element's Serialize in order; no count is written, so loading needs
  // an equaliser already built with the same layout.
  virtual void Serialize(Archive& ar);

 private:
  void Append(std::unique_ptr<CFilter> filter);
  // Peaking bands 0..lastBand at freqOf(i), each carrying its number.
  void AppendBands(int lastBand, const std::function<int(int)>& freqOf);
  void AppendBesselCrossovers(int group, int slope, int style);

  std::vector<std::unique_ptr<CFilter>> m_filters;
  ChangeCount* m_changes = nullptr;
  std::array<GPoint, kFreqGridSize> m_curve{};
  std::array<GPointF, kFreqGridSize> m_floatCurve{};
  int m_graphHeight = 0;
  int m_graphWidth = 0;
  BandRecordBytes m_bandRecord{};
};
