#include "model/KTV_Data.h"

#include <mutex>

#include "model/Archive.h"
#include "model/DeviceCommands.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/FrameBuilder.h"
#include "model/ImageDefaults.h"
#include "model/ModelObserver.h"
#include "model/ProcessState.h"
#include "model/SendData.h"
#include "model/TextFields.h"
#include "model/TreeState.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The first marked band of the channel goes out, its sent frequency one
// octave nearer the target; it stays marked until a poll finds it arrived.
template <class Channel>
std::unique_ptr<CSendData> PollBands(Channel& channel, int bands) {
  for (int j = 0; j < bands; ++j) {
    CFilter* band = channel.GetFilter(j);
    if (!band || !band->IsDirty()) continue;
    band->AdvanceSentFreq(0);
    g_PresetModified = 1;
    return channel.PutBand(j, band->GetGroupIndex());
  }
  return nullptr;
}

std::unique_ptr<CSendData> PollMusicGroups(CMusic_InData& in) {
  if (in.IsGainDirty()) {
    in.SetGainDirty(0);
    g_PresetModified = 1;
    return in.PutGainGroup(1);
  }
  if (in.IsNoiseGateDirty()) {
    in.SetNoiseGateDirty(0);
    g_PresetModified = 1;
    return in.PutGroup33(1);
  }
  return PollBands(in, in.GetBandCount());
}

std::unique_ptr<CSendData> PollOutputGroups(CKTV_OutData& out) {
  if (out.IsNameDirty()) {
    out.SetNameDirty(0);
    g_PresetModified = 1;
    return out.BuildGroup36Packet();
  }
  if (out.IsGainDirty()) {
    out.SetGainDirty(0);
    g_PresetModified = 1;
    return out.PutGainGroup(1);
  }
  if (out.IsCrossoverDirty()) {
    g_PresetModified = 1;
    return out.PutCrossoverGroup(1);
  }
  if (out.IsMixGroup2Dirty()) {
    g_PresetModified = 1;
    out.SetMixGroup2Dirty(0);
    return out.PutMixGroup2(1);
  }
  if (out.IsLimiterDirty()) {
    g_PresetModified = 1;
    out.SetLimiterDirty(0);
    return out.PutLimiterGroup(1);
  }
  if (out.IsMixGroup1Dirty()) {
    g_PresetModified = 1;
    out.SetMixGroup1Dirty(0);
    return out.PutMixGroup1(1);
  }
  return PollBands(out, out.GetHPFIndex());
}

// Scans one channel unless nothing was marked in it since a poll last found
// it clean (see DirtyFlag); a scan that finds nothing makes it clean at the
// count it saw before it looked.
template <class Channel, class Scan>
std::unique_ptr<CSendData> PollMarked(Channel& channel, Scan scan) {
  const uint64_t marks = channel.ChangeMarks();
  if (channel.PolledClean(marks)) return nullptr;
  auto frame = scan();
  if (!frame) channel.SetPolledClean(marks);
  return frame;
}

}  // namespace

CKTV_Data::CKTV_Data() = default;

CKTV_Data::~CKTV_Data() { UnbindDocumentTree(); }

void CKTV_Data::BindAsDocumentTree() {
  Lock lock(ModelMutex());
  for (int i = 0; i < CKTV_OutRoute::kCount; ++i) g_OutputObjects[i] = m_outputs.GetAt(i);
  InitLinkTable();
}

void CKTV_Data::UnbindDocumentTree() {
  Lock lock(ModelMutex());
  // Only our own entries: another tree bound since keeps its pointers.
  for (auto& entry : g_OutputObjects)
    for (int i = 0; i < m_outputs.GetSize(); ++i)
      if (entry == m_outputs.GetAt(i)) entry = nullptr;
}

// Read from the records themselves, so that a tree whose pointers were handed
// to another tree, or cleared by the process reset, is no longer bound.
bool CKTV_Data::IsDocumentTree() const {
  Lock lock(ModelMutex());
  return g_OutputObjects[0] != nullptr && g_OutputObjects[0] == m_outputs.GetAt(0);
}

void CKTV_Data::SetObserver(ModelObserver* observer) {
  Lock lock(ModelMutex());
  m_observer = observer;
}

void CKTV_Data::InitLinkTable() {
  Lock lock(ModelMutex());
  for (int i = 0; i < CKTV_OutRoute::kCount; ++i) g_LinkGroup[i] = i;
  g_LinkActive = 0;
}

std::string CKTV_Data::GetName() const {
  Lock lock(ModelMutex());
  return m_name;
}

// --- Whole tree ---

void CKTV_Data::LoadFromImage(const uint8_t* record, int preset) {
  if (!record) return;
  Lock lock(ModelMutex());
  if (preset == 0 || preset == image::kStoredPresetCount) m_effect.LoadFromImage(record);
  if (CMIC_InData* mic = m_mics.GetAt(0)) mic->LoadFromBlock(record + image::kMicOffset);
  for (int i = 0; i < m_music.GetSize(); ++i)
    m_music.GetAt(i)->LoadFromBlock(record + image::BlockOffset(frame::kTypeMusic, i));
  for (int i = 0; i < m_outputs.GetSize(); ++i)
    m_outputs.GetAt(i)->LoadFromBlock(record + image::BlockOffset(frame::kTypeOutput, i));
}

void CKTV_Data::PushAll() {
  bool namesFit = true;
  {
    Lock lock(ModelMutex());
    namesFit = m_effect.PutAll() && namesFit;
    if (CMIC_InData* mic = m_mics.GetAt(0)) mic->PutAll();
    for (int i = 0; i < m_music.GetSize(); ++i) namesFit = m_music.GetAt(i)->PutAll() && namesFit;
    for (int i = 0; i < m_outputs.GetSize(); ++i) m_outputs.GetAt(i)->PutAll();
  }
  if (!namesFit) Notify(Notice::kNameTooLong);
}

