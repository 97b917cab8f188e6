// Which mixer sources may be mixed in for each input source and AUX mode,
// and the mixer source currently chosen.
#pragma once

class MixSourceTable {
 public:
  static constexpr int kSources = 7;  // 0 S/PDIF, 1 high level, 2 Bluetooth, 3..5 AUX, 6 off
  static constexpr int kOff = 6;

  // Mixer source off, the tables filled, the current row that of input
  // source 0 in AUX mode 0.
  void Init();
  // Takes row `source` of AUX mode `auxMode` as the current row (nothing is
  // copied for a row or mode outside the tables). 1 when the current mixer
  // source is allowed in the current row; otherwise it becomes off and the
  // result is 0.
  int Update(int source, int auxMode);

  // Copy the 7 flags of a row of the AUX-mode 0, 1 or 2 table; false, and
  // nothing copied, for a row outside the table.
  bool GetRowAux2Ch(int row, int* destination) const;
  bool GetRowAux4Ch2Ch(int row, int* destination) const;
  bool GetRowAux6Ch(int row, int* destination) const;

  int current = kOff;
  int allowed[kSources] = {};
  int aux0[6][kSources] = {};
  int aux1[5][kSources] = {};
  int aux2[4][kSources] = {};
};

inline MixSourceTable g_MixSourceTable{};

// Back to the value of a fresh process (mixer source off, tables empty).
inline void ResetMixSourceTable() { g_MixSourceTable = MixSourceTable{}; }
