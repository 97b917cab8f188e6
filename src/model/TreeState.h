// Process-wide records the parameter tree keeps beside the image: the output
// objects in channel order (for link-group propagation) and the crossover
// records of the output map. Kept in one struct so tests can reset it.
#pragma once

#include <array>
#include <cstdint>

#include "model/DeviceCommands.h"

class CKTV_OutData;

struct TreeState {
  // Non-owning; set by CKTV_Data::BindAsDocumentTree, cleared when that
  // tree goes.
  std::array<CKTV_OutData*, device::kOutputCount> outputObjects{};
  // One CrossoverRecord per output: u16 high-pass frequency, family, slope,
  // u16 low-pass frequency, family, slope.
  std::array<std::array<uint8_t, 8>, device::kOutputCount> crossoverTable{};
};

inline TreeState g_TreeState;

inline auto& g_OutputObjects = g_TreeState.outputObjects;
inline auto& g_CrossoverTable = g_TreeState.crossoverTable;

inline void ResetTreeState() { g_TreeState = TreeState{}; }
