// The output collection of the parameter tree: the 12 outputs in channel
// order, named, coloured and given the speaker types of the output map.
#pragma once

#include <memory>
#include <vector>

#include "model/KTV_OutData.h"

class Archive;

class CKTV_OutRoute {
 public:
  static constexpr int kCount = 12;

  CKTV_OutRoute();
  virtual ~CKTV_OutRoute();
  CKTV_OutRoute(const CKTV_OutRoute&) = delete;
  CKTV_OutRoute& operator=(const CKTV_OutRoute&) = delete;

  // Every element in order; no count is written.
  virtual void Serialize(Archive& ar);

  int GetSize() const { return static_cast<int>(m_items.size()); }
  // Null outside 0..GetSize()-1.
  CKTV_OutData* GetAt(int i) const;
  int GetTopFrequency() const { return m_topFrequency; }

 private:
  std::vector<std::unique_ptr<CKTV_OutData>> m_items;
  int m_topFrequency;
};
