// The one manifest of every bitmap and PNG resource id that the program
// draws: each (resource type, id) is one face of a given size, look and
// language. The faces themselves are drawn in code by CSkinPainter; an image
// file of the same type and id may replace one later without touching the
// callers. Bitmap and PNG ids are separate spaces: 701 may name a bitmap and
// a PNG that have nothing in common.
//
// Each subsystem keeps its faces in a table of its own, src/res/skins/<Name>Faces.cpp:
//   1. write the file after MainFormFaces.cpp: a `constexpr SkinFace kFaces[]`
//      sorted by (type, id), checked with
//      `static_assert(skinrows::SortedFaces(kFaces), ...)`, and
//      `std::span<const SkinFace> skintable::<Name>() { return kFaces; }`;
//   2. add `X(<Name>)` to TARVEX_SKIN_TABLES below.
// An id may appear in one table only; the skin tests check that across tables.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#define TARVEX_SKIN_TABLES(X) \
  X(MainForm)                 \
  X(Fields)                   \
  X(Widgets)                  \
  X(OutputPages)              \
  X(InputPages)               \
  X(Presets)

enum class SkinRes : uint8_t {
  Bitmap,  // a BITMAP resource
  Png,     // a PNG resource
};

enum class SkinKind : uint8_t {
  Button,  // rounded button face with a caption from the string tables
  Glyph,   // small button face with a symbol (close, minimise)
  Panel,   // flat background panel with an optional title
  Field,   // light inset field with its caption in the left part
  SliderChannel,  // fader track; horizontal when wider than high
  SliderThumb,    // fader thumb; its top-left pixel is a key colour that pages
                  // draw either keyed out or as it stands
  DropFace,       // drop-down list face: text area and an arrow zone in the right 20 pixels
  PngImage,       // picture with alpha (a PNG resource)
  Stepper,        // stepping field: down and up arrows in the outer 1/5.5 of its
                  // width; a Hover face lights the zone its glyph names
                  // ("<" left, "|" middle, ">" right)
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
  SkinRes res;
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

constexpr bool SkinKeyLess(SkinRes ra, int a, SkinRes rb, int b) { return ra != rb ? ra < rb : a < b; }

// One function per subsystem table, named as in TARVEX_SKIN_TABLES.
namespace skintable {
#define TARVEX_DECLARE_SKIN_TABLE(name) std::span<const SkinFace> name();
TARVEX_SKIN_TABLES(TARVEX_DECLARE_SKIN_TABLE)
#undef TARVEX_DECLARE_SKIN_TABLE
}  // namespace skintable

class CSkinManifest {
 public:
  struct Table {
    const char* name;
    std::span<const SkinFace> faces;
  };
  // The face of a type and id, or null when no table holds it (id 0 included).
  static const SkinFace* Find(SkinRes res, int id);
  // Every face of every table, sorted by (type, id).
  static const std::vector<SkinFace>& All();
  // The subsystem tables in the order of TARVEX_SKIN_TABLES.
  static std::span<const Table> Tables();
};
