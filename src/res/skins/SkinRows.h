// Short names for the rows of the subsystem face tables, and the check every
// table passes at compile time.
#pragma once

#include "res/SkinManifest.h"
#include "res/core/StringTable.h"

namespace skinrows {

using K = SkinKind;
using L = SkinLook;
using G = SkinLang;
inline constexpr SkinRes kBmp = SkinRes::Bitmap;
inline constexpr SkinRes kPng = SkinRes::Png;

// Ascending by (type, id) without repeats, ids and sizes positive.
constexpr bool SortedFaces(std::span<const SkinFace> faces) {
  for (size_t i = 1; i < faces.size(); ++i)
    if (!SkinKeyLess(faces[i - 1].res, faces[i - 1].id, faces[i].res, faces[i].id)) return false;
  for (const SkinFace& f : faces)
    if (f.id <= 0 || f.width <= 0 || f.height <= 0) return false;
  return true;
}

}  // namespace skinrows
