// What the System dialog decides without its widgets: the limiter codes
// each channel group stores, the compressor values it keeps for itself (the
// device has none), the channel groups that share a link group, and the
// noise gate of music input 0.
//
// The gate's "OFF" is the bottom of its field: position 20 stands for a
// stored 0, so every position reads back as itself. The limiter release is
// shown as the code + 50 ms. Groups n = 0..7 are outputs 0..7; any other n
// changes nothing.
//
// Locks: each model read holds ModelMutex() for itself only; the setters
// take it themselves. UI thread only.
#pragma once

#include <array>
#include <vector>

class CKTV_Data;

class CSystemDlgLogic {
 public:
  static constexpr int kGroups = 8;
  static constexpr int kLevelMax = 420;
  static constexpr int kCompLevelMax = 360;
  static constexpr int kAttackMax = 206;
  static constexpr int kReleaseShownMin = 50;
  static constexpr int kReleaseShownMax = 5000;
  static constexpr int kRatioMin = 1;
  static constexpr int kRatioMax = 191;
  static constexpr int kGateOff = 20;
  static constexpr int kGateMax = 100;

  explicit CSystemDlgLogic(CKTV_Data* root) : m_pData(root) {}
  CKTV_Data* Data() const { return m_pData; }

  struct Limiter {
    int level = 0;
    int attack = 0;
    int releaseShown = kReleaseShownMin;
  };
  Limiter Load(int n) const;
  // What the compressor fields show: kept here only, opening at -30.0dBu,
  // 0.3ms, 50ms and 1:1.
  struct Compressor {
    int level = 0;
    int attack = 0;
    int releaseShown = kReleaseShownMin;
    int ratio = kRatioMin;
  };
  const Compressor& Comp(int n) const { return m_comp[Clamp(n)]; }

  // Each returns the code the field shows afterwards.
  int CommitLevel(int n, int code);
  int CommitAttack(int n, int code);
  int CommitReleaseShown(int n, int shown);
  // A compressor level above the group's limiter level is lowered to it.
  int CommitCompLevel(int n, int code);
  int CommitCompAttack(int n, int code);
  int CommitCompReleaseShown(int n, int shown);
  int CommitRatio(int n, int code);

  // The other groups of n's link group, in order.
  static std::vector<int> Linked(int n);

  // Music input 0's noise gate.
  static int GateShown(int stored);
  static int GateStored(int code);
  int LoadGate() const;
  // True when the model changed.
  bool CommitGate(int code);

 private:
  static int Clamp(int n) { return n < 0 ? 0 : n >= kGroups ? kGroups - 1 : n; }
  static bool Valid(int n) { return n >= 0 && n < kGroups; }

  CKTV_Data* m_pData = nullptr;
  std::array<Compressor, kGroups> m_comp{};
};
