/*
 * Copies or resets channel settings in the tree and queues each changed block to the device. An
 * output copy takes EQ, gain and limiter, and the guarded copy also bounds the crossover of some
 * speaker types. Whole-block sends hold the device lock and mute the master through MutedTransfer.
 */
#include "logic/ChannelCopy.h"

#include <mutex>

#include "logic/StripRelays.h"
#include "logic/ViewContext.h"
#include "link/LinkController.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/FrameBuilder.h"
#include "model/FreqTables.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/Music_InData.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"

namespace {

constexpr int kShelfBands = 15;
constexpr int kMinTweeterHighPass = 20;
constexpr int kSlopeOff = 8;
constexpr int kSlopeGuarded = 1;

bool IsTweeterType(int type) {
  return type == 1 || type == 7 || type == 13 || type == 16 || type == 19;
}

// The master muted while whole blocks go out, restored after.
class MutedTransfer {
 public:
  // Mute is asked with 0 on construction and 1 on destruction, only when active. Declared after a
  // device lock, it is destroyed first, so the restore is asked for before that lock is released.
  MutedTransfer(CLinkController& link, bool active) : m_link(link), m_active(active) {
    if (m_active) m_link.MuteForTransfer(0);
  }
  ~MutedTransfer() {
    if (m_active) m_link.MuteForTransfer(1);
  }
  MutedTransfer(const MutedTransfer&) = delete;
  MutedTransfer& operator=(const MutedTransfer&) = delete;

 private:
  CLinkController& m_link;
  bool m_active;
};

}  // namespace

ChannelCopy::ChannelCopy(ViewContext& view) : m_view(view) {}

void ChannelCopy::QueueOutputBlock(int output) {
  // When disconnected nothing happens: the tree is not written back with PutAll either.
  if (!m_view.Link().IsConnected()) return;
  CKTV_OutData* out = m_view.Tree().GetOutData(output);
  if (!out) return;
  out->PutAll();
  m_view.Link().Channel().Enqueue(BuildBlockPacket(0, device::kTypeOutput, output, true, false));
}

void ChannelCopy::CopyOutputChannel(int from, int to) {
  if (!StripRelays::IsOutput(from) || !StripRelays::IsOutput(to)) return;
  CKTV_OutData* source = m_view.Tree().GetOutData(from);
  CKTV_OutData* target = m_view.Tree().GetOutData(to);
  if (!source || !target) return;
  target->CopyEqGainLimiterFrom(*source);
  QueueOutputBlock(to);
}

void ChannelCopy::CopyOutputChannelGuarded(int from, int to) {
  if (!StripRelays::IsOutput(from) || !StripRelays::IsOutput(to)) return;
  CKTV_OutData* source = m_view.Tree().GetOutData(from);
  CKTV_OutData* target = m_view.Tree().GetOutData(to);
  if (!source || !target) return;
  target->CopyEqGainLimiterFrom(*source);
  // For the types IsTweeterType lists, a high-pass below 20 is raised to 20, and if the low-pass
  // is also below 20 it becomes 40000 (g_WideRange) or 20000; for example 0/0 becomes 20/20000. A
  // high-pass slope of 8 becomes 1 whatever the frequency.
  if (IsTweeterType(SpeakerTypeTable[speaker::kMapOffset + to])) {
    // CrossoverRecord: u16 high-pass, family, slope, u16 low-pass, family, slope.
    uint8_t record[8];
    target->GetCrossover(record);
    if (image::GetU16(record) < kMinTweeterHighPass) {
      image::PutU16(record, kMinTweeterHighPass);
      if (image::GetU16(record + 4) < kMinTweeterHighPass)
        image::PutU16(record + 4, g_WideRange ? 40000 : 20000);
    }
    if (record[3] == kSlopeOff) record[3] = kSlopeGuarded;
    target->ParseCrossoverGroup(record);
  }
  // The change to the tree stays even when disconnected; only the send is skipped.
  if (!m_view.Link().IsConnected()) return;
  std::lock_guard<std::recursive_mutex> device(DeviceLock());
  MutedTransfer muted(m_view.Link(), true);
  QueueOutputBlock(to);
}

int ChannelCopy::ApplyStereoPairs(int direction) {
  std::lock_guard<std::recursive_mutex> device(DeviceLock());
  int applied = 0;
  for (const MirrorPair& pair : g_StereoPairs) {
    if (!pair.used) continue;
    // Direction 0 copies first to second, any other value second to first; the link group follows
    // the copy.
    const int from = direction ? pair.second : pair.first;
    const int to = direction ? pair.first : pair.second;
    if (!StripRelays::IsOutput(from) || !StripRelays::IsOutput(to)) continue;
    g_LinkGroup[to] = g_LinkGroup[from].load();
    CopyOutputChannel(from, to);
    // This is 1 whenever a used pair was copied, even if nothing went out because the link was
    // down.
    applied = 1;
  }
  return applied;
}

void ChannelCopy::ResetOutputEq(int output) {
  CKTV_OutData* out = StripRelays::IsOutput(output) ? m_view.Tree().GetOutData(output) : nullptr;
  if (!out) return;
  for (int band = 0; band < image::kBandCount; ++band)
    if (CFilter* filter = out->GetFilter(band)) filter->ResetBand(g_IsoFreqs[band]);
  QueueOutputBlock(output);
}

void ChannelCopy::ResetLinkedOutputEqs() {
  const int current = g_CurOutput;
  {
    std::lock_guard<std::recursive_mutex> device(DeviceLock());
    // The current output is reset first, then every other output in its link group; the master is
    // muted only while connected.
    MutedTransfer muted(m_view.Link(), m_view.Link().IsConnected());
    ResetOutputEq(current);
    for (int i = 0; i < image::kOutputCount; ++i)
      if (i != current && g_LinkGroup[i] == g_LinkGroup[current]) ResetOutputEq(i);
  }
  // The page reloads its EQ bands after the device lock is released.
  m_view.Form().OutputPageLoadEqBands();
}

void ChannelCopy::SendInputEqDefaults(int input) {
  if (input < 0 || input >= image::kInputCount) return;
  CMusic_InData* in = m_view.Tree().GetMusicIn(input);
  if (!in) return;
  std::lock_guard<std::recursive_mutex> device(DeviceLock());
  {
    // The worker's change poll reads the tree under the model's lock.
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    // Bands below 15 take the shelf frequencies; the rest take g_IsoFreqs.
    for (int band = 0; band < image::kBandCount; ++band)
      if (CFilter* filter = in->GetFilter(band))
        filter->ResetBand(band < kShelfBands ? g_ShelfEqFreqs[band] : g_IsoFreqs[band]);
  }
  // The model lock is already released here. When disconnected, the bands stay reset in the tree
  // but nothing is sent.
  if (!m_view.Link().IsConnected()) return;
  MutedTransfer muted(m_view.Link(), true);
  in->PutAll();
  m_view.Link().Channel().Enqueue(BuildBlockPacket(0, device::kTypeMusic, input, true, false));
}
