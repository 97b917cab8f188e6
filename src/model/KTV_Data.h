// The root of the parameter tree: the effect channel, the microphone, the 4
// music inputs and the 12 outputs. It loads the whole tree from a preset
// record, writes it back into the working preset, clears change marks after
// a connection change, keeps the output link tables and runs the change poll
// that the link worker calls whenever its send queue is empty.
//
// Threads: PollChanges runs on the link worker while the UI thread edits.
// Each poll, each edit and each whole-tree operation holds ModelMutex() for
// its own duration only; the mutex is never held while a notice goes out to
// the observer, so an observer may post to the UI thread freely.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/Effect_Data.h"
#include "model/GraphGeometry.h"
#include "model/KTV_MicRoute.h"
#include "model/KTV_MusicRoute.h"
#include "model/KTV_OutRoute.h"

class Archive;
class CSendData;
class ModelObserver;

class CKTV_Data {
 public:
  CKTV_Data();
  virtual ~CKTV_Data();
  CKTV_Data(const CKTV_Data&) = delete;
  CKTV_Data& operator=(const CKTV_Data&) = delete;

  virtual void Serialize(Archive& ar);

  // The observer gets the tree's notices; null for none. Not owned.
  void SetObserver(ModelObserver* observer);

  // Makes this the document's tree: g_OutputObjects points at its outputs
  // (linked outputs reach each other through it) and every output gets its
  // own link group. Only the document's tree calls it: a scratch tree (a
  // test's, a dialog's) leaves the process-wide records alone.
  void BindAsDocumentTree();
  // Releases g_OutputObjects when this tree is bound (also on destruction).
  void UnbindDocumentTree();
  bool IsDocumentTree() const;

  // Every output its own link group.
  void InitLinkTable();

  // Loads the tree from a PresetRecord of `preset` (0 working, 1..6 stored).
  // The effect channel is loaded only for presets 0 and 6.
  void LoadFromImage(const uint8_t* record, int preset);
  // Writes the whole tree into the working preset.
  void PushAll();

  // The next frame for the device: a pending system block, the name, the
  // first changed group, or the idle poll. Never null while the frame
  // builders work.
  std::unique_ptr<CSendData> PollChanges();

  void ClearDirty(int flag);
  void StoreCrossovers();

  CEffect_Data* GetEffect() { return &m_effect; }
  CMIC_InData* GetMicIn(int i) const { return m_mics.GetAt(i); }
  CMusic_InData* GetMusicIn(int i) const { return m_music.GetAt(i); }
  CKTV_OutData* GetOutData(int i) const { return m_outputs.GetAt(i); }
  CKTV_MicRoute& GetMicRoute() { return m_mics; }
  CKTV_MusicRoute& GetMusicRoute() { return m_music; }
  CKTV_OutRoute& GetOutRoute() { return m_outputs; }
  // The working preset's name as the change poll last read it.
  std::string GetName() const;

  void SetOutputGraphRects(const GRect& rect);
  void SetMusicGraphRects(const GRect& rect);
  void SetGraphRects(const GRect& rect);

 private:
  enum class Notice { kNone, kRenamed, kNameTooLong };
  std::unique_ptr<CSendData> PollLocked(Notice& notice);
  std::unique_ptr<CSendData> PollRename(Notice& notice);
  std::unique_ptr<CSendData> PollMusic();
  std::unique_ptr<CSendData> PollOutputs();
  void Notify(Notice notice);

  CEffect_Data m_effect;
  CKTV_MicRoute m_mics;
  CKTV_MusicRoute m_music;
  CKTV_OutRoute m_outputs;
  std::string m_name;
  ModelObserver* m_observer = nullptr;
  // DirtyFlag::AllMarks() when a poll last found no channel marked; no count
  // is ever the start value, so the first poll scans.
  uint64_t m_polledClean = UINT64_MAX;
};
