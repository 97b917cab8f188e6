/*
 * Checks the network dialog's address and port texts character by character. Canonical and
 * PortValid decide what Apply accepts, while PortTyped and PortOnFocusLoss decide what the port
 * field shows while typing.
 */
#include "pages/input/system/core/NetAddress.h"

namespace netaddress {

std::optional<std::string> Canonical(std::string_view text) {
  if (text.size() > static_cast<size_t>(kMaxAddressChars)) return std::nullopt;
  int fields[4] = {};
  int count = 0;
  size_t i = 0;
  while (true) {
    // A fifth field is refused here, so a trailing dot after four fields, as in "1.2.3.4.", fails.
    if (count == 4) return std::nullopt;
    int value = 0;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      value = value * 10 + (text[i] - '0');
      ++i;
      // Three digits a field, as the address control takes them.
      if (++digits > 3 || value > 255) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    fields[count++] = value;
    if (i == text.size()) break;
    if (text[i] != '.') return std::nullopt;
    ++i;
  }
  // Fewer than four fields, as in "10.0.1", are refused here.
  if (count != 4 || fields[0] == 0 || fields[0] >= 224) return std::nullopt;
  return std::to_string(fields[0]) + "." + std::to_string(fields[1]) + "." + std::to_string(fields[2]) + "." +
         std::to_string(fields[3]);
}

int PortTyped(std::string_view text) {
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Capping inside the loop keeps the value small; "70000" caps at 65535 on its fifth digit.
    if (value > kPortMax) return kPortMax;
  }
  return static_cast<int>(value);
}

int PortOnFocusLoss(std::string_view text) {
  const int value = PortTyped(text);
  return value < kPortMin ? kPortMin : value;
}

std::optional<int> PortValid(std::string_view text) {
  // The length check comes first, so at most five digits are summed; "080" gives 80, and "0" is
  // out of range.
  if (text.empty() || text.size() > 5) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < kPortMin || value > kPortMax) return std::nullopt;
  return static_cast<int>(value);
}

bool IsAddressChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

}  // namespace netaddress
