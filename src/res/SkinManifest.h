// The one manifest of every bitmap and PNG resource id that the program
// draws: each id is one face of a given size, look and language. The faces
// themselves are drawn in code by CSkinPainter; an image file of the same id
// may replace one later without touching the callers.
#pragma once

#include <cstdint>
#include <span>

enum class SkinKind : uint8_t {
  Button,  // rounded button face with a caption from the string tables
  Glyph,   // small button face with a symbol (close, minimise)
  Panel,   // flat background panel with an optional title
  Field,   // light inset field with its caption in the left part
};

enum class SkinLook : uint8_t {
  Normal,
  Hover,
  Down,
  Checked,
  CheckedHover,
  Disabled,
  DisabledChecked,
};

enum class SkinLang : uint8_t {
  Any,      // one face for both languages; its caption follows g_Chinese
  Chinese,  // the Chinese member of a pair
  English,  // the English member of a pair
};

struct SkinFace {
  int id;
  int width;
  int height;
  SkinKind kind;
  SkinLook look;
  SkinLang lang;
  int textId;         // string-table id of the caption, 0 for none
  const char* glyph;  // symbol of a Glyph face, else null
  uint32_t accent;    // 0xAARRGGBB accent, 0 for the default accent
};

class CSkinManifest {
 public:
  // The face of an id, or null when the manifest holds none (id 0 included).
  static const SkinFace* Find(int id);
  static std::span<const SkinFace> All();
};
