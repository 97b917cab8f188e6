// The microphone collection of the parameter tree: one channel, "Mic 1".
#pragma once

#include <memory>
#include <vector>

#include "model/MIC_InData.h"

class Archive;

class CKTV_MicRoute {
 public:
  static constexpr int kCount = 1;

  CKTV_MicRoute();
  virtual ~CKTV_MicRoute();
  CKTV_MicRoute(const CKTV_MicRoute&) = delete;
  CKTV_MicRoute& operator=(const CKTV_MicRoute&) = delete;

  // Every element in order; no count is written.
  virtual void Serialize(Archive& ar);

  int GetSize() const { return static_cast<int>(m_items.size()); }
  // Null outside 0..GetSize()-1.
  CMIC_InData* GetAt(int i) const;

 private:
  std::vector<std::unique_ptr<CMIC_InData>> m_items;
};
