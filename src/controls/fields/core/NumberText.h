// Locale-free number texts of the value fields: a point is the decimal mark
// whatever LC_NUMERIC says, and reading a text never has undefined results.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace numtext {

// The leading decimal number of a text, as the C library's atof reads it:
// optional blanks and sign, digits, an optional point with digits, an
// optional exponent. Empty when the text does not start with such a number
// or the number is not finite ("nan", "inf", "1e999", ".", "--5").
std::optional<double> LeadingNumber(std::string_view text);

// The same leading number read as atoi does (the digits before any point),
// saturated to int's range. Empty exactly when LeadingNumber is.
std::optional<int> LeadingInt(std::string_view text);

// printf's "%0.<decimals>f" of v with a point, without "-" on a zero.
std::string Fixed(double v, int decimals);

// printf's "%d".
std::string Int(long long v);

}  // namespace numtext
