// The value types of the numeric field: how a raw device code is shown as
// text, and how typed text is read back into a code, without any widget.
// A field hands in its state and its text; the conversions answer the new
// text or change the state's code. What is shown always reads back as the
// code it came from, and text that is not a number changes nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the conversions read and write of a numeric field.
struct NumFieldState {
  int pos = 0;            // raw code
  int min = 0;            // raw limits
  int max = 0;
  int type = 0;           // value type 0..40
  double step = 0.0;      // display units per raw unit
  double offset = 0.0;    // display offset
  int temperature = 75;   // air temperature code; degrees Celsius + 50
  std::string unit;       // unit text given with the type
};

// The texts of one language that the conversions show or accept.
struct FieldLangTexts {
  std::string off;   // shown for a switched-off level
  std::string ms;    // delay suffixes
  std::string cm;
  std::string inch;
};

struct FieldTexts {
  FieldLangTexts chinese;
  FieldLangTexts english;
  const FieldLangTexts& Of(bool zh) const { return zh ? chinese : english; }
};

namespace valuetypes {

// Rounds half up at the n-th decimal (n < 0 counts as 0); negative values
// are cut toward zero at that decimal.
double RoundHalfUp(double x, int n);

// The text of the state's code, or nothing when the type keeps whatever text
// the field holds. Some types first clamp the code into the limits.
std::optional<std::string> Display(NumFieldState& f, const FieldTexts& texts, bool chinese);

// Reads text typed into the field as it loses the focus. `modified` says the
// user typed since the last read. True when the field is to show the code's
// text again and tell its page.
bool CommitOnFocusLoss(NumFieldState& f, std::string_view text, bool modified, const FieldTexts& texts);

// Reads pending typed text for a page that asks for the value: no text is
// rewritten and nobody is told.
void CommitSilently(NumFieldState& f, std::string_view text, const FieldTexts& texts);

// The text after a language switch, or nothing when it stays.
std::optional<std::string> RefreshOffText(NumFieldState& f, std::string_view current, const FieldTexts& texts,
                                          bool chinese);

// The bandwidth index whose Q is nearest to q (ties to the lower index).
int NearestQIndex(double q);

// The delay sample period in milliseconds.
double DelayStepMs();

}  // namespace valuetypes
