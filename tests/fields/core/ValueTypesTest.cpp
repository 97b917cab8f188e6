/*
 * Checks the conversions between a numeric field's code and its text for each value type. These
 * cover the text Display shows in English or Chinese, how typed text is read back on focus loss or
 * silently, how an OFF or unit text follows a language change, and the number parsing and
 * formatting under them. The helpers copy a NumFieldState, put a code in pos and return either the
 * text or the resulting pos, so every case starts from a known code. The round-trip and extremes
 * tests walk every code or every type, which makes them the slow ones.
 */
#include "controls/fields/core/ValueTypes.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "controls/fields/core/NumberText.h"

namespace {

// The two lists hold the same four texts, in Chinese and in English, index for index, so a field's
// OFF or unit text can be swapped between the languages.
const FieldTexts kTexts{{"关闭", "毫秒", "厘米", "英寸"}, {"OFF", "MS", "CM", "INCH"}};

// pos starts at min. Step and offset default to zero and the unit to none, which is what the
// integer-valued cases below use.
NumFieldState Field(int type, int min, int max, double step = 0, double offset = 0, std::string unit = "") {
  NumFieldState f;
  f.type = type;
  f.min = min;
  f.max = max;
  f.pos = min;
  f.step = step;
  f.offset = offset;
  f.unit = std::move(unit);
  return f;
}

// Display reports "no text" as nullopt; "<kept>" marks that case so it can be compared as a
// string.
std::string Show(NumFieldState f, int code, bool zh = false) {
  f.pos = code;
  return valuetypes::Display(f, kTexts, zh).value_or("<kept>");
}

// Typed text read as the field loses the focus, starting from `from`.
int Typed(NumFieldState f, const std::string& text, int from) {
  f.pos = from;
  // Passing true marks the text as edited; with false, most types ignore it, as the
  // unmodified-text test shows.
  valuetypes::CommitOnFocusLoss(f, text, true, kTexts);
  return f.pos;
}

int Silent(NumFieldState f, const std::string& text, int from) {
  f.pos = from;
  valuetypes::CommitSilently(f, text, kTexts);
  return f.pos;
}

TEST(ValueTypes, DisplayInBothLanguages) {
  struct Case {
    NumFieldState f;
    int code;
    const char* en;
    const char* zh;
  };
  // Apart from OFF codes, the dB-valued expectations follow code × step − offset: gain code 3
  // gives 3 × 0.1 − 60 = −59.7, and master code 1 gives 1 − 60 = −59.
  const NumFieldState ms = Field(0, 0, 1920, 0, 0, "MS"), cm = Field(1, 0, 1920, 0, 0, "CM"),
                      inch = Field(2, 0, 1920, 0, 0, "INCH"), gain = Field(23, 0, 600, 0.1, 60),
                      master = Field(25, 0, 66, 1, 60), ratio = Field(40, 1, 191), q = Field(11, 0, 295);
  const Case cases[] = {
      {Field(0, 0, 1920), 1, "0.010", "0.010"},
      {ms, 1920, "20.000MS", "20.000毫秒"},
      {cm, 96, "35CM", "35厘米"},
      {cm, 1920, "692CM", "692厘米"},
      {inch, 1920, "273INCH", "273英寸"},
      {inch, 1919, "272INCH", "272英寸"},
      {gain, 20, "OFF", "关闭"},
      {gain, 3, "-59.7dB", "-59.7dB"},
      {gain, 600, "0.0dB", "0.0dB"},
      {master, 0, "OFF", "关闭"},
      {master, 1, "-59dB", "-59dB"},
      {ratio, 1, "1:1", "1:1"},
      {ratio, 2, "1.1:1", "1.1:1"},
      {ratio, 10, "1.9:1", "1.9:1"},
      {ratio, 11, "2.0:1", "2.0:1"},
      {ratio, 20, "2.9:1", "2.9:1"},
      {q, 0, "28.85", "28.85"},
      {q, 9, "10.30", "10.30"},
      {q, 10, "9.614", "9.614"},
      {Field(5, 0, 206), 0, "0.3ms", "0.3ms"},
      {Field(5, 0, 206), 7, "1ms", "1ms"},
      {Field(8, 20, 40000), 1000, "1000Hz", "1000Hz"},
      {Field(14, 0, 100, 0, 0, "s"), 29, "0.29s", "0.29s"},
      {Field(24, 0, 420, 0.1, 30), 0, "-30.0dBu", "-30.0dBu"},
      {Field(30, 0, 420, 0.1, 30), 420, "OFF", "关闭"},
      {Field(32, 0, 420, 0.1, 30), 420, "OFF", "关闭"},
      {Field(32, 0, 420, 0.1, 30), 300, "2.200Vpp", "2.200Vpp"},
      {Field(34, 20, 200, 1), 200, "360°", "360°"},
      {Field(38, 0, 100, 1, 100, "%"), 0, "100%", "100%"},
      {Field(10, 80, 320, 0.1, 20), 200, "0.0", "0.0"},
      {Field(23, 20, 80, 1, 120, "dBu"), 21, "-99dBu", "-99dBu"},
      {Field(12, 0, 200), 75, "25C(77F)", "25C(77F)"},
      {Field(16, 0, 20000), 0, "0.0000", "0.0000"},
      {Field(16, 0, 20000), 9616, "100.000", "100.000"},
      {Field(31, 0, 200), 100, "OFF", "OFF"},
      {Field(31, 0, 200), 130, "L_30%", "L_30%"},
  };
  for (const Case& c : cases) {
    // Each field is shown in both languages; only the unit and OFF texts differ between the two
    // columns.
    EXPECT_EQ(Show(c.f, c.code, false), c.en) << "type " << c.f.type << " code " << c.code;
    EXPECT_EQ(Show(c.f, c.code, true), c.zh) << "type " << c.f.type << " code " << c.code;
  }
  // For these types, and for one outside the known range, Display gives no text, so the field
  // keeps whatever it already shows.
  for (int type : {35, 36, 37, 39, 41, -1}) EXPECT_EQ(Show(Field(type, 0, 10), 3), "<kept>") << type;
}

TEST(ValueTypes, DisplayClampsTheClampingTypes) {
  for (int type : {26, 32, 33, 34, 38}) {
    NumFieldState f = Field(type, 20, 200, 1, 0);
    f.pos = 500;
    // Display takes the field by reference, and for these types it pulls a code above max back to
    // max as a side effect of showing it.
    valuetypes::Display(f, kTexts, false);
    EXPECT_EQ(f.pos, 200) << type;
  }
}

TEST(ValueTypes, RoundHalfUp) {
  // 1/96 ≈ 0.0104 rounds to three decimals as 0.010, which is the text type 0 shows for code 1.
  EXPECT_DOUBLE_EQ(valuetypes::RoundHalfUp(1.0 / 96, 3), 0.010);
  EXPECT_DOUBLE_EQ(valuetypes::RoundHalfUp(34.6, 0), 35);
  EXPECT_DOUBLE_EQ(valuetypes::RoundHalfUp(2.25, 1), 2.3);
  EXPECT_DOUBLE_EQ(valuetypes::RoundHalfUp(-2.26, 1), -2.2);  // cut toward zero
  // A negative digit count acts like zero here, so 2.5 goes up to 3.
  EXPECT_DOUBLE_EQ(valuetypes::RoundHalfUp(2.5, -4), 3);
  EXPECT_DOUBLE_EQ(valuetypes::RoundHalfUp(1e300, 3), 1e300);
}

// Every code of every range the pages use: the shown text typed back gives the
// code (or, where several codes share a text, a code of the same text), and
// the silent read agrees with the focus loss.
TEST(ValueTypes, WhatIsShownTypesBackToTheSameCode) {
  struct Range {
    NumFieldState f;
    bool byText;
  };
  // byText marks ranges where several codes show the same text, such as the CM and INCH fields,
  // where 1920 codes map to a few hundred whole units. Those ranges are compared by the text shown
  // again, not by code.
  const Range ranges[] = {
      {Field(0, 0, 1920, 0, 0, "MS"), false},
      {Field(0, 0, 1920), false},
      {Field(1, 0, 1920, 0, 0, "CM"), true},
      {Field(2, 0, 1920, 0, 0, "INCH"), true},
      {Field(10, 80, 320, 0.1, 20), false},
      {Field(11, 0, 295), false},
      {Field(23, 0, 600, 0.1, 60), false},
      {Field(23, 0, 100, 1, 120), false},
      {Field(23, 20, 80, 1, 120, "dBu"), false},
      {Field(24, 0, 420, 0.1, 30), false},
      {Field(30, 0, 420, 0.1, 30), false},
      {Field(32, 0, 420, 0.1, 30), true},
      {Field(25, 0, 66, 1, 60), false},
      {Field(5, 0, 206), false},
      {Field(14, 0, 100, 0, 0, "s"), false},
      {Field(38, 0, 100, 1, 100, "%"), false},
  };
  for (const Range& r : ranges) {
    // Every code from min to max is shown in both languages, over 21,000 texts in all, and each
    // text is read back twice.
    for (int code = r.f.min; code <= r.f.max; ++code) {
      for (bool zh : {false, true}) {
        const std::string shown = Show(r.f, code, zh);
        // The OFF text reads as the type's OFF level, which is the code itself
        // except for type 23 where the OFF code (20) is not the lowest level.
        int expected = code;
        if (r.f.type == 23 && code == 20) expected = Typed(r.f, "-100", 0);
        // Start from another code so a conversion that reads nothing fails.
        const int from = code == r.f.min ? r.f.max : r.f.min;
        const int back = Typed(r.f, shown, from);
        const int silent = Silent(r.f, shown, from);
        if (r.byText) {
          EXPECT_EQ(Show(r.f, back, zh), shown) << "type " << r.f.type << " code " << code;
        } else {
          EXPECT_EQ(back, expected) << "type " << r.f.type << " code " << code << " text " << shown;
        }
        // Type 32 has no silent read: the code stays.
        if (r.f.type == 32)
          EXPECT_EQ(silent, from);
        else
          EXPECT_EQ(silent, back) << "type " << r.f.type << " code " << code << " text " << shown;
      }
    }
  }
}

TEST(ValueTypes, WorkedCasesLandOnTheirCode) {
  EXPECT_EQ(Typed(Field(0, 0, 1920), "0.031", 0), 3);
  // −59.7 dB reads back as (−59.7 + 60) / 0.1 = 3.
  EXPECT_EQ(Typed(Field(23, 0, 600, 0.1, 60), "-59.7", 0), 3);
  EXPECT_EQ(Typed(Field(5, 0, 206), "0.6", 0), 3);
  EXPECT_EQ(Typed(Field(14, 0, 100), "0.29", 0), 29);
  // "28.85" is the text for code 0, read starting from code 100.
  EXPECT_EQ(Typed(Field(11, 0, 295), "28.85", 100), 0);
  // Type 0 past its ends: below 0 the lowest code, 20 ms and above the highest.
  EXPECT_EQ(Typed(Field(0, 0, 1920), "-1", 500), 0);
  EXPECT_EQ(Typed(Field(0, 0, 1920), "25", 500), 1920);
  EXPECT_EQ(Typed(Field(0, 0, 1920, 0, 0, "MS"), "0.010MS", 500), 1);
  // Type 23's OFF: -100 dB, the lowest code where the range ends above it.
  EXPECT_EQ(Typed(Field(23, 0, 600, 0.1, 60), "OFF", 300), 0);
  EXPECT_EQ(Typed(Field(23, 0, 600, 0.1, 60), "关闭", 300), 0);
  EXPECT_EQ(Typed(Field(23, 20, 80, 1, 120, "dBu"), "关闭", 50), 20);
  // Type 32: a voltage of zero or below is the lowest code.
  EXPECT_EQ(Typed(Field(32, 0, 420, 0.1, 30), "0", 300), 0);
  EXPECT_EQ(Typed(Field(32, 0, 420, 0.1, 30), "-3Vpp", 300), 0);
  EXPECT_EQ(Typed(Field(32, 0, 420, 0.1, 30), "OFF", 300), 420);
  // Integer types keep their integer reading, saturated before the clamp.
  EXPECT_EQ(Typed(Field(8, 20, 40000), "99999999999", 1000), 40000);
  EXPECT_EQ(Typed(Field(8, 20, 40000), "-99999999999", 1000), 20);
  // "12.9" read as an integer gives 12, inside the 0 to 100 range.
  EXPECT_EQ(Typed(Field(33, 0, 100), "12.9", 50), 12);
  EXPECT_EQ(Typed(Field(34, 20, 200, 1), "400", 50), 200);
  EXPECT_EQ(Typed(Field(34, 20, 200, 1), "91", 50), 65);
  // Types 4 and 8 know only the English OFF, which changes nothing.
  EXPECT_EQ(Typed(Field(4, 0, 100), "OFF", 40), 40);
  EXPECT_EQ(Typed(Field(8, 20, 40000), "OFF", 400), 400);
  // Type 40 reads nothing back.
  EXPECT_EQ(Typed(Field(40, 1, 191), "5", 40), 40);
}

TEST(ValueTypes, TextThatIsNotANumberChangesNothing) {
  const NumFieldState gain = Field(23, 0, 600, 0.1, 60);
  // None of these texts has a leading finite number, so both reads leave code 450 unchanged.
  for (const char* text : {"", "abc", "nan", "inf", "-inf", "1e999", ".", "--5", " ", "+", "e5", "NAN"}) {
    EXPECT_EQ(Typed(gain, text, 450), 450) << '"' << text << '"';
    EXPECT_EQ(Silent(gain, text, 450), 450) << '"' << text << '"';
  }
  // Reading stops at the first character that cannot continue a number: −5 dB gives (−5 + 60) /
  // 0.1 = 550.
  EXPECT_EQ(Typed(gain, "-5x", 450), 550);
  // Leading spaces are skipped, and the unit after the number is ignored.
  EXPECT_EQ(Typed(gain, "  -5dB", 450), 550);
  // 0 dB is (0 + 60) / 0.1 = 600, the top code.
  EXPECT_EQ(Typed(gain, "1e-999", 450), 600);  // underflow reads as zero
  // Every type from 0 to 40, given a plain 10 to 100 range, must also leave code 50 alone on these
  // texts.
  for (int type = 0; type <= 40; ++type) {
    NumFieldState f = Field(type, 10, 100, 1, 0);
    f.pos = 50;
    for (const char* text : {"", "nan", "1e999", "abc"}) {
      EXPECT_EQ(Typed(f, text, 50), 50) << "type " << type << " text " << text;
      EXPECT_EQ(Silent(f, text, 50), 50) << "type " << type << " text " << text;
    }
  }
}

// Extreme codes and limits never give undefined results (the sanitizer build
// runs this) and leave the code inside its limits.
TEST(ValueTypes, ExtremesStayDefinedAndInLimits) {
  // Each type from −1 to 41 is run with every ordered pair of extreme limits, every step and every
  // extreme code. That is 12,900 Display calls and 64,500 of each read, so the sanitizer build
  // sees any overflow.
  const int extremes[] = {INT_MIN, -1, 0, 1, INT_MAX};
  const double steps[] = {0.0, -1.0, 0.1, 1e300};
  for (int type = -1; type <= 41; ++type)
    for (int lo : extremes)
      for (int hi : extremes)
        for (double s : steps) {
          if (lo > hi) continue;
          NumFieldState f = Field(type, lo, hi, s, 60);
          for (int pos : extremes) {
            f.pos = pos;
            valuetypes::Display(f, kTexts, false);
            for (const char* text : {"5", "-1e308", "1e308", "OFF", "0"}) {
              NumFieldState g = f;
              valuetypes::CommitOnFocusLoss(g, text, true, kTexts);
              // The limit check covers types 0 to 39 other than 12, 31 and 35 to 39; the other
              // types are run only for defined behaviour.
              if (type != 40 && type >= 0 && type <= 40 && type != 12 && type != 31 && (type < 35 || type > 39)) {
                EXPECT_GE(g.pos, lo);
                EXPECT_LE(g.pos, hi);
              }
              // The silent read runs on the copy that was already committed and is checked only by
              // the sanitizer.
              valuetypes::CommitSilently(g, text, kTexts);
            }
          }
        }
}

TEST(ValueTypes, UnmodifiedTextIsReadOnlyByTheIntegerTypesThatAlwaysRead) {
  NumFieldState f = Field(4, 0, 100);
  f.pos = 40;
  // The call returns false even though pos changes to 70.
  EXPECT_FALSE(valuetypes::CommitOnFocusLoss(f, "70", false, kTexts));
  EXPECT_EQ(f.pos, 70) << "type 4 reads its text on every focus loss";
  NumFieldState g = Field(10, 80, 320, 0.1, 20);
  g.pos = 100;
  EXPECT_FALSE(valuetypes::CommitOnFocusLoss(g, "5.0", false, kTexts));
  EXPECT_EQ(g.pos, 100);
  // The edited "5.0" reads as (5.0 + 20) / 0.1 = 250, and the call returns true.
  EXPECT_TRUE(valuetypes::CommitOnFocusLoss(g, "5.0", true, kTexts));
  EXPECT_EQ(g.pos, 250);
}

TEST(ValueTypes, SilentReadLeavesOutOfRangeValues) {
  // The silent read changes the code only for values inside the range: 25 is past type 0's top,
  // while 20 is its top code, 1920.
  EXPECT_EQ(Silent(Field(0, 0, 1920), "25", 500), 500);
  EXPECT_EQ(Silent(Field(0, 0, 1920), "20", 500), 1920);
  EXPECT_EQ(Silent(Field(0, 0, 1920), "0.010", 500), 1);
  EXPECT_EQ(Silent(Field(1, 0, 1920), "900", 500), 500);
  EXPECT_EQ(Silent(Field(8, 20, 40000), "50000", 500), 500);
  // Q code 0 already shows the largest value, 28.85, so 40 lies outside the range and code 5
  // stays.
  EXPECT_EQ(Silent(Field(11, 0, 295), "40", 5), 5);
  EXPECT_EQ(Silent(Field(5, 0, 206), "0.95", 5), 5);
}

TEST(ValueTypes, RefreshOffTextBothWays) {
  NumFieldState gain = Field(23, 0, 600, 0.1, 60);
  // RefreshOffText gives the text in the requested language only when it differs; an OFF text
  // already in that language, or a plain number, gives nullopt.
  EXPECT_EQ(valuetypes::RefreshOffText(gain, "OFF", kTexts, true).value_or("-"), "关闭");
  EXPECT_EQ(valuetypes::RefreshOffText(gain, "关闭", kTexts, false).value_or("-"), "OFF");
  EXPECT_FALSE(valuetypes::RefreshOffText(gain, "OFF", kTexts, false));
  EXPECT_FALSE(valuetypes::RefreshOffText(gain, "-3.0dB", kTexts, true));
  NumFieldState ms = Field(0, 0, 1920, 0, 0, "MS");
  ms.pos = 1920;
  // For unit fields the suffix is swapped in the same way, and the number is kept.
  EXPECT_EQ(valuetypes::RefreshOffText(ms, "20.000MS", kTexts, true).value_or("-"), "20.000毫秒");
  EXPECT_EQ(valuetypes::RefreshOffText(ms, "20.000毫秒", kTexts, false).value_or("-"), "20.000MS");
}

TEST(NumberText, LeadingNumbers) {
  // LeadingNumber reads a sign, digits, a point and an exponent from the start of the text and
  // ignores the rest.
  EXPECT_EQ(numtext::LeadingNumber("-5dB"), -5.0);
  EXPECT_EQ(numtext::LeadingNumber(" +.5"), 0.5);
  EXPECT_EQ(numtext::LeadingNumber("5."), 5.0);
  EXPECT_EQ(numtext::LeadingNumber("1e3x"), 1000.0);
  // An exponent marker with no digits after it is not taken, so "1e" reads as 1.
  EXPECT_EQ(numtext::LeadingNumber("1e"), 1.0);
  EXPECT_EQ(numtext::LeadingNumber("2,5"), 2.0) << "a comma ends the number in every locale";
  // A sign must be followed directly by the number.
  EXPECT_FALSE(numtext::LeadingNumber("- 5"));
  // LeadingInt stops at the point, so ".9" gives 0, and it saturates at the int limits instead of
  // failing.
  EXPECT_EQ(numtext::LeadingInt("12.9"), 12);
  EXPECT_EQ(numtext::LeadingInt(".9"), 0);
  EXPECT_EQ(numtext::LeadingInt("99999999999999999999"), INT_MAX);
  EXPECT_EQ(numtext::LeadingInt("-99999999999999999999"), INT_MIN);
  EXPECT_FALSE(numtext::LeadingInt("inf"));
  // Fixed drops the sign of a result that prints as zero, so −0.04 gives "0.0" while −0.06 gives
  // "-0.1".
  EXPECT_EQ(numtext::Fixed(-0.04, 1), "0.0");
  EXPECT_EQ(numtext::Fixed(-0.06, 1), "-0.1");
  EXPECT_EQ(numtext::Fixed(2.5, 0), "2");  // as printf: the binary value, ties to even
}

}  // namespace
