/*
 * A little-endian byte archive. Built for storing, it appends to its own vector; built for
 * loading, it reads from a caller's buffer at a moving position. Every read goes through Take,
 * which on any shortfall clears ok_ and zero-fills the destination, so later reads fail as well
 * and yield zeros. Strings carry a length prefix that the writer and ReadLength share. Wide
 * strings are read as UTF-16 and converted to UTF-8.
 */
#include "model/Archive.h"

#include <cstring>

#include "model/DeviceImage.h"

Archive Archive::ForStoring() {
  Archive a;
  a.storing_ = true;
  return a;
}

Archive Archive::ForLoading(const uint8_t* data, size_t size) {
  Archive a;
  a.storing_ = false;
  a.in_ = data;
  // A null buffer gets size zero, so its first read fails.
  a.size_ = data ? size : 0;
  return a;
}

void Archive::WriteU8(uint8_t v) { out_.push_back(v); }

void Archive::WriteU16(uint16_t v) {
  out_.push_back(static_cast<uint8_t>(v));
  out_.push_back(static_cast<uint8_t>(v >> 8));
}

void Archive::WriteU32(uint32_t v) {
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Archive::WriteDouble(double v) {
  uint64_t bits;
  static_assert(sizeof bits == sizeof v);
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) out_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void Archive::WriteBytes(const void* data, size_t size) {
  if (size == 0) return;
  const auto* p = static_cast<const uint8_t*>(data);
  out_.insert(out_.end(), p, p + size);
}

void Archive::WriteString(const std::string& s) {
  const size_t n = s.size();
  // Length 10 is written as 0A; 300 as FF 2C 01; 70000 as FF FF FF and then 70 11 01 00. The u16
  // form stops below 0xFFFE, because the reader takes that value as the wide marker.
  if (n < 0xFF) {
    WriteU8(static_cast<uint8_t>(n));
  } else if (n < 0xFFFE) {
    WriteU8(0xFF);
    WriteU16(static_cast<uint16_t>(n));
  } else {
    WriteU8(0xFF);
    WriteU16(0xFFFF);
    WriteU32(static_cast<uint32_t>(n));
  }
  WriteBytes(s.data(), n);
}

bool Archive::Take(void* dst, size_t n) {
  // Comparing against size_ - pos_ cannot overflow as pos_ + n could. A storing archive refuses
  // every read.
  if (!ok_ || storing_ || n > size_ - pos_) {
    ok_ = false;
    if (n) std::memset(dst, 0, n);
    return false;
  }
  if (n) std::memcpy(dst, in_ + pos_, n);
  pos_ += n;
  return true;
}

bool Archive::ReadU8(uint8_t& v) { return Take(&v, 1); }

bool Archive::ReadU16(uint16_t& v) {
  uint8_t b[2];
  const bool ok = Take(b, 2);
  // After a failed read the bytes were zeroed, so v is 0.
  v = image::GetU16(b);
  return ok;
}

bool Archive::ReadU32(uint32_t& v) {
  uint8_t b[4];
  const bool ok = Take(b, 4);
  v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
      (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return ok;
}

bool Archive::ReadI32(int32_t& v) {
  uint32_t u;
  const bool ok = ReadU32(u);
  v = static_cast<int32_t>(u);
  return ok;
}

bool Archive::ReadDouble(double& v) {
  uint8_t b[8];
  const bool ok = Take(b, 8);
  uint64_t bits = 0;
  // Built from the last byte down, so b[0] ends lowest, as WriteDouble stored it.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
  std::memcpy(&v, &bits, sizeof v);
  return ok;
}

bool Archive::ReadBytes(void* data, size_t size) { return Take(data, size); }

// The length scheme of both string forms; the wide marker (a u16 of 0xFFFE
// after 0xFF) may come first, once, and is followed by the length proper.
bool Archive::ReadLength(uint64_t& length, bool& wide) {
  // Bytes FF FE FF 05 give a wide string: 0xFFFE marks it wide, then length 5 means ten bytes of
  // UTF-16.
  wide = false;
  for (;;) {
    uint8_t b;
    if (!ReadU8(b)) return false;
    if (b < 0xFF) {
      length = b;
      return true;
    }
    uint16_t w;
    if (!ReadU16(w)) return false;
    if (w == 0xFFFE) {
      if (wide) {  // a second marker is not a string
        ok_ = false;
        return false;
      }
      wide = true;
      continue;
    }
    if (w < 0xFFFF) {
      length = w;
      return true;
    }
    uint32_t d;
    if (!ReadU32(d)) return false;
    if (d == 0xFFFFFFFFu) {  // 64-bit lengths are far beyond any file of ours
      ok_ = false;
      return false;
    }
    length = d;
    return true;
  }
}

namespace {

// Encodes one code point in one to four UTF-8 bytes; 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

bool Archive::ReadString(std::string& s, size_t maxLength) {
  s.clear();
  uint64_t length = 0;
  bool wide = false;
  if (!ReadLength(length, wide)) return false;
  const uint64_t bytes = wide ? length * 2 : length;
  // Checked before anything is allocated.
  if (length > maxLength || bytes > Remaining()) {
    ok_ = false;
    return false;
  }
  const uint8_t* p = in_ + pos_;
  pos_ += static_cast<size_t>(bytes);
  if (!wide) {
    s.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
    return true;
  }
  s.reserve(static_cast<size_t>(length));
  for (size_t i = 0; i < length; ++i) {
    uint32_t u = image::GetU16(p + 2 * i);
    // D83D DE00 pairs to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high half at the end, or one
    // not followed by a low half, falls to the replacement below.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < length) {
      const uint32_t lo = image::GetU16(p + 2 * i + 2);
      if (lo >= 0xDC00 && lo < 0xE000) {
        u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
        ++i;
      }
    }
    if (u >= 0xD800 && u < 0xE000) u = 0xFFFD;  // an unpaired surrogate
    AppendUtf8(s, u);
  }
  return true;
}
