/*
 * Holds one fixed table of bilingual rows and looks texts up by id. A compile-time check keeps the
 * ids strictly ascending, which the binary search in Find relies on. Text picks the Chinese or
 * English column of the found row, following g_Chinese when no language is passed.
 */
#include "res/StringTable.h"

#include <algorithm>

#include "model/ProcessState.h"

namespace {

// Kept sorted by id so that lookups can bisect.
constexpr StringEntry kStrings[] = {
    {strid::kPrompt, "提示", "Prompting"},
    {strid::kWarning, "警告", "Warning"},
    {strid::kNotConnected, "未连接设备", "Not connected devices"},
    {strid::kConnected, "已连接设备", "Connected device"},
    {strid::kFontCannotCreate, "字体不能创建!", "Font could not be created!"},
    {strid::kMixer, "混音", "Mixer"},
    {strid::kLink, "联调", "Link"},
    {strid::kEncrypt, "加密", "Encrypt"},
    {strid::kMemory, "存储", "Memory"},
    {strid::kOptions, "选项", "Options"},
    {strid::kConnect, "连接", "Connect"},
    {strid::kDisconnect, "断开", "Disconnect"},
    {strid::kDelay, "延时", "Delay"},
    {strid::kResetOutput, "重置输出", "Reset output"},
    {strid::kPreset, "预设:", "Preset:"},
};

// Strictly ascending also rejects duplicates: two rows with id 200 make the assert fail at compile
// time.
constexpr bool SortedUnique() {
  for (size_t i = 1; i < std::size(kStrings); ++i)
    if (kStrings[i - 1].id >= kStrings[i].id) return false;
  return true;
}
static_assert(SortedUnique(), "string ids must be unique and ascending");

}  // namespace

const StringEntry* CStringTable::Find(int id) {
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const StringEntry& e, int v) { return e.id < v; });
  // lower_bound returns the first row not below id, so an absent id lands on a larger id or on the
  // end, and both are refused.
  if (it == std::end(kStrings) || it->id != id) return nullptr;
  return &*it;
}

std::string_view CStringTable::Text(int id, bool chinese) {
  const StringEntry* e = Find(id);
  if (!e) return {};
  return chinese ? e->chinese : e->english;
}

std::string_view CStringTable::Text(int id) { return Text(id, g_Chinese != 0); }

std::span<const StringEntry> CStringTable::All() { return kStrings; }
