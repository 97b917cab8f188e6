/*
 * Compares an idle-poll status against the system blocks and copies across what differs. Compare
 * builds the Difference and Adopt applies it to the same bytes, so the two must get the same
 * `status` and `n`. Each entry is read only when its index is below `n`; for example, n = 5 checks
 * entries 0, 2, 3 and 4 and leaves the rest alone.
 */
#include "model/DeviceStatus.h"

#include "model/DeviceImage.h"
#include "model/ProcessState.h"

namespace devicestatus {
namespace {

constexpr size_t kSource = 0;
constexpr size_t kFirstLevel = 2;
constexpr size_t kLastLevel = 7;
constexpr size_t kMasterOn = 14;
constexpr int kHighestSource = 5;

}  // namespace

Difference Compare(const uint8_t* status, size_t n) {
  Difference d;
  if (!status) return d;
  // A source above kHighestSource never counts as a change, so a status byte of 7 leaves the
  // source alone even when it differs.
  if (kSource < n && status[kSource] <= kHighestSource && status[kSource] != g_SystemBlock2[kSource]) {
    d.source = true;
    d.sourceValue = status[kSource];
  }
  for (size_t e = kFirstLevel; e <= kLastLevel; ++e)
    if (e < n && status[e] != g_SystemBlock2[e]) d.levels = true;
  if (kMasterOn < n && status[kMasterOn] != g_SystemBlock5[6]) d.levels = true;
  return d;
}

void Adopt(const uint8_t* status, size_t n, const Difference& d) {
  if (d.source) {
    g_SystemBlock2[kSource] = static_cast<uint8_t>(d.sourceValue);
    g_CurSource = d.sourceValue;
  }
  if (!d.levels) return;
  for (size_t e = kFirstLevel; e <= kLastLevel; ++e)
    if (e < n) g_SystemBlock2[e] = status[e];
  if (kMasterOn < n) g_SystemBlock5[6] = status[kMasterOn];
}

}  // namespace devicestatus
