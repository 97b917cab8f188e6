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

#include "model/ChannelCurve.h"
#include "model/GraphGeometry.h"
#include "model/KTVEQ.h"

class Archive;
class CFilter;

class CEffect_Data {
 public:
  CEffect_Data();
  virtual ~CEffect_Data();
  CEffect_Data(const CEffect_Data&) = delete;
  CEffect_Data& operator=(const CEffect_Data&) = delete;

  virtual void Serialize(Archive& ar);

  // --- Set-up and access ---
  void SetIndex(int i) { m_channel = static_cast<uint8_t>(i); }
  int GetIndex() const { return m_channel; }
  void SetColor(uint32_t colorref) { m_color = colorref; }
  void SetCurveColor(uint32_t argb) { m_curveColor = argb; }
  uint32_t GetColor() const { return m_color; }
  uint32_t GetCurveColor() const { return m_curveColor; }
  void SetActive(int active) { m_active = active; }
  int GetActive() const { return m_active; }
  void SetName(const std::string& text);
  std::string GetName() const;

  CKTVEQ& GetEq() { return m_eq; }
  const CKTVEQ& GetEq() const { return m_eq; }
  CFilter* GetFilter(int i) const { return m_eq.GetAt(i); }
  CFilter* GetHPF() const { return m_eq.GetHPF(); }
  CFilter* GetLPF() const { return m_eq.GetLPF(); }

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
  int GetAllBypassed() const { return m_allBypassed; }

  // --- Dirty handling and bypass ---
  void SetAllDirty(int v);
  bool TakeCrossoverDirty();
  void SetGlobalBypass(int bypass);
  int UpdateAllBypass();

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

  // --- Curve ---
  void SetGraphRect(const GRect& rect);
  void UpdateCurve();
  const ChannelCurve& GetCurve() const { return m_curve; }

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
  CKTVEQ m_eq;
  ChannelCurve m_curve;
  int m_spare = 0;
  uint8_t m_channel = 0;
  uint32_t m_color;
  uint32_t m_curveColor;
  int m_allBypassed = 0;
  int m_active = 1;
  std::atomic<int> m_nameDirty{0};
  std::atomic<int> m_groupADirty{0};
  std::atomic<int> m_groupBDirty{0};
};
