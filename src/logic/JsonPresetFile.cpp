/*
 * Saves the working image, together with a record of descriptive fields, as a cJSON document and
 * loads such documents back. Build copies the record's strings and numbers, then, under the model
 * mutex, the music, output and system blocks, into nested objects; Write hands the printed text to
 * AtomicFile. Reading parses the text and rejects trailing content. Stage then checks every
 * required member into a Staged copy without touching the image, and only when all checks pass
 * does Apply copy it in under the model mutex, so a refused file leaves the image and record as
 * they were.
 */
#include "logic/JsonPresetFile.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/ProcessState.h"
#include "model/TextFields.h"
#include "platform/AtomicFile.h"

namespace {

// The same nine keys name the members of both the "vrk" and the "client" objects, paired by index
// with record.company and record.client.
constexpr const char* kCompanyKeys[9] = {
    "company_brand", "company_briefing_en", "company_briefing_zh",
    "company_contacts", "company_name", "company_qq",
    "company_tel", "company_web", "company_weixin"};

constexpr int kMusicCount = image::kInputCount;
constexpr int kOutputCount = image::kOutputCount;
constexpr int kPresetNumbers = 8;   // cur_password_data
constexpr int kSoundDelayNumbers = 50;
constexpr int kSpeakerTypeNumbers = 16;
constexpr int kGroupNameNumbers = 16;
constexpr int kMaxPresetNumber = image::kStoredPresetCount;

using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

uint8_t* MusicBlock(int i) { return BlockBase(0, frame::kTypeMusic, i); }
uint8_t* OutputBlock(int i) { return BlockBase(0, frame::kTypeOutput, i); }

// cJSON_CreateIntArray takes ints, so the bytes are widened into a temporary vector first.
cJSON* IntArray(const uint8_t* bytes, int n) {
  std::vector<int> v(bytes, bytes + n);
  return cJSON_CreateIntArray(v.data(), n);
}

// ---- Reading helpers: each refuses instead of guessing -------------------

const cJSON* Member(const cJSON* obj, const char* key) {
  // A null or non-object parent gives null, so lookups chain through missing levels and the typed
  // checks below then fail; cJSON_GetObjectItem matches keys without regard to case.
  return cJSON_IsObject(obj) ? cJSON_GetObjectItem(obj, key) : nullptr;
}

bool TakeString(const cJSON* obj, const char* key, std::string& out) {
  const cJSON* item = Member(obj, key);
  // A missing key or a wrong type fails and leaves out unchanged.
  if (!cJSON_IsString(item) || item->valuestring == nullptr) return false;
  out = item->valuestring;
  return true;
}

bool TakeInt(const cJSON* obj, const char* key, int& out) {
  const cJSON* item = Member(obj, key);
  if (!cJSON_IsNumber(item)) return false;
  const double d = item->valuedouble;
  // Only whole, finite numbers in int range pass: 3.0 gives 3, while 3.5, 1e12 and infinity are
  // refused.
  if (!std::isfinite(d) || d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) return false;
  out = static_cast<int>(d);
  return true;
}

bool TakeBool(const cJSON* obj, const char* key, bool& out) {
  const cJSON* item = Member(obj, key);
  if (!cJSON_IsBool(item)) return false;
  out = cJSON_IsTrue(item);
  return true;
}

// An array of at most `max` whole numbers 0..255.
bool TakeBytes(const cJSON* arr, size_t max, std::vector<uint8_t>& out) {
  if (!cJSON_IsArray(arr)) return false;
  out.clear();
  for (const cJSON* item = arr->child; item; item = item->next) {
    // The size check runs before each element, so an array of exactly max numbers passes and
    // element max+1 fails; an empty array gives an empty vector.
    if (out.size() == max || !cJSON_IsNumber(item)) return false;
    const double d = item->valuedouble;
    // The negated range also rejects NaN; -1, 256 and 2.5 are refused.
    if (!(d >= 0 && d <= 255) || d != std::floor(d)) return false;
    out.push_back(static_cast<uint8_t>(d));
  }
  return true;
}

// An array of at most `count` such arrays, each of at most `max` numbers.
bool TakeBlocks(const cJSON* arr, size_t count, size_t max, std::vector<std::vector<uint8_t>>& out) {
  if (!cJSON_IsArray(arr)) return false;
  out.clear();
  for (const cJSON* item = arr->child; item; item = item->next) {
    // More than count inner arrays fails; fewer, or none, pass, and Apply then fills only those
    // given.
    if (out.size() == count) return false;
    out.emplace_back();
    // Every inner array must pass TakeBytes itself, so one non-array entry fails the whole list.
    if (!TakeBytes(item, max, out.back())) return false;
  }
  return true;
}

// Everything a file carries, checked, before it touches the image.
struct Staged {
  JsonPresetRecord record;
  std::vector<std::vector<uint8_t>> music, output;
  std::vector<uint8_t> presetNumbers, sourceSet, soundDelay, systemData, speakerTypes;
};

bool Stage(const cJSON* root, Staged& s) {
  // The nested "music" and "output" lookups go through Member, so a missing level becomes null and
  // is refused later by TakeBlocks.
  if (!cJSON_IsObject(root)) return false;
  const cJSON* vrk = Member(root, "vrk");
  const cJSON* client = Member(root, "client");
  const cJSON* info = Member(root, "data_info");
  const cJSON* data = Member(root, "data");
  const cJSON* music = Member(Member(data, "music"), "music");
  const cJSON* output = Member(Member(data, "output"), "output");
  const cJSON* system = Member(data, "system");
  if (!cJSON_IsObject(vrk) || !cJSON_IsObject(client) || !cJSON_IsObject(info) ||
      !cJSON_IsObject(system))
    return false;

  JsonPresetRecord& r = s.record;
  // Both objects must carry all nine keys as strings; a single miss refuses the file.
  for (int i = 0; i < 9; ++i) {
    if (!TakeString(vrk, kCompanyKeys[i], r.company[i]) ||
        !TakeString(client, kCompanyKeys[i], r.client[i]))
      return false;
  }
  // The chain stops at the first missing or wrongly typed member; fileType is read from the root,
  // not from data_info.
  const bool infoOk =
      TakeString(info, "data_android_version", r.androidVersion) &&
      TakeString(info, "data_car_brand", r.carBrand) &&
      TakeString(info, "data_car_type", r.carType) &&
      TakeString(info, "data_eff_briefing", r.effBriefing) &&
      TakeBool(info, "data_encryption_bool", r.encryption) &&
      TakeInt(info, "data_encryption_byte", r.encryptionByte) &&
      TakeString(info, "data_group_name", r.groupName) &&
      TakeInt(info, "data_group_num", r.groupNum) &&
      TakeInt(info, "data_head_data", r.headData) &&
      TakeString(info, "data_ios_version", r.iosVersion) &&
      TakeString(info, "data_json_version", r.jsonVersion) &&
      TakeString(info, "data_machine_type", r.machineType) &&
      TakeString(info, "data_mcu_version", r.mcuVersion) &&
      TakeString(info, "data_pc_version", r.pcVersion) &&
      TakeString(info, "data_upload_time", r.uploadTime) &&
      TakeString(info, "data_user_info", r.userInfo) &&
      TakeString(info, "data_user_mailbox", r.userMailbox) &&
      TakeString(info, "data_user_name", r.userName) &&
      TakeString(info, "data_user_tel", r.userTel) &&
      TakeString(root, "fileType", r.fileType);
  if (!infoOk) return false;

  if (!TakeBlocks(music, kMusicCount, image::kInputSize, s.music) ||
      !TakeBlocks(output, kOutputCount, image::kOutputSize, s.output))
    return false;
  // System arrays may be shorter than their limits but never longer; pc_source_set and system_data
  // are bounded by the sizes of blocks 2 and 5.
  if (!TakeBytes(Member(system, "cur_password_data"), kPresetNumbers, s.presetNumbers) ||
      !TakeBytes(Member(system, "pc_source_set"), sizeof g_SystemBlock2, s.sourceSet) ||
      !TakeBytes(Member(system, "sound_delay_field"), kSoundDelayNumbers, s.soundDelay) ||
      !TakeBytes(Member(system, "system_data"), sizeof g_SystemBlock5, s.systemData) ||
      !TakeBytes(Member(system, "system_spk_type"), kSpeakerTypeNumbers, s.speakerTypes))
    return false;
  // An empty cur_password_data passes here, and Apply then leaves g_SelectedPreset as it was.
  if (!s.presetNumbers.empty() && s.presetNumbers[0] > kMaxPresetNumber) return false;
  // Looked up but not used; when present they still have to be sound.
  std::vector<uint8_t> unused;
  for (const char* key : {"eff_group_name", "out_led", "system_group_name"}) {
    const cJSON* item = Member(system, key);
    if (item && !TakeBytes(item, kGroupNameNumbers, unused)) return false;
  }
  return true;
}

void Apply(const Staged& s) {
  // Only the bytes the file gives are overwritten: a 10-number music array replaces bytes 0..9 of
  // music block 0 and keeps the rest.
  for (size_t i = 0; i < s.music.size(); ++i)
    std::memcpy(MusicBlock(static_cast<int>(i)), s.music[i].data(), s.music[i].size());
  for (size_t i = 0; i < s.output.size(); ++i)
    std::memcpy(OutputBlock(static_cast<int>(i)), s.output[i].data(), s.output[i].size());
  // Only the preset number has a home; the seven bytes after it are unused.
  if (!s.presetNumbers.empty()) g_SelectedPreset = s.presetNumbers[0];
  std::memcpy(g_SystemBlock2, s.sourceSet.data(), s.sourceSet.size());
  // At most 50 numbers land at the start of block 64, so its byte 96, the program mode, is never
  // overwritten by a file.
  std::memcpy(g_SystemBlock64, s.soundDelay.data(), s.soundDelay.size());
  std::memcpy(g_SystemBlock5, s.systemData.data(), s.systemData.size());
  // Entries 0..7 go to block 6 and entries 8..15 to block 7 at j - 8, matching the split in Build.
  for (size_t j = 0; j < s.speakerTypes.size(); ++j) {
    if (j < 8) g_SystemBlock6[j] = s.speakerTypes[j];
    else g_SystemBlock7[j - 8] = s.speakerTypes[j];
  }
}

// Whitespace and NUL bytes after the JSON value are accepted; any other character makes the text
// unparsable.
bool OnlyBlanks(const char* p, const char* end) {
  for (; p < end; ++p)
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '\0') return false;
  return true;
}

}  // namespace

