// The key ring's order on an equaliser page (the output page's 31 bands, the
// input page's 15 shown ones): in parametric mode every band's frequency
// field, then every Q, then every gain, then the page's other fields (the
// crossover's); in graphic mode, where frequency and Q are greyed, the gains
// and the other fields. Enter in parametric mode walks down a band's column
// (frequency, Q, gain) and on to the next band's frequency.
//
// Threads: any; the layout is plain data.
#pragma once

#include <vector>

struct BandFieldRing {
  int freqFirst = 0;
  int qFirst = 0;
  int gainFirst = 0;
  int bands = 0;
  std::vector<int> others;  // after the last gain, in ring order

  std::vector<int> Order(bool graphic) const;
  // Enter in parametric mode: the field below `id` in its band's column, or
  // the next band's frequency from a gain; 0 from the last band's gain and
  // any other field, where Enter is the ring's next step.
  int Down(int id) const;
  // The band 0..bands-1 of a band field; bands + k for others[k]; -1 else.
  int BandOf(int id) const;
};
