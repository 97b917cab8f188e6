// One of the 12 device outputs in the parameter tree: on, polarity, gain,
// delay, equaliser mode, speaker type, the 31-band equaliser with its
// crossover, the limiter and the 16 mix levels. Setters mark the 8-byte group
// of the output block that carries the value; the change poll writes and
// sends marked groups one at a time.
//
// Threads: setters run on the UI thread, the change poll's group writers on
// the link worker. Every setter, writer and loader holds ModelMutex() for its
// whole body; the change flags are atomics so they can be read without it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "model/ChannelBase.h"
#include "model/DeviceCommands.h"
#include "model/TextIds.h"

class Archive;

class CKTV_OutData : public ChannelBase {
 public:
  static constexpr int kMixLevelCount = device::kMixInputCount;
  static constexpr int kMaxSpeakerType = 30;

  CKTV_OutData();
  ~CKTV_OutData() override;

  virtual void Serialize(Archive& ar);

  // --- Set-up ---
  void CreateEq(int lastBand, int crossoverIndex, int hpfStyle, int hpfFrequency);
  void SetName(const std::string& text);
  void SetChannelIndex(int i);

  // --- Setters (each marks its group with g_DeviceSynced) ---
  void SetOn(int on);
  void SetPolarity(int polarity);
  void SetDelay(int code);
  void SetMute(int muted);
  void SetGain(int code);
  void SetEqMode(int mode);
  void SetThreshold(int code);
  void SetAttack(int code);
  void SetRelease(int code);
  void SetMixLevel(int input, int level);  // input 0..15
  void SetMixLevel0(int level) { SetMixLevel(0, level); }
  void SetMixLevel1(int level) { SetMixLevel(1, level); }
  void SetMixLevel2(int level) { SetMixLevel(2, level); }
  void SetMixLevel3(int level) { SetMixLevel(3, level); }
  void SetMixLevel4(int level) { SetMixLevel(4, level); }
  void SetMixLevel5(int level) { SetMixLevel(5, level); }
  void SetMixLevel6(int level) { SetMixLevel(6, level); }
  void SetMixLevel7(int level) { SetMixLevel(7, level); }
  void SetMixLevel8(int level) { SetMixLevel(8, level); }
  void SetMixLevel9(int level) { SetMixLevel(9, level); }
  void SetMixLevel10(int level) { SetMixLevel(10, level); }
  void SetMixLevel11(int level) { SetMixLevel(11, level); }
  void SetMixLevel12(int level) { SetMixLevel(12, level); }
  void SetMixLevel13(int level) { SetMixLevel(13, level); }
  void SetMixLevel14(int level) { SetMixLevel(14, level); }
  void SetMixLevel15(int level) { SetMixLevel(15, level); }
  void SetInLeftOff(int off);
  void SetInRightOff(int off);

  // --- Speaker type ---
  // Types above 30 are kept, but leave the crossover and its style as they are.
  void SetSpeakerType(int type);
  void ApplySpeakerTypeCrossover(int type);
  void SetSpeakerTypeOnly(int type);
  // record: a CrossoverRecord (8 bytes).
  void SetSpeakerTypeWithCrossover(int type, const uint8_t* record);

  // --- Change flags ---
  void SetNameDirty(int v) { m_nameDirty = v; }
  void SetGainDirty(int v) { m_gainDirty = v; }
  void SetLimiterDirty(int v) { m_limiterDirty = v; }
  void SetMixGroup2Dirty(int v) { m_mix2Dirty = v; }
  void SetMixGroup1Dirty(int v) { m_mix1Dirty = v; }
  int IsNameDirty() const { return m_nameDirty; }
  int IsGainDirty() const { return m_gainDirty; }
  int IsLimiterDirty() const { return m_limiterDirty; }
  int IsMixGroup2Dirty() const { return m_mix2Dirty; }
  int IsMixGroup1Dirty() const { return m_mix1Dirty; }
  int IsLegacyDirty() const { return m_legacyDirty; }
  // Advances each marked crossover filter; true when either was marked.
  bool IsCrossoverDirty();
  void ClearDirty(int v);