std::string JsonPresetFile::Build() const {
  const JsonPresetRecord& r = record_;
  // The root owns every child added below, so the one cJSON_Delete at scope end frees the whole
  // tree, also on the early return.
  JsonPtr root(cJSON_CreateObject(), cJSON_Delete);
  cJSON* vrk = cJSON_AddObjectToObject(root.get(), "vrk");
  cJSON* client = cJSON_AddObjectToObject(root.get(), "client");
  for (int i = 0; i < 9; ++i) {
    cJSON_AddStringToObject(vrk, kCompanyKeys[i], r.company[i].c_str());
    cJSON_AddStringToObject(client, kCompanyKeys[i], r.client[i].c_str());
  }
  cJSON* info = cJSON_AddObjectToObject(root.get(), "data_info");
  cJSON_AddStringToObject(info, "data_android_version", r.androidVersion.c_str());
  cJSON_AddStringToObject(info, "data_car_brand", r.carBrand.c_str());
  cJSON_AddStringToObject(info, "data_car_type", r.carType.c_str());
  cJSON_AddStringToObject(info, "data_eff_briefing", r.effBriefing.c_str());
  // The file never claims to be encrypted.
  cJSON_AddFalseToObject(info, "data_encryption_bool");
  cJSON_AddNumberToObject(info, "data_encryption_byte", r.encryptionByte);
  cJSON_AddStringToObject(info, "data_group_name", r.groupName.c_str());
  cJSON_AddNumberToObject(info, "data_group_num", r.groupNum);
  cJSON_AddNumberToObject(info, "data_head_data", r.headData);
  cJSON_AddStringToObject(info, "data_ios_version", r.iosVersion.c_str());
  cJSON_AddStringToObject(info, "data_json_version", r.jsonVersion.c_str());
  cJSON_AddStringToObject(info, "data_machine_type", r.machineType.c_str());
  cJSON_AddStringToObject(info, "data_mcu_version", r.mcuVersion.c_str());
  cJSON_AddStringToObject(info, "data_pc_version", r.pcVersion.c_str());
  cJSON_AddStringToObject(info, "data_upload_time", r.uploadTime.c_str());
  cJSON_AddStringToObject(info, "data_user_info", r.userInfo.c_str());
  cJSON_AddStringToObject(info, "data_user_mailbox", r.userMailbox.c_str());
  cJSON_AddStringToObject(info, "data_user_name", r.userName.c_str());
  cJSON_AddStringToObject(info, "data_user_tel", r.userTel.c_str());

  cJSON* data = cJSON_AddObjectToObject(root.get(), "data");
  {
    // The mutex is held only while image bytes are copied; the record fields above are not model
    // data.
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    cJSON* music = cJSON_AddArrayToObject(cJSON_AddObjectToObject(data, "music"), "music");
    for (int i = 0; i < kMusicCount; ++i)
      cJSON_AddItemToArray(music, IntArray(MusicBlock(i), kMusicBytesWritten));
    cJSON* output = cJSON_AddArrayToObject(cJSON_AddObjectToObject(data, "output"), "output");
    for (int i = 0; i < kOutputCount; ++i)
      cJSON_AddItemToArray(output, IntArray(OutputBlock(i), image::kOutputSize));

    cJSON* system = cJSON_AddObjectToObject(data, "system");
    // Aggregate initialisation zeroes the rest, so preset 3 is written as [3,0,0,0,0,0,0,0].
    uint8_t preset[kPresetNumbers] = {g_SelectedPreset};
    cJSON_AddItemToObject(system, "cur_password_data", IntArray(preset, kPresetNumbers));
    // These three arrays come from the record as stored; Stage only checks the matching members,
    // so a read never changes them.
    cJSON_AddItemToObject(system, "eff_group_name",
                          cJSON_CreateIntArray(r.effGroupName.data(), kGroupNameNumbers));
    cJSON_AddItemToObject(system, "out_led", cJSON_CreateIntArray(r.outLed.data(), kGroupNameNumbers));
    cJSON_AddItemToObject(system, "pc_source_set", IntArray(g_SystemBlock2, 8));
    cJSON_AddItemToObject(system, "sound_delay_field", IntArray(g_SystemBlock64, kSoundDelayNumbers));
    cJSON_AddItemToObject(system, "system_data", IntArray(g_SystemBlock5, 8));
    cJSON_AddItemToObject(system, "system_group_name",
                          cJSON_CreateIntArray(r.systemGroupName.data(), kGroupNameNumbers));
    uint8_t types[kSpeakerTypeNumbers];
    // Block 6 comes first, then block 7, which is the reverse of Apply's split.
    std::memcpy(types, g_SystemBlock6, 8);
    std::memcpy(types + 8, g_SystemBlock7, 8);
    cJSON_AddItemToObject(system, "system_spk_type", IntArray(types, kSpeakerTypeNumbers));
  }
  cJSON_AddStringToObject(root.get(), "fileType", r.fileType.c_str());
  // message is always written empty and is never read back.
  cJSON_AddStringToObject(root.get(), "message", "");

  // cJSON_Print gives indented text, or null when allocation fails; null becomes an empty string,
  // which Write treats as failure.
  char* printed = cJSON_Print(root.get());
  if (!printed) return {};
  std::string text(printed);
  cJSON_free(printed);
  return text;
}

