/*
 * Tests the JSON preset file. Build writes the working preset, the system blocks and a text record
 * as cJSON text, and ReadText and Read parse them back into those globals. Snapshot flattens every
 * global the reader may touch, so a test compares whole states. FillImage fills them with a
 * seed-dependent pattern, so a restored byte can be told from an untouched one. Edited reworks the
 * writer's own output through cJSON to build partial or broken files.
 */
#include "logic/JsonPresetFile.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/DeviceImage.h"
#include "model/ProcessState.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Lays the state out in this order: the working preset, blocks 2, 5, 6 and 7 at 8 bytes each,
// block 64, the selected preset and the lock flag.
Bytes Snapshot() {
  Bytes s(g_WorkingPreset, g_WorkingPreset + sizeof g_WorkingPreset);
  for (const uint8_t* b : {g_SystemBlock2, g_SystemBlock5, g_SystemBlock6, g_SystemBlock7})
    s.insert(s.end(), b, b + 8);
  s.insert(s.end(), g_SystemBlock64, g_SystemBlock64 + sizeof g_SystemBlock64);
  s.push_back(g_SelectedPreset);
  s.push_back(static_cast<uint8_t>(g_OutputLocked.load()));
  return s;
}

void FillImage(int seed) {
  for (int i = 0; i < image::kPresetSize; ++i)
    g_WorkingPreset[i] = static_cast<uint8_t>(i * 3 + seed);
  // Byte 289 of each 296-byte output block is the byte that '!' locks, as LockFlagsSetTheLock
  // shows. A space keeps every output unlocked.
  for (int o = 0; o < 12; ++o) g_WorkingPreset[image::kOutputOffset + 296 * o + 289] = ' ';
  for (int i = 0; i < 8; ++i) {
    g_SystemBlock2[i] = static_cast<uint8_t>(seed + i);
    g_SystemBlock5[i] = static_cast<uint8_t>(seed + 10 + i);
    g_SystemBlock6[i] = static_cast<uint8_t>(i);
    g_SystemBlock7[i] = static_cast<uint8_t>(8 + i);
  }
  for (int i = 0; i < 98; ++i) g_SystemBlock64[i] = static_cast<uint8_t>(seed * 5 + i);
  g_SelectedPreset = 3;
}

class JsonPresetFileTest : public ::testing::Test {
 protected:
  // Every test starts from the seed-1 pattern.
  void SetUp() override { FillImage(1); }
};

// The text our writer makes, changed by `edit` on its parsed tree.
std::string Edited(const std::function<void(cJSON*)>& edit) {
  JsonPresetFile f;
  cJSON* root = cJSON_Parse(f.Build().c_str());
  edit(root);
  // cJSON_Print re-serialises the edited tree, so the text is not byte-for-byte the writer's, only
  // the same data.
  char* p = cJSON_Print(root);
  std::string s(p);
  // The printed string goes back through cJSON_free, and the tree is freed separately with
  // cJSON_Delete.
  cJSON_free(p);
  cJSON_Delete(root);
  return s;
}

cJSON* At(cJSON* root, std::initializer_list<const char*> path) {
  for (const char* k : path) root = cJSON_GetObjectItem(root, k);
  return root;
}

