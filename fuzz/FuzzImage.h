// Shared by the fuzz targets: a fingerprint of every region a loader may
// write, so a target can abort when a refused input changed anything.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/DeviceImage.h"
#include "model/ProcessState.h"
#include "model/TreeState.h"

inline std::vector<uint8_t> FuzzSnapshot() {
  std::vector<uint8_t> s;
  auto add = [&](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    s.insert(s.end(), b, b + n);
  };
  add(g_WorkingPreset, sizeof g_WorkingPreset);
  add(g_StoredPresets, sizeof g_StoredPresets);
  add(g_SystemBlock2, 8);
  add(g_SystemBlock5, 8);
  add(g_SystemBlock6, 8);
  add(g_SystemBlock7, 8);
  add(g_SystemBlock8, 8);
  add(g_SystemBlock64, sizeof g_SystemBlock64);
  s.push_back(g_SelectedPreset);
  for (const auto& e : g_CrossoverTable) add(e.data(), e.size());
  s.push_back(static_cast<uint8_t>(g_OutputLocked.load()));
  return s;
}

// Refused input must leave the image as it was.
inline void FuzzCheckUnchanged(bool loaded, const std::vector<uint8_t>& before) {
  if (!loaded && FuzzSnapshot() != before) std::abort();
}
