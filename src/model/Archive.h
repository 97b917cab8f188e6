// A small binary archive in the byte format of the program's PC files and
// of the parameter tree's Serialize: little-endian integers and IEEE doubles
// with nothing between values, and length-prefixed strings. One object
// either stores (into its own buffer) or loads (from a byte span it does not
// own); Serialize code calls the same members for both directions.
//
// Loading never reads past the end: a read that does not fit, or a string
// that claims more bytes than remain, marks the archive failed, leaves its
// target at zero (empty) and makes every later read fail as well. Callers
// check Ok() once at the end instead of after each value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Archive {
 public:
  // An archive that stores into an empty buffer.
  static Archive ForStoring();
  // An archive that loads from size bytes at data; the bytes must outlive it.
  static Archive ForLoading(const uint8_t* data, size_t size);
  static Archive ForLoading(const std::vector<uint8_t>& bytes) {
    return ForLoading(bytes.data(), bytes.size());
  }

  bool IsStoring() const { return storing_; }
  bool IsLoading() const { return !storing_; }
  // False once a load ran past the end or met a malformed string.
  bool Ok() const { return ok_; }

  // Stored bytes so far (storing archives).
  const std::vector<uint8_t>& Bytes() const { return out_; }
  std::vector<uint8_t> TakeBytes() { return std::move(out_); }
  // Read position and bytes left (loading archives).
  size_t Position() const { return pos_; }
  size_t Remaining() const { return size_ - pos_; }

  // Storing.
  void WriteU8(uint8_t v);
  void WriteU16(uint16_t v);
  void WriteU32(uint32_t v);
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteDouble(double v);
  void WriteBytes(const void* data, size_t size);
  // The length in the short form (one byte below 255; 0xFF and a u16 up to
  // 65533; 0xFF, 0xFFFF and a u32 beyond), then the characters unchanged.
  void WriteString(const std::string& s);

  // Loading. Each returns false (and leaves the target zero or empty) when
  // the archive has failed.
  bool ReadU8(uint8_t& v);
  bool ReadU16(uint16_t& v);
  bool ReadU32(uint32_t& v);
  bool ReadI32(int32_t& v);
  bool ReadDouble(double& v);
  bool ReadBytes(void* data, size_t size);
  // Reads either string form: the short form above, or the wide form (0xFF
  // 0xFE 0xFF, a second length, that many UTF-16LE code units), which is
  // converted to UTF-8. maxLength limits the characters accepted.
  bool ReadString(std::string& s, size_t maxLength = 1u << 20);

  // Either direction, by the archive's mode: the shape of a Serialize body.
  void U8(uint8_t& v) { storing_ ? WriteU8(v) : void(ReadU8(v)); }
  void U16(uint16_t& v) { storing_ ? WriteU16(v) : void(ReadU16(v)); }
  void U32(uint32_t& v) { storing_ ? WriteU32(v) : void(ReadU32(v)); }
  void I32(int32_t& v) { storing_ ? WriteI32(v) : void(ReadI32(v)); }
  void Double(double& v) { storing_ ? WriteDouble(v) : void(ReadDouble(v)); }
  void Raw(void* data, size_t size) { storing_ ? WriteBytes(data, size) : void(ReadBytes(data, size)); }
  void String(std::string& s) { storing_ ? WriteString(s) : void(ReadString(s)); }

 private:
  Archive() = default;
  bool Take(void* dst, size_t n);
  bool ReadLength(uint64_t& length, bool& wide);

  bool storing_ = true;
  bool ok_ = true;
  std::vector<uint8_t> out_;
  const uint8_t* in_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
};
