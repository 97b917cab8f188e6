// A collection of the parameter tree: it owns its channels, builds them in
// its constructor and never changes size afterwards.
#pragma once

#include <memory>
#include <vector>

class Archive;

template <class Channel>
class ChannelRoute {
 public:
  virtual ~ChannelRoute() = default;
  ChannelRoute(const ChannelRoute&) = delete;
  ChannelRoute& operator=(const ChannelRoute&) = delete;

  // Every element in order; no count is written.
  virtual void Serialize(Archive& ar) {
    for (auto& item : m_items) item->Serialize(ar);
  }

  int GetSize() const { return static_cast<int>(m_items.size()); }
  // Null outside 0..GetSize()-1.
  Channel* GetAt(int i) const { return i >= 0 && i < GetSize() ? m_items[i].get() : nullptr; }

 protected:
  ChannelRoute() = default;

  std::vector<std::unique_ptr<Channel>> m_items;
};