void CKTV_Data::ClearDirty(int flag) {
  {
    Lock lock(ModelMutex());
    m_effect.SetAllDirty(0);
    if (CMIC_InData* mic = m_mics.GetAt(0)) mic->SetAllDirty(0);
    for (int i = 0; i < m_music.GetSize(); ++i) m_music.GetAt(i)->ClearDirty(0);
    for (int i = 0; i < m_outputs.GetSize(); ++i) m_outputs.GetAt(i)->ClearDirty(0);
  }
  g_PendingSystem5 = flag;
  g_PendingSystem2 = 0;
}

void CKTV_Data::StoreCrossovers() {
  Lock lock(ModelMutex());
  for (int i = 0; i < m_outputs.GetSize() && i < static_cast<int>(g_CrossoverTable.size()); ++i)
    m_outputs.GetAt(i)->GetCrossover(g_CrossoverTable[i].data());
}

// --- Change poll ---

std::unique_ptr<CSendData> CKTV_Data::PollChanges() {
  Notice notice = Notice::kNone;
  std::unique_ptr<CSendData> frame;
  {
    Lock lock(ModelMutex());
    frame = PollLocked(notice);
  }
  Notify(notice);
  return frame;
}

std::unique_ptr<CSendData> CKTV_Data::PollLocked(Notice& notice) {
  if (g_PendingSystem5.exchange(0)) return BuildCommandPacket(device::kCmdMaster, 0);
  if (g_PendingSystem2.exchange(0)) return BuildCommandPacket(device::kCmdSourceLevels, 0);
  if (g_PendingName.exchange(0)) {
    g_SelectedPreset = 0;
    return BuildCommandPacket(device::kCmdPresetName, 0);
  }
  if (g_PendingSystem8.exchange(0)) return BuildCommandPacket(device::kCmdSetup, 0);
  if (g_PresetModified)
    if (auto frame = PollRename(notice)) return frame;
  // Idle, nothing was marked since the last poll that found nothing: no
  // channel is scanned.
  const uint64_t marks = DirtyFlag::AllMarks().Load();
  if (marks == m_polledClean) return BuildGroupPacket(device::kTypeIdlePoll, 0, 0);
  if (auto frame = PollMusic()) return frame;
  if (auto frame = PollOutputs()) return frame;
  m_polledClean = marks;
  return BuildGroupPacket(device::kTypeIdlePoll, 0, 0);
}

// A modified working preset is no longer the preset it was loaded as: it is
// renamed to the custom name (and the view told) before any further channel
// group goes out.
std::unique_ptr<CSendData> CKTV_Data::PollRename(Notice& notice) {
  uint8_t* nameField = g_WorkingPreset + image::kNameOffset;
  m_name = FieldToString(nameField, image::kNameSize);
  if (m_name != g_CustomName) {
    StringToField(nameField, image::kNameSize, g_CustomName);
  } else if (g_SelectedPreset != 0) {
    // Again on every poll until the view has taken the notice and asked for
    // the name to be sent with the preset selection cleared.
  } else if (g_LastUserPresetName != g_CustomName) {
    g_LastUserPresetName = g_CustomName;
    StringToField(nameField, image::kNameSize, g_CustomName);
  } else {
    return nullptr;
  }
  notice = Notice::kRenamed;
  return BuildCommandPacket(device::kCmdPresetName, 0);
}

std::unique_ptr<CSendData> CKTV_Data::PollMusic() {
  for (int i = 0; i < m_music.GetSize(); ++i) {
    CMusic_InData& in = *m_music.GetAt(i);
    if (auto frame = PollMarked(in, [&] { return PollMusicGroups(in); })) return frame;
  }
  return nullptr;
}

std::unique_ptr<CSendData> CKTV_Data::PollOutputs() {
  for (int i = 0; i < m_outputs.GetSize(); ++i) {
    CKTV_OutData& out = *m_outputs.GetAt(i);
    if (auto frame = PollMarked(out, [&] { return PollOutputGroups(out); })) return frame;
  }
  return nullptr;
}

void CKTV_Data::Notify(Notice notice) {
  if (notice == Notice::kNone) return;
  ModelObserver* observer = nullptr;
  {
    Lock lock(ModelMutex());
    observer = m_observer;
  }
  if (!observer) return;
  if (notice == Notice::kRenamed)
    observer->OnPresetRenamed();
  else
    observer->OnNameTooLong();
}

// --- Graph ---

void CKTV_Data::SetOutputGraphRects(const GRect& rect) {
  Lock lock(ModelMutex());
  for (int i = 0; i < m_outputs.GetSize(); ++i) m_outputs.GetAt(i)->SetGraphRect(rect);
}

void CKTV_Data::SetMusicGraphRects(const GRect& rect) {
  Lock lock(ModelMutex());
  for (int i = 0; i < m_music.GetSize(); ++i) m_music.GetAt(i)->SetGraphRect(rect);
}

void CKTV_Data::SetGraphRects(const GRect& rect) {
  SetOutputGraphRects(rect);
  SetMusicGraphRects(rect);
}

// --- Archive ---

void CKTV_Data::Serialize(Archive& ar) {
  Lock lock(ModelMutex());
  m_effect.Serialize(ar);
  m_mics.Serialize(ar);
  m_music.Serialize(ar);
  m_outputs.Serialize(ar);
}
