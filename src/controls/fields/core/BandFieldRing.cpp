/*
 * Builds the key ring's order and its Enter and band lookups from three blocks of consecutive
 * field ids (frequency, Q, gain, each `bands` long) and the page's other fields.
 */
#include "controls/fields/core/BandFieldRing.h"

#include <cstddef>

std::vector<int> BandFieldRing::Order(bool graphic) const {
  std::vector<int> order;
  for (int first : {freqFirst, qFirst, gainFirst}) {
    if (graphic && first != gainFirst) continue;
    for (int i = 0; i < bands; ++i) order.push_back(first + i);
  }
  order.insert(order.end(), others.begin(), others.end());
  return order;
}

int BandFieldRing::Down(int id) const {
  if (id >= freqFirst && id < freqFirst + bands) return qFirst + (id - freqFirst);
  if (id >= qFirst && id < qFirst + bands) return gainFirst + (id - qFirst);
  // Here `bands - 1` leaves out the last band's gain. With bands 15 and gainFirst 300, id 313
  // gives freqFirst + 14, and id 314 falls through to 0.
  if (id >= gainFirst && id < gainFirst + bands - 1) return freqFirst + (id - gainFirst) + 1;
  return 0;
}

int BandFieldRing::BandOf(int id) const {
  for (int first : {freqFirst, qFirst, gainFirst})
    if (id >= first && id < first + bands) return id - first;
  for (std::size_t k = 0; k < others.size(); ++k)
    if (others[k] == id) return bands + static_cast<int>(k);
  return -1;
}