  // --- Getters ---
  int GetGain() const { return m_muted ? 0 : m_gain; }
  int IsMuted() const { return m_muted; }
  int GetDelay() const { return m_delay; }
  int GetOn() const { return m_on; }
  int GetPolarity() const { return m_polarity; }
  int GetEqMode() const { return m_eqMode; }
  int GetSpeakerType() const { return m_speakerType; }
  int GetThreshold() const { return m_threshold; }
  int GetAttack() const { return m_attack; }
  int GetRelease() const { return m_release; }
  int GetMixLevel(int input) const;
  int GetMixLevel0() const { return GetMixLevel(0); }
  int GetMixLevel1() const { return GetMixLevel(1); }
  int GetMixLevel2() const { return GetMixLevel(2); }
  int GetMixLevel3() const { return GetMixLevel(3); }
  int GetMixLevel4() const { return GetMixLevel(4); }
  int GetMixLevel5() const { return GetMixLevel(5); }
  int GetMixLevel6() const { return GetMixLevel(6); }
  int GetMixLevel7() const { return GetMixLevel(7); }
  int GetMixLevel8() const { return GetMixLevel(8); }
  int GetMixLevel9() const { return GetMixLevel(9); }
  int GetMixLevel10() const { return GetMixLevel(10); }
  int GetMixLevel11() const { return GetMixLevel(11); }
  int GetMixLevel12() const { return GetMixLevel(12); }
  int GetMixLevel13() const { return GetMixLevel(13); }
  int GetMixLevel14() const { return GetMixLevel(14); }
  int GetMixLevel15() const { return GetMixLevel(15); }
  std::string GetName() const;
  int GetChannelIndex() const { return m_channel; }
  int GetInLeftLevel() const { return m_inLeftLevel; }
  int GetInRightLevel() const { return m_inRightLevel; }
  int GetInLevel3() const { return m_inLevel3; }
  int GetBalance() const { return m_balance; }
  int GetSwitchBits() const { return m_switchBits; }
  int GetInLeftOff() const { return m_inLeftOff; }
  int GetInRightOff() const { return m_inRightOff; }
  int GetInLevel3Off() const { return m_inLevel3Off; }

  // --- Equaliser (filters 0..30 the bands, 31 the high-pass, 32 the
  // low-pass; the global bypass reaches all 33) ---
  int GetFilterCount() const { return m_eq.GetSize(); }
  int GetHPFIndex() const { return GetFilterCount() - 2; }
  int GetLPFIndex() const { return GetFilterCount() - 1; }

  // --- Curve: only the fractional sum, which the graph draws ---
  void UpdateCurve() override;

  void CopyEqGainLimiterFrom(const CKTV_OutData& source);

  // --- Compressor entries of the System dialog: nothing is kept ---
  void SetCompLevel(int) {}
  void SetCompAttack(int) {}
  void SetCompRelease(int) {}
  void SetCompRatio(int) {}
  int GetCompLevel() const { return 0; }
  int GetCompAttack() const { return 0; }
  int GetCompRelease() const { return 0; }

  // --- Output block of the working preset ---
  std::unique_ptr<CSendData> PutGainGroup(int withFrame);
  std::unique_ptr<CSendData> PutCrossoverGroup(int withFrame);
  std::unique_ptr<CSendData> PutMixGroup1(int withFrame);
  std::unique_ptr<CSendData> PutMixGroup2(int withFrame);
  std::unique_ptr<CSendData> PutLimiterGroup(int withFrame);
  using ChannelBase::PutBand;
  std::unique_ptr<CSendData> BuildGroup36Packet();
  std::unique_ptr<CSendData> PutCrossoverGroupSynced();
  void PutAll();
  // block: a whole 296-byte output block.
  void LoadFromBlock(const uint8_t* block);

  // Group parsers; each takes the group's 8 bytes.
  void ParseGainGroup(const uint8_t* group);
  void ParseCrossoverGroup(const uint8_t* group);
  void ParseMixGroup1(const uint8_t* group);
  void ParseMixGroup2(const uint8_t* group);
  void ParseLimiterGroup(const uint8_t* group);

  void GetCrossover(uint8_t* record) const;  // 8 bytes
  void GetLimiter(uint16_t* record) const;   // threshold, attack, release

  // --- Texts of the parameter report ---
  std::string GetGainText() const;
  TextRef GetPolarityText() const;
  std::string GetOnText() const;
  std::string GetDelayText() const;
  std::string GetThresholdText() const;
  std::string GetAttackText() const;
  std::string GetReleaseText() const;
  std::string GetInLeftText() const;
  std::string GetInRightText() const;
  std::string GetInLevel3Text() const;
  std::string GetBlankText1() const { return {}; }
  std::string GetBlankText2() const { return {}; }

 private:
  void ApplyEqMode(int mode);
  void PropagateToLinked();

  std::string m_name;
  uint8_t m_polarity = 0;
  uint8_t m_on = 1;
  uint16_t m_gain = 600;
  int m_muted = 0;
  uint16_t m_delay = 0;
  uint8_t m_eqMode = 0;
  uint8_t m_speakerType = 0;
  uint16_t m_threshold = 420;
  uint16_t m_attack = 20;
  uint16_t m_release = 20;
  // Legacy input levels: reach no block, kept for the archive and the report.
  uint8_t m_inLeftLevel = 50;
  uint8_t m_inRightLevel = 50;
  uint8_t m_inLevel4 = 50;
  uint8_t m_inLevel5 = 40;
  uint8_t m_inLevel3 = 80;
  uint8_t m_balance = 50;
  uint8_t m_switchBits = 16;
  std::array<uint8_t, kMixLevelCount> m_mix{};
  int m_inLeftOff = 1;
  int m_inRightOff = 1;
  int m_inLevel4Off = 0;
  int m_inLevel5Off = 0;
  int m_inLevel3Off = 0;
  DirtyFlag m_nameDirty{&m_changes};
  DirtyFlag m_legacyDirty{&m_changes};
  DirtyFlag m_gainDirty{&m_changes};
  DirtyFlag m_limiterDirty{&m_changes};
  DirtyFlag m_mix2Dirty{&m_changes};
  DirtyFlag m_mix1Dirty{&m_changes};
};
