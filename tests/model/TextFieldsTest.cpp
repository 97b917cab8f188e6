/*
 * Tests the helpers that move text between strings and fixed-width byte fields of the device
 * image, and the checks built on them: duplicate preset names, the lock marker at byte 289 of each
 * output block and the lock password after it. Every test starts and ends with a reset image, so
 * writes through PresetBase and BlockBase do not carry over to the next test.
 */
#include "model/TextFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/DeviceImage.h"
#include "model/ImageDefaults.h"
#include "res/core/StringTable.h"

namespace {

class TextFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDeviceImage(); }
  void TearDown() override { ResetDeviceImage(); }
};

TEST_F(TextFieldsTest, StringToField) {
  uint8_t field[16];
  // The 0x7F fill shows which bytes a write touched.
  std::memset(field, 0x7F, sizeof field);
  ASSERT_TRUE(StringToField(field, 16, "Custom"));
  EXPECT_EQ(std::memcmp(field, "Custom", 6), 0);
  // Every byte after the text is set to zero, up to the field's end.
  for (int i = 6; i < 16; ++i) EXPECT_EQ(field[i], 0);

  ASSERT_TRUE(StringToField(field, 16, "123456789012345"));  // 15 characters fit
  EXPECT_EQ(field[14], '5');
  EXPECT_EQ(field[15], 0);

  std::memset(field, 0x7F, sizeof field);
  // Sixteen characters leave no room for the end byte in a 16-byte field, so the write is refused
  // and no byte changes.
  EXPECT_FALSE(StringToField(field, 16, "1234567890123456"));
  for (uint8_t b : field) EXPECT_EQ(b, 0x7F);
  // Length counts bytes: five Chinese characters are 15 bytes.
  EXPECT_TRUE(StringToField(field, 16, "前置左高频"));
  EXPECT_FALSE(StringToField(field, 16, "前置左高频A"));
  EXPECT_FALSE(StringToField(nullptr, 16, "a"));
  EXPECT_FALSE(StringToField(field, 0, ""));
  EXPECT_EQ(CStringTable::Text(CharLenErrorText(), false), "Char len error!");
  EXPECT_EQ(CStringTable::Text(CharLenErrorText(), true), "字符长度错误!");
}

TEST_F(TextFieldsTest, FieldToString) {
  uint8_t spaces[16];
  std::memset(spaces, ' ', 15);
  spaces[15] = 0;
  // Fifteen spaces trim down to an empty string.
  EXPECT_EQ(FieldToString(spaces, 16), "");
  const uint8_t full[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
  EXPECT_EQ(FieldToString(full, 8), "ABCDEFG");  // the last byte is the end
  EXPECT_EQ(CharsToString(full, 8), "ABCDEFGH");
  const uint8_t padded[12] = {' ', 'V', '1', '.', '0', ' ', 0, 'x', 'y', 0, 0, 0};
  // Leading and trailing spaces are trimmed and reading stops at the first zero, so "xy" after it
  // is ignored.
  EXPECT_EQ(FieldToString(padded, 12), "V1.0");
  EXPECT_EQ(FieldToString(nullptr, 12), "");
  EXPECT_EQ(FieldToString(full, 0), "");
  // A length of one holds only the end byte, so the result is empty.
  EXPECT_EQ(FieldToString(full, 1), "");
  EXPECT_TRUE(IsBlankName("  \t "));
  EXPECT_TRUE(IsBlankName(""));
  EXPECT_FALSE(IsBlankName(" a "));
}

TEST_F(TextFieldsTest, DuplicatePresetNames) {
  InitParameterImage();
  ASSERT_TRUE(StringToField(PresetBase(2), 16, "Rock"));
  uint8_t name[16] = {};
  ASSERT_TRUE(StringToField(name, 16, "Rock"));
  EXPECT_TRUE(IsDuplicatePresetName(0, name, 13));
  EXPECT_FALSE(IsDuplicatePresetName(1, name, 13));  // its own slot
  ASSERT_TRUE(StringToField(name, 16, "Jazz"));
  EXPECT_FALSE(IsDuplicatePresetName(0, name, 13));
  // n is limited to the 16-byte field.
  ASSERT_TRUE(StringToField(name, 16, "Rock"));
  // A length of 100 is limited to the 16-byte field, so the match still holds.
  EXPECT_TRUE(IsDuplicatePresetName(0, name, 100));
  EXPECT_FALSE(IsDuplicatePresetName(0, nullptr, 13));
}

TEST_F(TextFieldsTest, OutputLockFlags) {
  EXPECT_FALSE(IsAnyOutputLocked());
  // One '!' at byte 289 of output block 7 makes the check true for the whole device.
  BlockBase(0, 4, 7)[289] = '!';
  EXPECT_TRUE(IsAnyOutputLocked());
  SetOutputLockMarkers(false);
  EXPECT_FALSE(IsAnyOutputLocked());
  for (int i = 0; i < 12; ++i) EXPECT_EQ(BlockBase(0, 4, i)[289], ' ');
  // Locking writes '!' at byte 289 and a zero at byte 290 of all twelve output blocks.
  SetOutputLockMarkers(true);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(BlockBase(0, 4, i)[289], '!');
    EXPECT_EQ(BlockBase(0, 4, i)[290], 0);
  }
}

TEST_F(TextFieldsTest, LockPasswordReadsBackUntrimmedUpToTheFirstZero) {
  struct Case {
    const char bytes[7];
    const char* password;
  } cases[] = {{"123456", "123456"}, {" ab c ", " ab c "}, {"12\0" "456", "12"}, {"\0" "23456", ""}};
  // The password occupies bytes 290..295 of output block 0 and is read back without trimming,
  // stopping at the first zero.
  uint8_t* field = BlockBase(0, 4, 0) + 290;
  for (const Case& c : cases) {
    std::memcpy(field, c.bytes, 6);
    EXPECT_EQ(LockPasswordFromImage(), c.password);
  }
  // Nothing beyond byte 295 belongs to it: output block 1 starts there.
  std::memcpy(field, "ABCDEF", 6);
  BlockBase(0, 4, 1)[0] = 'G';
  EXPECT_EQ(LockPasswordFromImage(), "ABCDEF");
}

}  // namespace
