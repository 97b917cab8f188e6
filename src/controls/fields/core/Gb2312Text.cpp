/*
 * Wraps iconv to turn UTF-8 into GB2312 and back, then builds the per-character byte count on that
 * conversion and the double-byte alignment.
 */
#include "controls/fields/core/Gb2312Text.h"

#include <cerrno>
#include <iconv.h>

namespace gb2312 {

namespace {

std::optional<std::string> Convert(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  char buf[256];
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, static_cast<size_t>(dst - buf));
    // E2BIG only means the 256-byte buffer is full: what was written is already appended, and the
    // loop goes on with a fresh buffer. Any other error, such as a character with no code or a
    // cut-off sequence, throws away the whole result.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  if (ok) {
    // Flush any shift state.
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    if (iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1)) ok = false;
    out.append(buf, static_cast<size_t>(dst - buf));
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> FromUtf8(std::string_view utf8) { return Convert("GB2312", "UTF-8", utf8); }

std::optional<std::string> ToUtf8(std::string_view bytes) { return Convert("UTF-8", "GB2312", bytes); }

std::string AlignDoubleBytes(std::string bytes) {
  int single = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // `single` counts single-byte characters since the last insertion, and both bytes of a
    // double-byte character leave it as it is. For "a" then a two-byte character, single is 1 at
    // offset 1, so a space moves the character to offset 2; for "ab" it is 2 and nothing is
    // inserted.
    if (static_cast<unsigned char>(bytes[i]) > 128) {
      if (single % 2 != 0) {
        bytes.insert(i, 1, ' ');
        single = 0;
      }
      // After an insertion the walk goes on at the character itself, which
      // now starts on an even offset.
    } else {
      ++single;
    }
  }
  return bytes;
}

int CharBytes(std::string_view utf8Char) {
  const std::optional<std::string> b = FromUtf8(utf8Char);
  // An empty input converts to an empty string, so it gives 0, as a failed conversion does.
  if (!b || b->empty()) return 0;
  return static_cast<int>(b->size());
}

}  // namespace gb2312
