/*
 * Walks the equaliser's filter list. Indices 0..BandCount-1 are bands; the high-pass and low-pass
 * are reached through GetHPF and GetLPF. A crossover record is 8 bytes: 4 per filter (a u16
 * frequency, a family byte, a slope byte), high-pass first. Every helper skips a null filter.
 */
#include "model/ChannelEq.h"

#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/KTVEQ.h"

namespace channel_eq {

// A size below 2 gives 0 rather than a negative count; for example, size 10 gives 8 bands.
int BandCount(const CKTVEQ& eq) { return eq.GetSize() >= 2 ? eq.GetSize() - 2 : 0; }

namespace {

void PutOne(const CFilter* f, uint8_t* p) {
  if (!f) return;
  // The sent frequency is written, not the target, so the record holds what the device already
  // has.
  image::PutU16(p, static_cast<uint16_t>(f->GetSentFreq()));
  p[2] = f->GetFamilyByte();
  p[3] = f->GetSlopeByte();
}

void ParseOne(CFilter* f, const uint8_t* p, int user) {
  if (!f) return;
  const int hz = image::GetU16(p);
  f->SetFreq(hz, user);
  // A crossover filter takes the frequency as sent at once; say so anyway
  // so the state never depends on the filter's kind.
  f->SetSentFreq(hz);
  f->SetFamily(p[2], user);
  f->SetSlope(p[3], user);
  f->AdvanceSentFreq(0);
}

}  // namespace

void PutCrossover(const CKTVEQ& eq, uint8_t* record) {
  PutOne(eq.GetHPF(), record);
  // The low-pass half of the record starts at byte 4.
  PutOne(eq.GetLPF(), record + 4);
}

void ParseCrossover(CKTVEQ& eq, const uint8_t* record, int user) {
  ParseOne(eq.GetHPF(), record, user);
  ParseOne(eq.GetLPF(), record + 4, user);
}

void PutCrossoverSynced(CKTVEQ& eq, uint8_t* record) {
  CFilter* filters[2] = {eq.GetHPF(), eq.GetLPF()};
  for (int k = 0; k < 2; ++k) {
    CFilter* f = filters[k];
    if (!f) continue;
    uint8_t* p = record + 4 * k;
    image::PutU16(p, static_cast<uint16_t>(f->GetFreq()));
    // The sent frequency is read back from the record, so it equals the value narrowed to 16 bits.
    f->SetSentFreq(image::GetU16(p));
    p[2] = f->GetFamilyByte();
    p[3] = f->GetSlopeByte();
    f->AdvanceSentFreq(0);
  }
}

bool TakeCrossoverDirty(CKTVEQ& eq) {
  CFilter* hpf = eq.GetHPF();
  CFilter* lpf = eq.GetLPF();
  bool marked = false;
  // Each filter is tested separately, so both are advanced when both are marked.
  if (hpf && hpf->IsDirty()) {
    marked = true;
    hpf->AdvanceSentFreq(0);
  }
  if (lpf && lpf->IsDirty()) {
    marked = true;
    lpf->AdvanceSentFreq(0);
  }
  return marked;
}

void AdvanceAll(CKTVEQ& eq, int value) {
  // The loop runs over every filter, the crossover pair included.
  for (int i = 0; i < eq.GetSize(); ++i)
    if (CFilter* f = eq.GetAt(i)) f->AdvanceSentFreq(value);
}

void SetBandsGeqMode(CKTVEQ& eq, int mode) {
  const int bands = BandCount(eq);
  for (int i = 0; i < bands; ++i)
    if (CFilter* f = eq.GetAt(i)) f->SetGeqMode(mode);
}

void SetGlobalBypass(CKTVEQ& eq, int bypass, bool bandsOnly) {
  const int n = bandsOnly ? BandCount(eq) : eq.GetSize();
  for (int i = 0; i < n; ++i)
    if (CFilter* f = eq.GetAt(i)) f->SetGlobalBypass(bypass);
}

int AllBypassed(const CKTVEQ& eq, bool bandsOnly) {
  const int n = bandsOnly ? BandCount(eq) : eq.GetSize();
  for (int i = 0; i < n; ++i) {
    const CFilter* f = eq.GetAt(i);
    // A null filter counts as bypassed, and an empty range returns 1.
    if (f && !f->IsBypassed()) return 0;
  }
  return 1;
}

}  // namespace channel_eq
