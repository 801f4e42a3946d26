// The calculator's number: a decimal floating-point value with 100
// significant digits (more are carried as guard digits) and a 32-bit exponent,
// and the numeric helpers and constants every calculator stage shares.
// Infinities and not-a-number are ordinary values: operations that produce
// them are refused or stored as each stage decides.
#pragma once

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calc {

using Decimal =
    boost::multiprecision::number<boost::multiprecision::cpp_dec_float<100, std::int32_t>,
                                  boost::multiprecision::et_on>;

// Constants, computed once.
const Decimal& Pi();              // pi at the type's precision
const Decimal& NapierE();         // e at the type's precision
const Decimal& Half();            // 0.5, from the double 0.5
const Decimal& OneEighty();       // 180, from the double 180.0
const Decimal& DoubleTenth();     // t: the double closest to 0.1, converted exactly
const Decimal& DifferenceStep();  // 10^-50
const Decimal& TenTo100();        // 10^100, the bound above which a function result is infinite
const Decimal& FlushFactor();     // t^80: sums below |left| * t^80 are flushed to zero
const Decimal& TinyResult();      // t^100: function results below it become zero

bool IsPositiveInfinity(const Decimal& v);
bool IsNegativeInfinity(const Decimal& v);
bool IsInfinite(const Decimal& v);
bool IsNaN(const Decimal& v);
// Infinite or not-a-number.
bool IsNonFinite(const Decimal& v);

// The integer of a text of 1 to 18 ASCII digits: below 2^63, so it is exact
// and converts to the value the text parses to; nothing for any other text.
template <typename Char>
std::optional<int64_t> ShortDigitsInteger(std::basic_string_view<Char> text) {
  constexpr size_t kShortDigits = 18;
  if (text.empty() || text.size() > kShortDigits) return std::nullopt;
  int64_t value = 0;
  for (const Char c : text) {
    if (c < Char('0') || c > Char('9')) return std::nullopt;
    value = value * 10 + static_cast<int64_t>(c - Char('0'));
  }
  return value;
}

// Parses decimal text ("12.5", "1000"); nothing when the text is not a number.
std::optional<Decimal> ParseDecimal(std::string_view text);

// Fixed-point text with `fractionDigits` digits after the point, rounded to
// nearest with exact ties to even; 0 asks for every digit the value holds.
// "inf", "-inf" and "nan" for the special values. A negative count is taken as
// 0 and a count above kMaxFractionDigits as that maximum, since the digits
// beyond it can only be zeros of a value written plainly.
constexpr int32_t kMaxFractionDigits = 1000;
std::string FixedText(const Decimal& v, int32_t fractionDigits);

// The digits a value holds in fixed notation: rounded to kHeldDigits
// significant digits, since the type's guard digits beyond them are not
// exact. Special values have the names FixedText gives them.
constexpr int64_t kHeldDigits = 100;
std::string HeldDigitsText(const Decimal& v);

// The default text form (all digits, default format), as used to classify values.
// The value of a nonzero integer below 10^15 in magnitude; nothing for any
// other value.
std::optional<int64_t> SmallInteger(const Decimal& v);

std::string DefaultText(const Decimal& v);

// 10^n for an integer n (1 / 10^-n for negative n).
Decimal PowerOfTen(int64_t n);

// The square root through the type's own square root: exact where the root
// has at most 100 significant digits, otherwise accurate to the guard digits.
// Not-a-number for a negative value.
Decimal SquareRoot(const Decimal& v);

}  // namespace calc
