// What the strip's speaker-type popup shows for one output: the types the
// output could take if it held none, its own type checked, the types other
// outputs hold checked and greyed. Computed on a copy of the table, so the
// table itself is left as it was.
// UI thread only.
#pragma once

#include <array>

struct SpeakerMenuItem {
  bool checked = false;
  bool enabled = true;
  bool touched = false;  // false: an availability value that leaves the item as it was
};

// Items for codes 0..30; an output outside 0..11 gives every item untouched.
std::array<SpeakerMenuItem, 31> SpeakerMenuStates(int output);
