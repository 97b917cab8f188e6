/*
 * Character filtering and an exact, case-sensitive comparison for the fixed password.
 */
#include "presets/password/core/FixedPassword.h"

#include "model/GlobalObjects.h"

namespace fixedpassword {

bool IsAccepted(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The current text is cut to the limit first and typed characters are appended until it is full:
// current "abc" and typed "d-e!fg" give "abcdef".
std::string Filter(std::string_view current, std::string_view typed) {
  std::string text(current.substr(0, kMaxChars));
  for (char c : typed) {
    if (text.size() >= static_cast<size_t>(kMaxChars)) break;
    if (IsAccepted(c)) text.push_back(c);
  }
  return text;
}

bool Matches(std::string_view text) { return text == kFixedPassword; }

}  // namespace fixedpassword