TEST_F(JsonPresetFileTest, RoundTripRestoresBlocksAndRecord) {
  JsonPresetFile writer;
  writer.Record().userName = "张三";
  writer.Record().client[4] = "Client Ltd";
  writer.Record().groupNum = 7;
  const std::string text = writer.Build();
  const Bytes written = Snapshot();

  // The image is overwritten with seed 77 and locked, so only what the reader restores can match
  // the seed-1 snapshot.
  FillImage(77);
  g_OutputLocked = 1;
  JsonPresetFile reader;
  ASSERT_EQ(reader.ReadText(text), JsonPresetFile::ReadResult::Ok);
  EXPECT_EQ(reader.Record().userName, "张三");
  EXPECT_EQ(reader.Record().client[4], "Client Ltd");
  EXPECT_EQ(reader.Record().groupNum, 7);
  EXPECT_EQ(reader.Record().fileType, "single");
  EXPECT_EQ(reader.Record().effBriefing, "木吉他");
  EXPECT_FALSE(reader.Record().encryption);
  // Every flag byte in the written file was a space, so reading clears the lock.
  EXPECT_EQ(g_OutputLocked, 0);

  // Output blocks whole, music blocks 0..111, the system groups.
  for (int o = 0; o < 12; ++o) {
    const int off = image::kOutputOffset + 296 * o;
    EXPECT_EQ(0, std::memcmp(g_WorkingPreset + off, written.data() + off, 296)) << o;
  }
  for (int m = 0; m < 4; ++m) {
    const int off = image::kInputOffset + 288 * m;
    EXPECT_EQ(0, std::memcmp(g_WorkingPreset + off, written.data() + off, 112)) << m;
    for (int j = 112; j < 288; ++j)
      ASSERT_EQ(g_WorkingPreset[off + j], static_cast<uint8_t>((off + j) * 3 + 77)) << m << " " << j;
  }
  EXPECT_EQ(g_SelectedPreset, 3);
  EXPECT_EQ(g_SystemBlock2[0], 1);
  // From seed 1, byte 7 of block 5 is 1+10+7=18 and byte 7 of block 7 is 8+7=15.
  EXPECT_EQ(g_SystemBlock5[7], 18);
  EXPECT_EQ(g_SystemBlock7[7], 15);
  // Byte 49 carries seed 1's 5+49=54.
  EXPECT_EQ(g_SystemBlock64[49], 5 + 49);
  EXPECT_EQ(g_SystemBlock64[50], (77 * 5 + 50) & 0xFF);  // beyond the field: unchanged
  // The reader's record and image write the same text again.
  EXPECT_EQ(reader.Build(), text);
}

TEST_F(JsonPresetFileTest, WriterLayout) {
  const std::string text = JsonPresetFile().Build();
  cJSON* root = cJSON_Parse(text.c_str());
  ASSERT_NE(root, nullptr);
  // The file holds four music arrays of 112 entries and twelve output arrays of 296 entries each,
  // the last one at index 11.
  EXPECT_EQ(cJSON_GetArraySize(At(root, {"data", "music", "music"})), 4);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetArrayItem(At(root, {"data", "music", "music"}), 0)), 112);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetArrayItem(At(root, {"data", "output", "output"}), 11)), 296);
  const std::pair<const char*, int> sizes[] = {
      {"cur_password_data", 8}, {"eff_group_name", 16}, {"out_led", 16}, {"pc_source_set", 8},
      {"sound_delay_field", 50}, {"system_data", 8}, {"system_group_name", 16},
      {"system_spk_type", 16}};
  for (const auto& [key, n] : sizes)
    EXPECT_EQ(cJSON_GetArraySize(At(root, {"data", "system", key})), n) << key;
  // The first entry is 3, the g_SelectedPreset that FillImage sets.
  EXPECT_EQ(cJSON_GetArrayItem(At(root, {"data", "system", "cur_password_data"}), 0)->valueint, 3);
  EXPECT_TRUE(cJSON_IsFalse(At(root, {"data_info", "data_encryption_bool"})));
  EXPECT_EQ(At(root, {"data_info", "data_head_data"})->valueint, 94);
  EXPECT_STREQ(At(root, {"fileType"})->valuestring, "single");
  EXPECT_TRUE(cJSON_IsString(At(root, {"message"})));
  EXPECT_EQ(cJSON_GetArraySize(At(root, {"data_info"})), 19);
  EXPECT_EQ(cJSON_GetArraySize(At(root, {"vrk"})), 9);
  cJSON_Delete(root);
}

TEST_F(JsonPresetFileTest, LockFlagsSetTheLock) {
  // One '!' in output 5's flag byte is enough for the read to set the lock.
  g_WorkingPreset[image::kOutputOffset + 296 * 5 + 289] = '!';
  const std::string text = JsonPresetFile().Build();
  FillImage(2);
  ASSERT_EQ(JsonPresetFile().ReadText(text), JsonPresetFile::ReadResult::Ok);
  EXPECT_EQ(g_OutputLocked, 1);
}

