/*
 * Path helpers that treat '/' as the only separator: Join adds at most one slash, and HasExtension
 * does a suffix test without case.
 */
#include "presets/report/core/FilePath.h"

#include <cctype>

namespace filepath {

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool HasExtension(const std::string& path, const std::string& ext) {
  // A path no longer than ext fails, so "x.xlsx" matches ".xlsx" but ".xlsx" alone does not.
  if (ext.empty() || path.size() <= ext.size()) return false;
  const size_t at = path.size() - ext.size();
  // A name that is all extension (".xlsx", "dir/.xlsx") still needs one.
  if (path[at - 1] == '/') return false;
  for (size_t i = 0; i < ext.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(path[at + i])) != std::tolower(static_cast<unsigned char>(ext[i])))
      return false;
  }
  return true;
}

}  // namespace filepath
