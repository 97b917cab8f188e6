// The effect channel of the parameter tree: a 3-band equaliser with its
// crossover, two groups of effect parameters (A and B) and a name. Its bands
// sit in the preset record's effect block; everything else in record bytes
// 152..183. It travels only inside whole images: the change poll never
// visits it.
//
// Threads: every setter, writer and loader holds ModelMutex().
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "model/ChannelBase.h"

class Archive;

class CEffect_Data : public ChannelBase {
 public:
  CEffect_Data();
  ~CEffect_Data() override;

  virtual void Serialize(Archive& ar);

  // --- Set-up and access ---
  void SetIndex(int i) { m_channel = i & 0xFF; }
  int GetIndex() const { return m_channel; }
  void SetActive(int active) { m_active = active; }
  int GetActive() const { return m_active; }
  void SetName(const std::string& text);
  std::string GetName() const;

  // --- Parameters (each setter marks its group with g_DeviceSynced) ---
  void SetParamA0(int v);
  void SetParamA1(int v);
  void SetParamA2(int v);
  void SetParamA3(int v);
  void SetParamA6(int v);
  void SetParamB0(int v);
  void SetParamB1(int v);
  void SetParamB2(int v);
  void SetParamB3(int v);
  void SetParamB4(int v);
  void SetParamB7(int v);
  int GetParamA0() const { return m_a0; }
  int GetParamA1() const { return m_a1; }
  int GetParamA2() const { return m_a2; }
  int GetParamA3() const { return m_a3; }
  int GetParamA6() const { return m_a6; }
  int GetParamB0() const { return m_b0; }
  int GetParamB1() const { return m_b1; }
  int GetParamB2() const { return m_b2; }
  int GetParamB3() const { return m_b3; }
  int GetParamB4() const { return m_b4; }
  int GetParamB7() const { return m_b7; }

  void SetNameGroup(int g) { m_nameGroup = g; }
  void SetGroupANumber(int g) { m_groupA = g; }
  void SetGroupBNumber(int g) { m_groupB = g; }
  int GetNameGroup() const { return m_nameGroup; }
  int GetGroupANumber() const { return m_groupA; }
  int GetGroupBNumber() const { return m_groupB; }
  void SetNameDirty(int v) { m_nameDirty = v; }
  void SetGroupADirty(int v) { m_groupADirty = v; }
  void SetGroupBDirty(int v) { m_groupBDirty = v; }
  int IsNameDirty() const { return m_nameDirty; }
  int IsGroupADirty() const { return m_groupADirty; }
  int IsGroupBDirty() const { return m_groupBDirty; }
  int GetSpare() const { return m_spare; }

  // --- Dirty handling ---
  void SetAllDirty(int v);
  using ChannelBase::TakeCrossoverDirty;

  // --- Image transfer ---
  // record: a whole PresetRecord (the effect block and the bytes after it).
  void LoadFromImage(const uint8_t* record);
  // record: 8 bytes of a CrossoverRecord.
  void LoadCrossover(const uint8_t* record);
  // Returns false when the name did not fit its field (the field is kept).
  bool PutAll();

  // --- Texts of the parameter report ---
  std::string GetBalanceText() const;
  std::string GetDelayText() const;
  std::string GetParamA2Text() const;
  std::string GetParamA3Text() const;
  std::string GetParamA6Text() const;
  std::string GetTimeText() const;
  std::string GetParamB1Text() const;
  std::string GetParamB2Text() const;
  std::string GetParamB3Text() const;
  std::string GetParamB4Text() const;
  std::string GetParamB7Text() const;

 private:
  std::string m_name = "Effect";
  int m_nameGroup = 11;
  int m_a0 = 20;
  int m_a1 = 84;
  int m_a3 = 68;
  int m_a6 = 0;
  int m_a2 = 50;
  int m_groupA = 9;
  int m_b4 = 50;
  int m_b0 = 18;
  int m_b1 = 50;
  int m_b2 = 0;
  int m_b3 = 40;
  int m_b7 = 0;
  int m_groupB = 10;
  int m_spare = 0;
  int m_active = 1;
  DirtyFlag m_nameDirty{&m_changes};
  DirtyFlag m_groupADirty{&m_changes};
  DirtyFlag m_groupBDirty{&m_changes};
};
