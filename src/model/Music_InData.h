// One of the 4 music (line) inputs in the parameter tree: on, polarity, gain,
// delay, equaliser mode, the 31-band equaliser with its crossover, a noise
// gate and three further values of group 34. It packs itself into its input
// block of the working preset and builds single-group frames for the change
// poll, which visits its groups 31 and 33 and its bands.
//
// Threads: as for outputs, every setter, writer and loader holds
// ModelMutex(); the change flags are atomics.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "model/ChannelBase.h"
#include "model/TextIds.h"

class Archive;

class CMusic_InData : public ChannelBase {
 public:
  CMusic_InData();
  ~CMusic_InData() override;

  virtual void Serialize(Archive& ar);

  // --- Set-up ---
  void CreateEq(int lastBand, int crossoverIndex);
  void SetName(const std::string& text);
  std::string GetName() const;
  void SetChannelIndex(int i);
  int GetChannelIndex() const { return m_channel; }

  // --- Setters (each marks its group with g_DeviceSynced) ---
  void SetOn(int on);
  void SetPolarity(int polarity);
  void SetGain(int code);
  void SetEqMode(int mode);
  void SetDelay(int code);
  void SetNoiseGate(int code);
  void SetGroup34Word(int v);
  void SetGroup34ByteA(int v);
  void SetGroup34ByteB(int v);

  // --- Change flags ---
  void SetGainDirty(int v) { m_gainDirty = v; }
  void SetNoiseGateDirty(int v) { m_gateDirty = v; }
  int IsGainDirty() const { return m_gainDirty; }
  int IsNoiseGateDirty() const { return m_gateDirty; }
  int IsNameDirty() const { return m_nameDirty; }
  int IsGroup34Dirty() const { return m_group34Dirty; }
  void ClearDirty(int v);

  // --- Getters ---
  int GetGain() const { return m_muted ? 0 : m_gain; }
  int GetOn() const { return m_on; }
  int GetPolarity() const { return m_polarity; }
  int GetEqMode() const { return m_eqMode; }
  int GetDelay() const { return m_delay; }
  int GetNoiseGate() const { return m_noiseGate; }
  int GetGroup34Word() const { return m_word34; }
  int GetGroup34ByteA() const { return m_byteA34; }
  int GetGroup34ByteB() const { return m_byteB34; }
  int IsMuted() const { return m_muted; }

  // --- Equaliser (filters 0..30 the bands, 31 the high-pass, 32 the
  // low-pass; the global bypass reaches the bands only, the crossover keeps
  // its own state) ---
  int GetBandCount() const { return BandCount(); }

  // --- Input block of the working preset ---
  std::unique_ptr<CSendData> PutGainGroup(int withFrame);
  std::unique_ptr<CSendData> PutGroup33(int withFrame);
  std::unique_ptr<CSendData> PutGroup34(int withFrame);
  std::unique_ptr<CSendData> PutCrossoverGroup(int withFrame);
  using ChannelBase::PutBand;
  // Returns false when the name did not fit its field (the field is kept).
  bool PutAll();
  // block: a whole 288-byte input block. The name is not taken from it.
  void LoadFromBlock(const uint8_t* block);

  // --- Texts of the parameter report ---
  std::string GetGainText() const;
  TextRef GetPolarityText() const;
  std::string GetOnText() const;
  std::string GetNoiseGateText() const;
  std::string GetDelayText() const;
  std::string GetGroup34Text() const;

 private:
  std::string m_name;
  uint8_t m_nameGroup = 35;
  int m_on = 1;
  int m_polarity = 0;
  int m_gain = 600;
  int m_eqMode = 1;
  int m_muted = 0;
  int m_delay = 0;
  int m_gainGroup = 31;
  int m_noiseGate = 40;
  int m_gateGroup = 33;
  int m_word34 = 500;
  int m_byteA34 = 0;
  int m_byteB34 = 0;
  int m_group34 = 34;
  DirtyFlag m_gainDirty{&m_changes};
  DirtyFlag m_nameDirty{&m_changes};
  DirtyFlag m_gateDirty{&m_changes};
  DirtyFlag m_group34Dirty{&m_changes};
};
