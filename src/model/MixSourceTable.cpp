/*
 * Holds fixed allow tables for three AUX modes, with one row per input source and one column per
 * mixer source. Init copies them into the object, and Update keeps the chosen mixer source valid
 * against the current row.
 */
#include "model/MixSourceTable.h"

#include <cstring>

namespace {

// AUX modes 0, 1 and 2 have six, five and four input-source rows; a 1 allows the mixer source of
// that column.
constexpr int kAux0[6][7] = {{0, 1, 1, 1, 1, 1, 1}, {1, 0, 1, 1, 0, 0, 1}, {1, 1, 0, 0, 1, 1, 1},
                             {1, 1, 0, 0, 1, 1, 1}, {1, 0, 1, 1, 0, 1, 1}, {1, 0, 1, 1, 1, 0, 1}};
constexpr int kAux1[5][7] = {{0, 1, 1, 1, 1, 0, 1}, {1, 0, 1, 0, 0, 0, 1}, {1, 1, 0, 0, 1, 0, 1},
                             {1, 0, 0, 0, 1, 0, 1}, {1, 0, 1, 1, 0, 0, 1}};
constexpr int kAux2[4][7] = {{0, 1, 1, 1, 0, 0, 1}, {1, 0, 1, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 0, 1},
                             {1, 0, 0, 0, 0, 0, 1}};

template <int Rows>
bool CopyRow(const int (&table)[Rows][7], int row, int* destination) {
  // An out-of-range row or a null destination copies nothing and returns false.
  if (row < 0 || row >= Rows || destination == nullptr) return false;
  std::memcpy(destination, table[row], sizeof table[row]);
  return true;
}

}  // namespace

void MixSourceTable::Init() {
  current = kOff;
  std::memcpy(aux0, kAux0, sizeof aux0);
  std::memcpy(aux1, kAux1, sizeof aux1);
  std::memcpy(aux2, kAux2, sizeof aux2);
  std::memcpy(allowed, aux0[0], sizeof allowed);
}

int MixSourceTable::Update(int source, int auxMode) {
  if (auxMode == 0) CopyRow(aux0, source, allowed);
  else if (auxMode == 1) CopyRow(aux1, source, allowed);
  else if (auxMode == 2) CopyRow(aux2, source, allowed);
  // Example: after Init, current is 6 (off) and row 0 allows it, so the result is 1. With current
  // 0, Update(0,0) finds a 0 in column 0, so current becomes off and the result is 0. An unknown
  // mode keeps the previous row.
  if (current >= 0 && current < kSources && allowed[current] == 1) return 1;
  current = kOff;
  return 0;
}

bool MixSourceTable::GetRowAux2Ch(int row, int* destination) const {
  return CopyRow(aux0, row, destination);
}
bool MixSourceTable::GetRowAux4Ch2Ch(int row, int* destination) const {
  return CopyRow(aux1, row, destination);
}
bool MixSourceTable::GetRowAux6Ch(int row, int* destination) const {
  return CopyRow(aux2, row, destination);
}
