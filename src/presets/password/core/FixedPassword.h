// The fixed password of the advanced panel: which characters its field
// takes and whether a text opens it. Only ASCII letters and digits enter,
// at most six; the comparison is exact, case included.
#pragma once

#include <string>
#include <string_view>

namespace fixedpassword {

inline constexpr int kMaxChars = 6;

bool IsAccepted(char c);
// `current` with the acceptable characters of `typed` appended, up to the
// limit; everything else is dropped.
std::string Filter(std::string_view current, std::string_view typed);
bool Matches(std::string_view text);

}  // namespace fixedpassword
