// Preset names are stored as GB2312 bytes in fixed fields of the device
// image, so a double-byte character must never be split. These helpers move
// text between UTF-8 and GB2312 (glibc iconv) and align the double-byte
// characters of a byte string on even offsets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gb2312 {

// GB2312 bytes of UTF-8 text; nothing when a character has no GB2312 code.
std::optional<std::string> FromUtf8(std::string_view utf8);
// UTF-8 text of GB2312 bytes; nothing when the bytes are not GB2312.
std::optional<std::string> ToUtf8(std::string_view bytes);

// Inserts a space before every double-byte character that would start at an
// odd byte offset. Bytes above 128 count as double-byte; a text that starts
// with a double-byte character is never changed at its start.
std::string AlignDoubleBytes(std::string bytes);

// Number of GB2312 bytes of one character given as UTF-8 (1 or 2), or 0 when
// the character has no GB2312 code.
int CharBytes(std::string_view utf8Char);

}  // namespace gb2312
