// What the program saves from any image the device can send, it loads back
// unchanged, for every kind of file: the device's replies, with values at
// the edges of every range and past them, go through the reply parser into
// the image and the tree, each kind of file is saved, loaded and saved
// again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "logic/JsonPresetFile.h"
#include "logic/PcFileHooks.h"
#include "logic/PcFileSerializer.h"
#include "link/KTVCommand.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/FrameBuilder.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/TreeState.h"
#include "model/ValueRules.h"
#include "platform/Trace.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The document's part in a file save and load, done with a tree.
struct TreeHooks : PcFileHooks {
  CKTV_Data tree;
  void PushAll() override { tree.PushAll(); }
  void StoreCrossovers() override { tree.StoreCrossovers(); }
  void LoadTreeFromImage() override { tree.LoadFromImage(g_WorkingPreset, 0); }
};

class FileRoundTripTest : public ::testing::Test {
 protected:
  // One data reply of the device, answering the read request at the head.
  void Reply(std::unique_ptr<CSendData> request, const frame::Header& h, const Bytes& payload) {
    ASSERT_TRUE(request);
    channel_.Enqueue(std::move(request));
    Bytes f = frame::Make(h, payload.data(), payload.size());
    ASSERT_FALSE(f.empty());
    channel_.OnNetData(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(channel_.GetQueueCount(), 0) << "type " << int(h.type) << " channel " << int(h.channel);
  }
  void SystemReply(int command, const Bytes& payload) {
    frame::Header h;
    h.kind = frame::kData;
    h.type = frame::kTypeSystem;
    h.channel = static_cast<uint8_t>(command);
    Reply(BuildReadCommand(command, 0), h, payload);
  }
  void BlockReply(int preset, int type, int channel, const Bytes& payload) {
    frame::Header h;
    h.kind = frame::kData;
    h.preset = static_cast<uint8_t>(preset);
    h.type = static_cast<uint8_t>(type);
    h.channel = static_cast<uint8_t>(channel);
    h.group = image::kStoredPresetMarker;
    Reply(BuildReadRequest(preset, type, channel, false), h, payload);
  }

  CKTVCommand channel_;
};

// An output block whose crossover and speaker type sit at or past the edge
// of their ranges.
Bytes EdgeOutputBlock(int i) {
  Bytes b(image::kOutputSize);
  for (size_t k = 0; k < b.size(); ++k) b[k] = static_cast<uint8_t>(k * 5 + i * 11);
  const uint8_t families[] = {0, 2, 3, 255};
  const uint8_t slopes[] = {0, 7, 8, 9, 255};
  const uint8_t types[] = {0, 30, 31, 255};
  const uint16_t freqs[] = {0, 20, 40000, 65535};
  uint8_t* x = b.data() + image::kOutCrossover;
  image::PutU16(x, freqs[i % 4]);
  x[2] = families[i % 4];
  x[3] = slopes[i % 5];
  image::PutU16(x + 4, freqs[(i + 1) % 4]);
  x[6] = families[(i + 3) % 4];
  x[7] = slopes[(i + 2) % 5];
  b[image::kOutSpeakerType] = types[i % 4];
  b[image::kOutLockFlag] = ' ';
  if (i == 0) b[image::kOutLockMarker] = ' ';
  return b;
}

TEST_F(FileRoundTripTest, WhatIsSavedFromTheDevicesImageLoadsBackUnchanged) {
  // Speaker types at and past the edge; bytes 4..7 of block 7 are no types.
  SystemReply(6, {0, 30, 31, 255, 1, 29, 32, 128});
  SystemReply(7, {254, 30, 0, 31, 0x54, 0xFF, 0x56, 0x57});
  SystemReply(2, {0, 255, 0, 255, 0, 255, 0, 255});
  SystemReply(5, {255, 255, 0, 0, 255, 0, 255, 0});
  SystemReply(8, {0, 0, 255, 255, 1, 0, 255, 9});
  Bytes modes(98);
  for (size_t k = 0; k < modes.size(); ++k) modes[k] = static_cast<uint8_t>(255 - k);
  modes[96] = 3;  // the last mode with a record
  SystemReply(64, modes);
  SystemReply(52, {6});  // the last stored preset
  for (int i = 0; i < image::kOutputCount; ++i) {
    BlockReply(0, frame::kTypeOutput, i, EdgeOutputBlock(i));
    BlockReply(6, frame::kTypeOutput, i, EdgeOutputBlock(i + 1));
  }
  for (int i = 0; i < image::kInputCount; ++i) BlockReply(0, frame::kTypeMusic, i, Bytes(image::kInputSize, 0xFF));

  // The image keeps what the device sent, to send it back unchanged.
  EXPECT_EQ(g_SystemBlock6[3], 255);
  EXPECT_EQ(g_SystemBlock7[0], 254);

  TreeHooks hooks;
  hooks.LoadTreeFromImage();
  PcFileSerializer files(&hooks);
  for (PcFileKind kind : {PcFileKind::Preset, PcFileKind::AllPresets, PcFileKind::OutputMap, PcFileKind::Mode}) {
    SCOPED_TRACE(PcFileSerializer::Signature(kind));
    const Bytes saved = files.Store(kind);
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(files.Load(kind, saved.data(), saved.size())) << "the program's own file is refused";
    EXPECT_EQ(files.Store(kind), saved);
  }
  // The map holds usable types only; an unusable one became "no type".
  const Bytes map = files.Store(PcFileKind::OutputMap);
  EXPECT_EQ(Bytes(map.begin() + 12, map.begin() + 24), Bytes({0, 30, 0, 0, 1, 29, 0, 0, 0, 30, 0, 0}));

  JsonPresetFile json;
  const std::string text = json.Build();
  ASSERT_EQ(json.ReadText(text), JsonPresetFile::ReadResult::Ok);
  EXPECT_EQ(json.Build(), text);
}

TEST_F(FileRoundTripTest, TheOutputMapTakesOnlyUsableCrossoversFromTheTree) {
  for (int i = 0; i < image::kOutputCount; ++i) BlockReply(0, frame::kTypeOutput, i, EdgeOutputBlock(i));
  TreeHooks hooks;
  hooks.LoadTreeFromImage();
  std::vector<std::string> lines;
  Trace::SetSink([&](const std::string& line) { lines.push_back(line); });
  Trace::SetAreas("model");
  // The tree keeps what the device sent, to send it back unchanged.
  EXPECT_EQ(hooks.tree.GetOutData(1)->GetHPF()->GetFamily(), 2);
  EXPECT_EQ(hooks.tree.GetOutData(2)->GetHPF()->GetFamily(), 3);
  EXPECT_EQ(hooks.tree.GetOutData(3)->GetHPF()->GetSlope(), 9);
  const Bytes saved = PcFileSerializer(&hooks).Store(PcFileKind::OutputMap);
  ASSERT_EQ(saved.size(), PcFileSerializer::kOutputMapFileSize);
  // Entries hold slope before family; a replaced one is the program's own
  // crossover shape, never "off".
  const uint8_t* map = saved.data() + 24;
  EXPECT_EQ(map[8 * 1 + 3], 2);                            // family 2 kept
  EXPECT_EQ(map[8 * 2 + 3], value_rules::kFallbackFamily);  // family 3 replaced
  EXPECT_EQ(map[8 * 3 + 2], value_rules::kFallbackSlope);   // slope 9 replaced
  EXPECT_EQ(map[8 * 2 + 2], 8);                             // slope 8 (off) kept
  EXPECT_EQ(hooks.tree.GetOutData(3)->GetHPF()->GetSlope(), 9);
  // The replacement goes into the file only: the table the tree filled keeps
  // the device's family.
  EXPECT_EQ(g_CrossoverTable[2][2], 3);
  Trace::SetSink({});
  Trace::ResetAreas();
  const std::string expected = "model: output map save: crossover family 3 is not usable, 2 taken instead";
  EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
}

}  // namespace