TEST_F(JsonPresetFileTest, MessageIsOptionalAndShortArraysFillTheirStart) {
  // The file loses "message" and music array 1 shrinks to three numbers. Music array 3 is dropped,
  // so the read writes only bytes 0 to 2 of block 1 and leaves block 3 whole.
  const std::string text = Edited([](cJSON* root) {
    cJSON_DeleteItemFromObject(root, "message");
    cJSON* music = At(root, {"data", "music", "music"});
    int three[3] = {9, 8, 7};
    cJSON_ReplaceItemInArray(music, 1, cJSON_CreateIntArray(three, 3));
    cJSON_DeleteItemFromArray(music, 3);  // fewer arrays leave the rest alone
  });
  FillImage(4);
  const Bytes before = Snapshot();
  ASSERT_EQ(JsonPresetFile().ReadText(text), JsonPresetFile::ReadResult::Ok);
  const int m1 = image::kInputOffset + 288;
  EXPECT_EQ(g_WorkingPreset[m1], 9);
  EXPECT_EQ(g_WorkingPreset[m1 + 2], 7);
  EXPECT_EQ(g_WorkingPreset[m1 + 3], before[m1 + 3]);
  const int m3 = image::kInputOffset + 288 * 3;
  EXPECT_EQ(0, std::memcmp(g_WorkingPreset + m3, before.data() + m3, 288));
}

