/*
 * Converts between fixed-size, zero-padded text fields of the device image and trimmed strings,
 * and checks names and the lock password. It also reads and writes the lock-flag byte of every
 * output block reached through BlockBase, holding ModelMutex() for each image access.
 */
#include "model/TextFields.h"

#include <cstring>
#include <mutex>

#include "model/DeviceImage.h"
#include "model/ProcessState.h"

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// Stops at the first zero byte or after `limit` bytes, so an unterminated field is read only
// within its bounds.
std::string_view RawUpTo(const uint8_t* field, int limit) {
  if (field == nullptr || limit <= 0) return {};
  const auto* chars = reinterpret_cast<const char*>(field);
  size_t len = 0;
  while (len < static_cast<size_t>(limit) && chars[len] != '\0') ++len;
  return std::string_view(chars, len);
}

std::string TextUpTo(const uint8_t* field, int limit) { return Trim(RawUpTo(field, limit)); }

}  // namespace

// Reads at most n - 1 bytes, leaving room for a terminator, while CharsToString may use all n.
// Both trim whitespace at each end, so an 8-byte field holding "AB  " gives "AB".
std::string FieldToString(const uint8_t* field, int n) { return TextUpTo(field, n - 1); }

std::string CharsToString(const uint8_t* field, int n) { return TextUpTo(field, n); }

bool StringToField(uint8_t* field, int n, std::string_view text) {
  // At least one zero byte must remain, so a 16-byte field takes up to 15 characters. On refusal
  // the field is left as it was.
  if (field == nullptr || n <= 0 || text.size() >= static_cast<size_t>(n)) return false;
  std::memset(field, 0, static_cast<size_t>(n));
  std::memcpy(field, text.data(), text.size());
  return true;
}

bool IsBlankName(std::string_view text) { return Trim(text).empty(); }

bool IsValidLockPassword(std::string_view text) {
  constexpr size_t kLength = 6;
  // Exactly six printable ASCII characters with no space at either end; inner spaces pass.
  if (text.size() != kLength || text.front() == ' ' || text.back() == ' ') return false;
  for (char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

bool IsDuplicatePresetName(int slot, const uint8_t* name, int n) {
  if (name == nullptr || n <= 0) return false;
  if (n > image::kNameSize) n = image::kNameSize;
  std::lock_guard lock(ModelMutex());
  // Compares raw bytes, at most kNameSize of them, against stored presets 1..kStoredPresetCount.
  // Preset slot + 1 is skipped, so `slot` counts from zero.
  for (int p = 1; p <= image::kStoredPresetCount; ++p) {
    if (p == slot + 1) continue;
    if (std::memcmp(PresetBase(p) + image::kNameOffset, name, static_cast<size_t>(n)) == 0)
      return true;
  }
  return false;
}

bool IsAnyOutputLocked() {
  std::lock_guard lock(ModelMutex());
  for (int i = 0; i < image::kOutputCount; ++i)
    if (BlockBase(0, 4, i)[image::kOutLockFlag] == '!') return true;
  return false;
}

std::string LockPasswordFromImage() {
  std::lock_guard lock(ModelMutex());
  // The password is taken from output 0's block only, up to six bytes or the first zero byte.
  return std::string(RawUpTo(BlockBase(0, 4, 0) + image::kOutPassword, 6));
}

void SetOutputLockMarkers(bool locked) {
  std::lock_guard lock(ModelMutex());
  for (int i = 0; i < image::kOutputCount; ++i)
    BlockBase(0, 4, i)[image::kOutLockFlag] = locked ? '!' : ' ';
}
