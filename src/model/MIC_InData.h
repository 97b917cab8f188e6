// The microphone channel of the parameter tree: a 9-band equaliser with its
// crossover, level, polarity, equaliser mode, on flag, delay, gain with mute,
// noise gate, three values of group 12 and an 8-character name. It travels
// only inside whole images: the change poll never visits it.
//
// Threads: every setter, writer and loader holds ModelMutex().
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "model/ChannelBase.h"
#include "model/TextIds.h"

class Archive;

class CMIC_InData : public ChannelBase {
 public:
  static constexpr int kNameLength = 8;

  CMIC_InData();
  ~CMIC_InData() override;

  virtual void Serialize(Archive& ar);

  // --- Set-up and access ---
  // The third number is not used.
  void BuildEq(int lastBand, int crossoverGroup, int unused);
  void SetIndex(int i) { m_channel = i & 0xFF; }
  int GetIndex() const { return m_channel; }
  void SetActive(int active) { m_active = active; }
  int GetActive() const { return m_active; }
  // Keeps at most 8 characters.
  void SetName(const std::string& text);
  std::string GetName() const;

  // --- Value setters (each marks its group with g_DeviceSynced) ---
  void SetLevel(int v);
  void SetGain(int code);
  void SetMute(int muted);
  void SetDelay(int code);
  void SetOn(int on);
  void SetPolarity(int polarity);
  void SetEqMode(int mode);
  void SetGate(int code);
  void SetGroup12Word(int v);
  void SetGroup12Byte2(int v);
  void SetGroup12Byte3(int v);

  // Group numbers keep only their low byte.
  void SetNameGroup(int g) { m_nameGroup = g & 0xFF; }
  void SetGroup9Number(int g) { m_group9 = g & 0xFF; }
  void SetGroup11Number(int g) { m_group11 = g & 0xFF; }
  void SetGroup12Number(int g) { m_group12 = g & 0xFF; }
  int GetNameGroup() const { return m_nameGroup; }
  int GetGroup9Number() const { return m_group9; }
  int GetGroup11Number() const { return m_group11; }
  int GetGroup12Number() const { return m_group12; }

  void SetGroup9Dirty(int v) { m_group9Dirty = v; }
  void SetNameDirty(int v) { m_nameDirty = v; }
  void SetGroup11Dirty(int v) { m_group11Dirty = v; }
  void SetGroup12Dirty(int v) { m_group12Dirty = v; }
  int IsGroup9Dirty() const { return m_group9Dirty; }
  int IsNameDirty() const { return m_nameDirty; }
  int IsGroup11Dirty() const { return m_group11Dirty; }
  int IsGroup12Dirty() const { return m_group12Dirty; }

  // --- Getters ---
  int GetLevel() const { return m_level; }
  int GetGain() const { return m_muted ? 0 : m_gain; }
  int IsMuted() const { return m_muted; }
  int GetDelay() const { return m_delay; }
  int GetOn() const { return m_on; }
  int GetPolarity() const { return m_polarity; }
  int GetEqMode() const { return m_eqMode; }
  int GetGate() const { return m_noiseGate; }
  int GetGroup12Word() const { return m_word12; }
  int GetGroup12Byte2() const { return m_byte2; }
  int GetGroup12Byte3() const { return m_byte3; }

  // --- Dirty handling ---
  void SetAllDirty(int v);
  using ChannelBase::TakeCrossoverDirty;

  // --- Image transfer ---
  // block: a whole 112-byte microphone block.
  void LoadFromBlock(const uint8_t* block);
  // Each takes the group's 8 bytes.
  void LoadGroup9(const uint8_t* group);
  void LoadGroup10(const uint8_t* group);
  void LoadGroup11(const uint8_t* group);
  void LoadGroup12(const uint8_t* group);
  void PutAll();
  std::unique_ptr<CSendData> PutName(bool build);
  std::unique_ptr<CSendData> PutGroup9(bool build);
  std::unique_ptr<CSendData> PutGroup10(bool build);
  std::unique_ptr<CSendData> PutGroup11(bool build);
  std::unique_ptr<CSendData> PutGroup12(bool build);
  using ChannelBase::PutBand;
  std::unique_ptr<CSendData> PutAllAndBuild(int preset);

  // --- Texts of the parameter report ---
  TextRef GetLevelText() const;
  std::string GetGainText() const;
  TextRef GetPolarityText() const;
  std::string GetOnText() const;
  std::string GetDelayText() const;
  std::string GetGroup12Text() const;
  std::string GetGateText() const;

  // --- Curve ---
  void UpdateCurve() override;
  void UpdateCurveOf(int filterIndex);
  int GetCurveOffset() const { return m_curveOffset; }

  void CopyFrom(const CMIC_InData& other);

 private:
  void WriteName();

  int m_curveOffset = 0;
  char m_name[kNameLength] = {};
  int m_nameGroup = 13;
  int m_level = 0;
  int m_on = 1;
  int m_eqMode = 1;
  int m_polarity = 0;
  int m_delay = 0;
  int m_gain = 400;
  int m_muted = 0;
  int m_group9 = 9;
  int m_noiseGate = 40;
  int m_group11 = 11;
  int m_word12 = 500;
  int m_byte2 = 0;
  int m_byte3 = 0;
  int m_group12 = 12;
  int m_active = 1;
  DirtyFlag m_group9Dirty{&m_changes};
  DirtyFlag m_nameDirty{&m_changes};
  DirtyFlag m_group11Dirty{&m_changes};
  DirtyFlag m_group12Dirty{&m_changes};
};
