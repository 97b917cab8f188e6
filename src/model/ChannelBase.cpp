/*
 * Carries out the operations every channel kind shares. Bypass and crossover work is passed to the
 * channel_eq helpers. Band records are packed from the equaliser into this channel's block of the
 * working preset, kGroupSize bytes per band. The graph curve is recomputed from the equaliser's
 * sum. Most members take the recursive model mutex, so nested calls such as SetGraphRect into
 * UpdateCurve, or PutBand into WriteBand, lock it again without blocking.
 */
#include "model/ChannelBase.h"

#include <algorithm>

#include "model/ChannelEq.h"
#include "model/DeviceImage.h"
#include "model/FrameBuilder.h"
#include "model/ProcessState.h"
#include "model/SendData.h"

ChannelBase::~ChannelBase() = default;

// This is the value a setter assigns to its group's mark: 1 while the device is synchronised,
// otherwise 0.
int ChannelBase::Synced() { return g_DeviceSynced.load() ? 1 : 0; }

void ChannelBase::SetGlobalBypass(int bypass) {
  Lock lock(ModelMutex());
  channel_eq::SetGlobalBypass(m_eq, bypass, m_bypassBandsOnly);
}

int ChannelBase::UpdateAllBypass() {
  Lock lock(ModelMutex());
  // The result is cached so that GetAllBypassed can answer without taking the mutex or scanning
  // the filters again.
  m_allBypassed = channel_eq::AllBypassed(m_eq, m_bypassBandsOnly);
  return m_allBypassed;
}

void ChannelBase::SetGraphRect(const GRect& rect) {
  Lock lock(ModelMutex());
  // The curve's x positions and the equaliser's size are set first; UpdateCurve then sums for the
  // new rectangle and copies only y values.
  m_curve.Layout(rect);
  m_eq.SetGraphRect(rect);
  UpdateCurve();
}

void ChannelBase::UpdateCurve() {
  Lock lock(ModelMutex());
  m_eq.SumCurve();
  m_curve.TakeSum(m_eq, true, true);
}

int ChannelBase::BandCount() const { return channel_eq::BandCount(m_eq); }

uint8_t* ChannelBase::Block() const { return BlockBase(0, m_type, m_channel); }

std::unique_ptr<CSendData> ChannelBase::Frame(int group) const {
  return BuildGroupPacket(m_type, m_channel, group);
}

void ChannelBase::WriteBand(uint8_t* bands, int i) {
  // A null buffer, or an index past the bands (such as a crossover filter), writes nothing.
  if (!bands || i < 0 || i >= BandCount()) return;
  const auto& record = m_eq.PackBand(i);
  // Band i starts i x kGroupSize bytes in, so band 2 starts at 2 x kGroupSize.
  std::copy(record.begin(), record.end(), bands + image::kGroupSize * i);
}

void ChannelBase::WriteBands(uint8_t* bands) {
  const int n = BandCount();
  for (int i = 0; i < n; ++i) WriteBand(bands, i);
}

void ChannelBase::LoadBands(const uint8_t* bands) {
  if (!bands) return;
  const int n = BandCount();
  for (int i = 0; i < n; ++i) m_eq.UnpackBand(bands + image::kGroupSize * i, image::kGroupSize, i);
}

std::unique_ptr<CSendData> ChannelBase::PutBand(int i, int group) {
  Lock lock(ModelMutex());
  // When Block() is null, WriteBand writes nothing, but the frame is still built.
  WriteBand(Block(), i);
  return Frame(group);
}

bool ChannelBase::TakeCrossoverDirty() {
  Lock lock(ModelMutex());
  return channel_eq::TakeCrossoverDirty(m_eq);
}
