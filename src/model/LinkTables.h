// The link-group bookkeeping of the outputs: which outputs were edited since
// they were linked, which groups are in use, their member counts and masks,
// and the outputs a single click took out of a group. All zero at start-up.
// The output page, the strips' link buttons and the application read and
// write it on the UI thread only.
#pragma once

#include <array>

#include "model/DeviceCommands.h"

struct LinkTablesState {
  struct Pending {
    int flag = 0;   // 1: taken out of its group by a single click, may re-join
    int group = 0;  // the group the output belongs or belonged to
    bool operator==(const Pending&) const = default;
  };
  // Per output: edited since it was linked.
  std::array<int, device::kOutputCount> OutputEdited{};
  // Per group index 0..11.
  std::array<int, device::kOutputCount> active{};
  std::array<int, device::kOutputCount> count{};
  std::array<int, device::kOutputCount> mask{};
  // Per output.
  std::array<Pending, device::kOutputCount> pending{};
};

inline LinkTablesState LinkTables;

// The output that last started a group (-1 none) and whether a group was
// started or joined by the link button since a member was last taken out.
inline int g_LinkLastSource = -1;
inline int g_LinkStarted = 0;

inline void ResetLinkTables() {
  LinkTables = {};
  g_LinkLastSource = -1;
  g_LinkStarted = 0;
}
