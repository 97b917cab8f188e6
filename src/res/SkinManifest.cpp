#include "res/SkinManifest.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr bool KeyLess(const SkinFace& a, const SkinFace& b) { return SkinKeyLess(a.res, a.id, b.res, b.id); }

const CSkinManifest::Table kTables[] = {
#define TARVEX_LIST_SKIN_TABLE(name) {#name, skintable::name()},
    TARVEX_SKIN_TABLES(TARVEX_LIST_SKIN_TABLE)
#undef TARVEX_LIST_SKIN_TABLE
};

}  // namespace

const std::vector<SkinFace>& CSkinManifest::All() {
  // Merged once; each table is sorted already, so a stable sort keeps an id
  // that two tables hold twice, next to itself, where the tests find it.
  static const std::vector<SkinFace> all = [] {
    std::vector<SkinFace> v;
    for (const Table& t : kTables) v.insert(v.end(), t.faces.begin(), t.faces.end());
    std::stable_sort(v.begin(), v.end(), KeyLess);
    return v;
  }();
  return all;
}

const SkinFace* CSkinManifest::Find(SkinRes res, int id) {
  const std::vector<SkinFace>& all = All();
  auto it = std::lower_bound(all.begin(), all.end(), id, [res](const SkinFace& f, int v) {
    return SkinKeyLess(f.res, f.id, res, v);
  });
  if (it == all.end() || it->res != res || it->id != id) return nullptr;
  return &*it;
}

std::span<const CSkinManifest::Table> CSkinManifest::Tables() { return kTables; }
