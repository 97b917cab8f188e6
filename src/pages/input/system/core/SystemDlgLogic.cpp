/*
 * Maps the System dialog's fields onto the model. Limiter values go to output n's CKTV_OutData and
 * the gate goes to music input 0, while compressor values are only clamped into m_comp. Each
 * Commit clamps the typed code, stores it when it differs, and returns the clamped code for the
 * field to show.
 */
#include "pages/input/system/core/SystemDlgLogic.h"

#include <algorithm>
#include <mutex>

#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/Music_InData.h"
#include "model/ProcessState.h"

using Lock = std::lock_guard<std::recursive_mutex>;

CSystemDlgLogic::Limiter CSystemDlgLogic::Load(int n) const {
  Limiter values;
  // A group outside 0..7 or a missing root yields the default values without taking the lock.
  const CKTV_OutData* out = Valid(n) && m_pData ? m_pData->GetOutData(n) : nullptr;
  if (!out) return values;
  Lock lock(ModelMutex());
  values.level = out->GetThreshold();
  values.attack = out->GetAttack();
  values.releaseShown = out->GetRelease() + kReleaseShownMin;
  return values;
}

int CSystemDlgLogic::CommitLevel(int n, int code) {
  CKTV_OutData* out = Valid(n) && m_pData ? m_pData->GetOutData(n) : nullptr;
  if (!out) return 0;
  // A typed 500 is shown and stored as 420.
  code = std::clamp(code, 0, kLevelMax);
  // The model reports no compressor level (0), so the floor never rises.
  code = std::max(code, out->GetCompLevel());
  // Load(n) re-reads the value under the lock; the setter runs only for a new code.
  if (code != Load(n).level) out->SetThreshold(code);
  return code;
}

int CSystemDlgLogic::CommitAttack(int n, int code) {
  CKTV_OutData* out = Valid(n) && m_pData ? m_pData->GetOutData(n) : nullptr;
  if (!out) return 0;
  code = std::clamp(code, 0, kAttackMax);
  if (code != Load(n).attack) out->SetAttack(code);
  return code;
}

int CSystemDlgLogic::CommitReleaseShown(int n, int shown) {
  CKTV_OutData* out = Valid(n) && m_pData ? m_pData->GetOutData(n) : nullptr;
  if (!out) return kReleaseShownMin;
  shown = std::clamp(shown, kReleaseShownMin, kReleaseShownMax);
  // Shown 5100 clamps to 5000 and stores code 4950.
  if (shown != Load(n).releaseShown) out->SetRelease(shown - kReleaseShownMin);
  return shown;
}

int CSystemDlgLogic::CommitCompLevel(int n, int code) {
  if (!Valid(n)) return 0;
  // A typed 400 over a limiter level of 300 first clamps to 360 and then drops to 300.
  code = std::min(std::clamp(code, 0, kCompLevelMax), Load(n).level);
  return m_comp[n].level = code;
}

int CSystemDlgLogic::CommitCompAttack(int n, int code) {
  if (!Valid(n)) return 0;
  return m_comp[n].attack = std::clamp(code, 0, kAttackMax);
}

int CSystemDlgLogic::CommitCompReleaseShown(int n, int shown) {
  if (!Valid(n)) return kReleaseShownMin;
  return m_comp[n].releaseShown = std::clamp(shown, kReleaseShownMin, kReleaseShownMax);
}

int CSystemDlgLogic::CommitRatio(int n, int code) {
  if (!Valid(n)) return kRatioMin;
  return m_comp[n].ratio = std::clamp(code, kRatioMin, kRatioMax);
}

std::vector<int> CSystemDlgLogic::Linked(int n) {
  std::vector<int> linked;
  if (!Valid(n)) return linked;
  for (int j = 0; j < kGroups; ++j)
    if (j != n && g_LinkGroup[j] == g_LinkGroup[n]) linked.push_back(j);
  return linked;
}

// A stored 0, or anything up to 20, shows as 20; a stored 150 shows as 100.
int CSystemDlgLogic::GateShown(int stored) { return stored <= kGateOff ? kGateOff : std::min(stored, kGateMax); }
// A field value of 20 or lower stores 0, and 60 stores 60.
int CSystemDlgLogic::GateStored(int code) { return code <= kGateOff ? 0 : std::min(code, kGateMax); }

int CSystemDlgLogic::LoadGate() const {
  const CMusic_InData* in = m_pData ? m_pData->GetMusicIn(0) : nullptr;
  if (!in) return kGateOff;
  Lock lock(ModelMutex());
  return GateShown(in->GetNoiseGate());
}

bool CSystemDlgLogic::CommitGate(int code) {
  CMusic_InData* in = m_pData ? m_pData->GetMusicIn(0) : nullptr;
  if (!in) return false;
  const int stored = GateStored(code);
  {
    Lock lock(ModelMutex());
    // The compare holds the lock only for itself; the setter is called after the lock is released.
    if (in->GetNoiseGate() == stored) return false;
  }
  in->SetNoiseGate(stored);
  return true;
}
