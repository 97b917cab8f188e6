/*
 * Merges the subsystem tables listed in TARVEX_STRING_TABLES into one id-sorted vector built on
 * first use, and finds texts in it by binary search. It fills %1 .. %9 in a looked-up pattern from
 * a TextRef's values, in the caller's language or g_Chinese.
 */
#include "res/core/StringTable.h"

#include <algorithm>

#include "model/ProcessState.h"

namespace {

// Holds one Table per X line of the macro, in its order, each with its stringified name, range and
// rows.
const CStringTable::Table kTables[] = {
#define TARVEX_LIST_STRING_TABLE(name, first, last) {#name, strrange::name, stringtable::name()},
    TARVEX_STRING_TABLES(TARVEX_LIST_STRING_TABLE)
#undef TARVEX_LIST_STRING_TABLE
};

}  // namespace

const std::vector<StringEntry>& CStringTable::All() {
  // Ranges do not overlap and each table is sorted, so the tables in range
  // order are sorted too; sorting anyway keeps lookups right should two
  // ranges ever be listed out of order.
  static const std::vector<StringEntry> all = [] {
    std::vector<StringEntry> v;
    for (const Table& t : kTables) v.insert(v.end(), t.rows.begin(), t.rows.end());
    std::stable_sort(v.begin(), v.end(), [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
    return v;
  }();
  return all;
}

std::span<const CStringTable::Table> CStringTable::Tables() { return kTables; }

const StringEntry* CStringTable::Find(int id) {
  const std::vector<StringEntry>& all = All();
  // Relies on All() being sorted by id. If two tables shared an id, the stable sort keeps the
  // earlier table's row first, and that row is returned.
  auto it = std::lower_bound(all.begin(), all.end(), id, [](const StringEntry& e, int v) { return e.id < v; });
  if (it == all.end() || it->id != id) return nullptr;
  return &*it;
}

std::string_view CStringTable::Text(int id, bool chinese) {
  const StringEntry* e = Find(id);
  if (!e) return {};
  return chinese ? e->chinese : e->english;
}

std::string_view CStringTable::Text(int id) { return Text(id, g_Chinese != 0); }

std::string CStringTable::Fill(std::string_view pattern, const std::vector<std::string>& values) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size()) {
      const char n = pattern[i + 1];
      if (n == '%') {
        out += '%';
        ++i;
        continue;
      }
      // For example, "%2 of %1" with values {"3", "5"} gives "5 of 3", and a "%3" with two values
      // adds nothing. A trailing '%', or one before any other character, is copied as is.
      if (n >= '1' && n <= '9') {
        const size_t k = static_cast<size_t>(n - '1');
        if (k < values.size()) out += values[k];
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::string CStringTable::Text(const TextRef& text, bool chinese) {
  // Id 0 marks a literal text: the first value is shown as is, with no filling.
  if (text.id == 0) return text.values.empty() ? std::string() : text.values[0];
  return Fill(Text(text.id, chinese), text.values);
}

std::string CStringTable::Text(const TextRef& text) { return Text(text, g_Chinese != 0); }
