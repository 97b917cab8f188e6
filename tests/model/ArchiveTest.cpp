/*
 * Exercises Archive, a byte buffer opened either for storing, where writes append little-endian
 * values back to back, or for loading from bytes, where reads consume them in the same order. The
 * shape methods (U8, String, Raw and so on) choose the direction from the mode, so one Serialize
 * routine can both write and read. Strings carry a variable-width length prefix and may arrive as
 * UTF-16 after a wide marker, which reading turns into UTF-8. A failed read marks the whole
 * archive failed, zeroes or clears its target, and makes later reads fail too.
 */
#include "model/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Narrows each int to a byte so that expected buffers can be written as brace lists.
std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> v;
  for (int b : list) v.push_back(static_cast<uint8_t>(b));
  return v;
}

TEST(ArchiveTest, StoresLittleEndianValuesBackToBack) {
  Archive a = Archive::ForStoring();
  a.WriteU8(0x12);
  a.WriteU16(0x3456);
  a.WriteU32(0x789ABCDE);
  a.WriteI32(-2);
  a.WriteDouble(1.0);
  // Each value follows the previous one with no padding: 0x3456 becomes 56 34, -2 becomes FE FF FF
  // FF, and 1.0 is the IEEE-754 pattern 0x3FF0000000000000 stored low byte first.
  EXPECT_EQ(a.Bytes(), Bytes({0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0xFE, 0xFF, 0xFF, 0xFF,
                              0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
}

TEST(ArchiveTest, SerializeShapeRoundTrips) {
  uint8_t u8 = 7;
  uint16_t u16 = 0xBEEF;
  uint32_t u32 = 0xDEADBEEF;
  int32_t i32 = -123456;
  double d = -3.25;
  std::string s = "FL";
  uint8_t raw[3] = {1, 2, 3};
  Archive out = Archive::ForStoring();
  out.U8(u8); out.U16(u16); out.U32(u32); out.I32(i32); out.Double(d); out.String(s); out.Raw(raw, 3);
  // TakeBytes moves the buffer out, so out is not used afterwards.
  const std::vector<uint8_t> bytes = out.TakeBytes();

  uint8_t u8b = 0; uint16_t u16b = 0; uint32_t u32b = 0; int32_t i32b = 0; double db = 0;
  std::string sb; uint8_t rawb[3] = {};
  Archive in = Archive::ForLoading(bytes);
  EXPECT_TRUE(in.IsLoading());
  in.U8(u8b); in.U16(u16b); in.U32(u32b); in.I32(i32b); in.Double(db); in.String(sb); in.Raw(rawb, 3);
  EXPECT_TRUE(in.Ok());
  // Zero remaining shows the loader consumed exactly what the storer wrote, with no prefix byte
  // left over.
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(u8b, u8); EXPECT_EQ(u16b, u16); EXPECT_EQ(u32b, u32); EXPECT_EQ(i32b, i32);
  EXPECT_EQ(db, d); EXPECT_EQ(sb, s);
  EXPECT_EQ(rawb[2], 3);
}

TEST(ArchiveTest, StringLengthForms) {
  struct Case { size_t length; std::vector<uint8_t> prefix; };
  // Lengths up to 254 fit one byte; 255 escapes to a 16-bit length; 65534 and above escape again
  // to 32 bits, since the tests show the 16-bit values FFFE and FFFF taken by the wide marker and
  // the next escape. Example: 70000 is 0x00011170, stored as 70 11 01 00 after FF FF FF.
  const Case cases[] = {
      {0, Bytes({0})},
      {16, Bytes({16})},
      {254, Bytes({254})},
      {255, Bytes({0xFF, 0xFF, 0x00})},
      {65533, Bytes({0xFF, 0xFD, 0xFF})},
      {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
      {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
  };
  for (const Case& c : cases) {
    const std::string s(c.length, 'x');
    Archive a = Archive::ForStoring();
    a.WriteString(s);
    const auto& b = a.Bytes();
    ASSERT_EQ(b.size(), c.prefix.size() + c.length) << c.length;
    EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), b.begin())) << c.length;
    Archive in = Archive::ForLoading(b);
    std::string back;
    EXPECT_TRUE(in.ReadString(back)) << c.length;
    EXPECT_EQ(back, s);
  }
}

TEST(ArchiveTest, ReadsWideStringAsUtf8) {
  // "Map" then U+4E2D as UTF-16LE, after the wide marker.
  const auto bytes = Bytes({0xFF, 0xFE, 0xFF, 4, 'M', 0, 'a', 0, 'p', 0, 0x2D, 0x4E, 0x55});
  Archive in = Archive::ForLoading(bytes);
  std::string s;
  ASSERT_TRUE(in.ReadString(s));
  EXPECT_EQ(s, "Map\xE4\xB8\xAD");
  // Four UTF-16 units take eight bytes after the marker and count, so the final byte stays unread;
  // U+4E2D becomes the three UTF-8 bytes E4 B8 AD.
  EXPECT_EQ(in.Remaining(), 1u);
}

TEST(ArchiveTest, ReadsWideStringWithLongLength) {
  // After the wide marker the unit count uses the same escapes: FF, then the 16-bit value 0x0100.
  std::vector<uint8_t> bytes = Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x01});  // 256 units
  for (int i = 0; i < 256; ++i) { bytes.push_back('a'); bytes.push_back(0); }
  Archive in = Archive::ForLoading(bytes);
  std::string s;
  ASSERT_TRUE(in.ReadString(s));
  EXPECT_EQ(s, std::string(256, 'a'));
}

TEST(ArchiveTest, MalformedOrShortInputFailsWithoutReadingPastTheEnd) {
  const std::vector<std::vector<uint8_t>> bad = {
      Bytes({}),
      Bytes({5, 'a', 'b'}),                        // claims more than remains
      Bytes({0xFF, 0x10}),                         // truncated u16 length
      Bytes({0xFF, 0xFF, 0xFF, 0x00}),             // truncated u32 length
      Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),  // 64-bit length
      Bytes({0xFF, 0xFE, 0xFF, 2, 'a', 0, 'b'}),   // odd wide byte count
      Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0}),  // marker twice
      Bytes({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10}),  // 256 MiB
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    Archive in = Archive::ForLoading(bad[i].data(), bad[i].size());
    std::string s = "old";
    EXPECT_FALSE(in.ReadString(s)) << i;
    // On failure the string is cleared rather than left holding "old".
    EXPECT_TRUE(s.empty()) << i;
    EXPECT_FALSE(in.Ok()) << i;
  }
}

TEST(ArchiveTest, FailureIsStickyAndZeroesTargets) {
  const auto bytes = Bytes({1, 2, 3});
  Archive in = Archive::ForLoading(bytes);
  uint32_t v = 99;
  // Only three bytes exist, so the 32-bit read fails and sets its target to 0.
  EXPECT_FALSE(in.ReadU32(v));
  EXPECT_EQ(v, 0u);
  uint8_t b = 9;
  EXPECT_FALSE(in.ReadU8(b));  // a byte remains, but the archive has failed
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(in.Ok());
}

TEST(ArchiveTest, StringLimitRefusesLongStrings) {
  Archive out = Archive::ForStoring();
  out.WriteString("abcdef");
  Archive in = Archive::ForLoading(out.Bytes());
  std::string s;
  // The second argument caps the accepted length, and six characters exceed 5.
  EXPECT_FALSE(in.ReadString(s, 5));
}

}  // namespace
