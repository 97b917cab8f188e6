// Operations every channel kind runs on its equaliser in the same way: the
// crossover record of its high-pass and low-pass filters, the change marks
// of all filters, the graphic-EQ mirror and the bypass summaries.
#pragma once

#include <cstdint>

class CKTVEQ;

namespace channel_eq {

// Number of equaliser bands: every filter but the trailing high- and low-pass.
int BandCount(const CKTVEQ& eq);

// Writes the 8-byte crossover record: high-pass sent frequency (u16), family,
// slope, then the same for the low-pass.
void PutCrossover(const CKTVEQ& eq, uint8_t* record);

// Applies an 8-byte crossover record to the high-pass and low-pass filters:
// frequency (target and sent), family and slope, then the advance with 0 so
// both are left unmarked. `user` gives the setters' user flag.
void ParseCrossover(CKTVEQ& eq, const uint8_t* record, int user);

// Sends the target frequencies instead of the sent ones: both filters take
// their target as the sent frequency, the record is written and both end
// unmarked.
void PutCrossoverSynced(CKTVEQ& eq, uint8_t* record);

// True when the high-pass or the low-pass is marked; advances each marked one
// towards its target (the low-pass also when the high-pass was marked).
bool TakeCrossoverDirty(CKTVEQ& eq);

// AdvanceSentFreq(value) on every filter.
void AdvanceAll(CKTVEQ& eq, int value);

// Graphic-EQ mode of every band.
void SetBandsGeqMode(CKTVEQ& eq, int mode);

// SetGlobalBypass on the bands only, or on every filter.
void SetGlobalBypass(CKTVEQ& eq, int bypass, bool bandsOnly);

// 1 when every band (bandsOnly) or every filter reports bypassed.
int AllBypassed(const CKTVEQ& eq, bool bandsOnly);

}  // namespace channel_eq
