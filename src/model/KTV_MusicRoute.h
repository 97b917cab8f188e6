// The music-input collection of the parameter tree: "Music 1" .. "Music 4".
#pragma once

#include <memory>
#include <vector>

#include "model/Music_InData.h"

class Archive;

class CKTV_MusicRoute {
 public:
  static constexpr int kCount = 4;

  CKTV_MusicRoute();
  virtual ~CKTV_MusicRoute();
  CKTV_MusicRoute(const CKTV_MusicRoute&) = delete;
  CKTV_MusicRoute& operator=(const CKTV_MusicRoute&) = delete;

  // Every element in order; no count is written.
  virtual void Serialize(Archive& ar);

  int GetSize() const { return static_cast<int>(m_items.size()); }
  // Null outside 0..GetSize()-1.
  CMusic_InData* GetAt(int i) const;

 private:
  std::vector<std::unique_ptr<CMusic_InData>> m_items;
};
