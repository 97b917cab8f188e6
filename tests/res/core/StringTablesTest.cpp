// The string tables as a whole: ranges apart, every row inside its table's
// range with both texts, no id in two tables, and values filled in.
#include <gtest/gtest.h>

#include <set>

#include "logic/JsonPresetFile.h"
#include "link/LinkTextIds.h"
#include "res/core/StringTable.h"

namespace {

// Each table's range is checked against every earlier table, so every pair of ranges is compared
// once.
TEST(StringTables, RangesDoNotOverlapAndRowsStayInside) {
  std::set<int> seen;
  const auto tables = CStringTable::Tables();
  for (size_t i = 0; i < tables.size(); ++i) {
    const CStringTable::Table& t = tables[i];
    EXPECT_LE(t.range.first, t.range.last) << t.name;
    for (size_t j = 0; j < i; ++j)
      EXPECT_TRUE(t.range.last < tables[j].range.first || t.range.first > tables[j].range.last)
          << t.name << " overlaps " << tables[j].name;
    EXPECT_TRUE(strrows::Valid(t.rows, t.range)) << t.name;
    for (const StringEntry& e : t.rows) {
      // A failed insert means the id already came from an earlier table.
      EXPECT_TRUE(seen.insert(e.id).second) << "id " << e.id << " is in two tables";
      // Every row must carry non-empty texts in both languages.
      EXPECT_GT(std::string_view(e.chinese).size(), 0u) << e.id;
      EXPECT_GT(std::string_view(e.english).size(), 0u) << e.id;
    }
  }
  // CStringTable::All has exactly as many rows as the tables have distinct ids, and each of those
  // ids resolves through Find.
  EXPECT_EQ(CStringTable::All().size(), seen.size());
  for (int id : seen) EXPECT_NE(CStringTable::Find(id), nullptr) << id;
}

TEST(StringTables, TheLowerLayersIdsHaveRows) {
  using namespace textid;
  // These ids come from the textid namespace of the lower layers, and each must have a row in some
  // table.
  const int ids[] = {kFilterPeaking,     kFilterLowShelf,   kFilterHighShelf,    kFamilyLinkwitzRiley,
                     kFamilyButterworth, kFamilyBessel,     kFilterOff,          kPolarityNormal,
                     kPolarityInverted,  kMicLevelOff,      kMicLevel,           kUsbConnectFailure,
                     kNetConnectFailure, kNoConnection,     kFirmwareFailed,     kFirmwareAborted,
                     kNeedFirmware,      kDeviceVersionLower, kSoftwareVersionLower,
                     kCharLenError,      kReadMusicFileError};
  for (int id : ids)
    EXPECT_NE(CStringTable::Find(id), nullptr) << id;
}

TEST(StringTables, TheApplicationCoreNamesItsReadError) {
  // The preset file's read error text resolves in both languages; the English text is compared
  // exactly, double space included.
  EXPECT_EQ(CStringTable::Text(JsonPresetFile::ReadErrorText(), true), "读音乐文件错误!");
  EXPECT_EQ(CStringTable::Text(JsonPresetFile::ReadErrorText(), false), "Read MusicFile  Error");
}

TEST(StringTables, ValuesAreFilledIn) {
  struct Case {
    const char* pattern;
    std::vector<std::string> values;
    const char* text;
  };
  // %n takes the nth value, counting from 1, and %% gives one literal %. An index beyond the
  // values gives nothing, while a lone trailing % or % before a non-digit stays as written.
  const Case cases[] = {
      {" %1级", {"3"}, " 3级"},
      {"VODU-DA%1.01 to VODU-DA%1.99", {"3"}, "VODU-DA3.01 to VODU-DA3.99"},
      {"%2-%1", {"a", "b"}, "b-a"},
      {"100%% %1", {"x"}, "100% x"},
      {"%3 missing", {"a"}, " missing"},
      {"trailing %", {}, "trailing %"},
      {"%x stays", {"a"}, "%x stays"},
  };
  for (const Case& c : cases) EXPECT_EQ(CStringTable::Fill(c.pattern, c.values), c.text) << c.pattern;
}

TEST(StringTables, TextRefShowsInEitherLanguage) {
  // The same reference fills its value into either language's pattern.
  EXPECT_EQ(CStringTable::Text(TextRef{textid::kMicLevel, {"2"}}, true), " 2级");
  EXPECT_EQ(CStringTable::Text(TextRef{textid::kMicLevel, {"2"}}, false), " 2Level");
  // A plain text is the same in both languages, and an empty reference or an unknown id gives an
  // empty string.
  EXPECT_EQ(CStringTable::Text(TextRef::Plain("80Hz "), true), "80Hz ");
  EXPECT_EQ(CStringTable::Text(TextRef{}, true), "");
  EXPECT_EQ(CStringTable::Text(TextRef{999999, {}}, false), "");
}

}  // namespace