bool JsonPresetFile::Write(const std::string& path) const {
  const std::string text = Build();
  if (text.empty()) return false;
  return AtomicFile::Write(path, text);
}

JsonPresetFile::ReadResult JsonPresetFile::ReadText(const std::string& text) {
  const char* end = nullptr;
  // With require_null_terminated false the length bounds the parse, and end points just past the
  // parsed value.
  JsonPtr root(cJSON_ParseWithLengthOpts(text.data(), text.size(), &end, false), cJSON_Delete);
  // Example: "{...} x" is Unparsable, while "{...}\n" passes.
  if (!root || !end || !OnlyBlanks(end, text.data() + text.size())) return ReadResult::Unparsable;
  auto staged = std::make_unique<Staged>();
  // A refusal returns before the model mutex is taken, so the image and record_ stay unchanged.
  if (!Stage(root.get(), *staged)) return ReadResult::Invalid;

  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  Apply(*staged);
  record_ = std::move(staged->record);
  // Of the lock state, only g_OutputLocked is recomputed from the loaded outputs.
  g_OutputLocked = IsAnyOutputLocked() ? 1 : 0;
  return ReadResult::Ok;
}

JsonPresetFile::ReadResult JsonPresetFile::Read(const std::string& path) {
  const auto bytes = AtomicFile::Read(path, JsonPresetFile::kMaxFileSize);
  // A failed read gives CannotOpen; otherwise the bytes are handed to ReadText as text.
  if (!bytes) return ReadResult::CannotOpen;
  return ReadText(std::string(bytes->begin(), bytes->end()));
}