TEST_F(JsonPresetFileTest, BadFilesAreRefusedAndChangeNothing) {
  using R = JsonPresetFile::ReadResult;
  // Replaces one element of the array found by the key path.
  auto setNumber = [](std::initializer_list<const char*> path, int index, cJSON* value) {
    std::vector<const char*> p(path);
    return [p, index, value](cJSON* root) {
      cJSON* arr = root;
      for (const char* k : p) arr = cJSON_GetObjectItem(arr, k);
      cJSON_ReplaceItemInArray(arr, index, value);
    };
  };
  // Removes the path's last key from its parent object.
  auto remove = [](std::initializer_list<const char*> path) {
    std::vector<const char*> p(path);
    return [p](cJSON* root) {
      cJSON* obj = root;
      for (size_t i = 0; i + 1 < p.size(); ++i) obj = cJSON_GetObjectItem(obj, p[i]);
      cJSON_DeleteItemFromObject(obj, p.back());
    };
  };
  auto replace = [](std::initializer_list<const char*> path, std::function<cJSON*()> make) {
    std::vector<const char*> p(path);
    return [p, make](cJSON* root) {
      cJSON* obj = root;
      for (size_t i = 0; i + 1 < p.size(); ++i) obj = cJSON_GetObjectItem(obj, p[i]);
      cJSON_ReplaceItemInObject(obj, p.back(), make());
    };
  };
  // Appends 300 zeros to the array, or to its element at index when index is 0 or more. That is
  // more than the 296 entries of the longest record.
  auto grow = [](std::initializer_list<const char*> path, int index) {
    std::vector<const char*> p(path);
    return [p, index](cJSON* root) {
      cJSON* arr = root;
      for (const char* k : p) arr = cJSON_GetObjectItem(arr, k);
      if (index >= 0) arr = cJSON_GetArrayItem(arr, index);
      // Longer than the record it feeds.
      for (int i = 0; i < 300; ++i) cJSON_AddItemToArray(arr, cJSON_CreateNumber(0));
    };
  };
  // Two zeros from this buffer make a nested array where a number is expected.
  int sixteen[16] = {};
  struct Case {
    const char* what;
    std::string text;
    R expected;
  };
  // Text cJSON cannot parse gives Unparsable, including truncated text and text with a trailing
  // "}". Parsed JSON with a wrong shape, type, range or length gives Invalid.
  const std::vector<Case> cases = {
      {"empty", "", R::Unparsable},
      {"not json", "zwas", R::Unparsable},
      {"truncated", JsonPresetFile().Build().substr(0, 500), R::Unparsable},
      {"trailing junk", JsonPresetFile().Build() + "}", R::Unparsable},
      {"array at top", "[1,2,3]", R::Invalid},
      {"empty object", "{}", R::Invalid},
      {"no vrk", Edited(remove({"vrk"})), R::Invalid},
      {"no client key", Edited(remove({"client", "company_qq"})), R::Invalid},
      {"no data_info key", Edited(remove({"data_info", "data_user_tel"})), R::Invalid},
      {"no fileType", Edited(remove({"fileType"})), R::Invalid},
      {"no music", Edited(remove({"data", "music"})), R::Invalid},
      {"no output", Edited(remove({"data", "output", "output"})), R::Invalid},
      {"no system array", Edited(remove({"data", "system", "sound_delay_field"})), R::Invalid},
      {"string is number", Edited(replace({"vrk", "company_name"}, [] { return cJSON_CreateNumber(1); })), R::Invalid},
      {"bool is number", Edited(replace({"data_info", "data_encryption_bool"}, [] { return cJSON_CreateNumber(0); })), R::Invalid},
      {"int is string", Edited(replace({"data_info", "data_head_data"}, [] { return cJSON_CreateString("94"); })), R::Invalid},
      {"int is fraction", Edited(replace({"data_info", "data_group_num"}, [] { return cJSON_CreateNumber(1.5); })), R::Invalid},
      {"music not array", Edited(replace({"data", "music", "music"}, [] { return cJSON_CreateObject(); })), R::Invalid},
      {"system is array", Edited(replace({"data", "system"}, [] { return cJSON_CreateArray(); })), R::Invalid},
      {"number is string", Edited(setNumber({"data", "system", "system_data"}, 2, cJSON_CreateString("1"))), R::Invalid},
      {"number 256", Edited(setNumber({"data", "system", "pc_source_set"}, 0, cJSON_CreateNumber(256))), R::Invalid},
      {"number -1", Edited(setNumber({"data", "system", "system_spk_type"}, 15, cJSON_CreateNumber(-1))), R::Invalid},
      {"number 1.5", Edited(setNumber({"data", "system", "sound_delay_field"}, 3, cJSON_CreateNumber(1.5))), R::Invalid},
      {"preset 7", Edited(setNumber({"data", "system", "cur_password_data"}, 0, cJSON_CreateNumber(7))), R::Invalid},
      {"long music array", Edited(grow({"data", "music", "music"}, 0)), R::Invalid},
      {"long output array", Edited(grow({"data", "output", "output"}, 11)), R::Invalid},
      {"five music arrays", Edited([](cJSON* root) {
         cJSON_AddItemToArray(At(root, {"data", "music", "music"}), cJSON_CreateArray());
       }), R::Invalid},
      {"long cur_password_data", Edited(grow({"data", "system", "cur_password_data"}, -1)), R::Invalid},
      {"long system_data", Edited(grow({"data", "system", "system_data"}, -1)), R::Invalid},
      {"long sound_delay_field", Edited(grow({"data", "system", "sound_delay_field"}, -1)), R::Invalid},
      {"long system_spk_type", Edited(grow({"data", "system", "system_spk_type"}, -1)), R::Invalid},
      {"long out_led", Edited(grow({"data", "system", "out_led"}, -1)), R::Invalid},
      {"nested number array", Edited(setNumber({"data", "system", "pc_source_set"}, 1,
                                               cJSON_CreateIntArray(sixteen, 2))), R::Invalid},
  };
  // The state starts locked with a record name, so any partial write by a refused read would show
  // in the snapshot.
  g_WorkingPreset[image::kOutputOffset + 289] = '!';
  g_OutputLocked = 1;
  JsonPresetFile reader;
  reader.Record().userName = "kept";
  const Bytes before = Snapshot();
  for (const Case& c : cases) {
    EXPECT_EQ(reader.ReadText(c.text), c.expected) << c.what;
    ASSERT_EQ(Snapshot(), before) << c.what;
    EXPECT_EQ(reader.Record().userName, "kept") << c.what;
  }
}

TEST_F(JsonPresetFileTest, WriteAndReadThroughAFile) {
  // mkdtemp makes a unique directory, which remove_all deletes at the end.
  char tmpl[] = "/tmp/jsonpresetXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string path = std::string(tmpl) + "/p.json";
  ASSERT_TRUE(JsonPresetFile().Write(path));
  FillImage(9);
  EXPECT_EQ(JsonPresetFile().Read(path), JsonPresetFile::ReadResult::Ok);
  // Block 2 byte 0 is back to seed 1's value 1 rather than seed 9's 9.
  EXPECT_EQ(g_SystemBlock2[0], 1);
  // A path that does not exist gives CannotOpen.
  EXPECT_EQ(JsonPresetFile().Read(std::string(tmpl) + "/missing"),
            JsonPresetFile::ReadResult::CannotOpen);
  std::filesystem::remove_all(tmpl);
}

}  // namespace
