// Bilingual string tables: every text the program shows is one row of
// (id, Chinese, English), UTF-8. Lookups follow the language flag g_Chinese.
#pragma once

#include <span>
#include <string_view>

struct StringEntry {
  int id;
  const char* chinese;
  const char* english;
};

// Ids of the texts. Pages add their own rows (and ids) next to these.
namespace strid {
enum : int {
  kPrompt = 100,          // message caption "prompt"
  kWarning = 101,         // message caption "warning"
  kNotConnected = 102,    // link status
  kConnected = 103,
  kFontCannotCreate = 104,
  // Main-form button faces.
  kMixer = 200,
  kLink = 201,
  kEncrypt = 202,
  kMemory = 203,
  kOptions = 204,
  kConnect = 205,
  kDisconnect = 206,
  kDelay = 207,
  kResetOutput = 208,
  kPreset = 209,
};
}  // namespace strid

class CStringTable {
 public:
  // The row of an id, or null when no table holds it.
  static const StringEntry* Find(int id);
  // The text of an id in the given language; empty for an unknown id.
  static std::string_view Text(int id, bool chinese);
  // The text of an id in the current language (g_Chinese).
  static std::string_view Text(int id);
  static std::span<const StringEntry> All();
};
