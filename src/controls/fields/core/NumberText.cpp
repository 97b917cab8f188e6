#include "controls/fields/core/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace numtext {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Where the number of a text lies, and the part before its point.
struct Scan {
  size_t begin = 0;      // first character of the number (its sign included)
  size_t end = 0;        // one past its last character; 0 when there is none
  size_t intBegin = 0;   // digits before the point
  size_t intEnd = 0;
  bool negative = false;
};

std::optional<Scan> ScanNumber(std::string_view t) {
  Scan s;
  size_t i = 0;
  while (i < t.size() && IsBlank(t[i])) ++i;
  s.begin = i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    s.negative = t[i] == '-';
    ++i;
  }
  s.intBegin = i;
  while (i < t.size() && IsDigit(t[i])) ++i;
  s.intEnd = i;
  size_t digits = s.intEnd - s.intBegin;
  if (i < t.size() && t[i] == '.') {
    size_t j = i + 1;
    while (j < t.size() && IsDigit(t[j])) ++j;
    digits += j - i - 1;
    i = j;
  }
  if (digits == 0) return std::nullopt;
  // An exponent counts only when digits follow it, as strtod reads it.
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (j < t.size() && IsDigit(t[j])) {
      while (j < t.size() && IsDigit(t[j])) ++j;
      i = j;
    }
  }
  s.end = i;
  return s;
}

}  // namespace

std::optional<double> LeadingNumber(std::string_view text) {
  const std::optional<Scan> s = ScanNumber(text);
  if (!s) return std::nullopt;
  size_t from = s->begin;
  // from_chars takes no plus sign.
  if (text[from] == '+') ++from;
  double v = 0;
  const auto r = std::from_chars(text.data() + from, text.data() + s->end, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero, as strtod gives; overflow is no number.
    const std::string_view digits = text.substr(s->intBegin, s->end - s->intBegin);
    const size_t e = digits.find_first_of("eE");
    if (e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-') return s->negative ? -0.0 : 0.0;
    return std::nullopt;
  }
  if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> LeadingInt(std::string_view text) {
  if (!LeadingNumber(text)) return std::nullopt;
  const Scan s = *ScanNumber(text);
  long long v = 0;
  for (size_t i = s.intBegin; i < s.intEnd; ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (s.negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

std::string Fixed(double v, int decimals) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string s(buf, r.ptr);
  // A value that rounds to zero shows no sign.
  if (!s.empty() && s[0] == '-' && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string Int(long long v) { return std::to_string(v); }

}  // namespace numtext
