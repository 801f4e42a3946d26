#include "calc/decimal.h"

#include <algorithm>
#include <boost/math/constants/constants.hpp>
#include <cmath>
#include <exception>

namespace calc {

namespace mp = boost::multiprecision;

const Decimal& Pi() {
  static const Decimal value = boost::math::constants::pi<Decimal>();
  return value;
}

const Decimal& NapierE() {
  static const Decimal value = boost::math::constants::e<Decimal>();
  return value;
}

const Decimal& Half() {
  static const Decimal value(0.5);
  return value;
}

const Decimal& OneEighty() {
  static const Decimal value(180.0);
  return value;
}

const Decimal& DoubleTenth() {
  static const Decimal value(0.1);
  return value;
}

const Decimal& DifferenceStep() {
  static const Decimal value = PowerOfTen(-50);
  return value;
}

const Decimal& TenTo100() {
  static const Decimal value = PowerOfTen(100);
  return value;
}

const Decimal& FlushFactor() {
  static const Decimal value = mp::pow(DoubleTenth(), 80);
  return value;
}

const Decimal& TinyResult() {
  static const Decimal value = mp::pow(DoubleTenth(), 100);
  return value;
}

bool IsPositiveInfinity(const Decimal& v) { return mp::isinf(v) && v > 0; }
bool IsNegativeInfinity(const Decimal& v) { return mp::isinf(v) && v < 0; }
bool IsInfinite(const Decimal& v) { return mp::isinf(v); }
bool IsNaN(const Decimal& v) { return mp::isnan(v); }
bool IsNonFinite(const Decimal& v) { return !mp::isfinite(v); }

std::optional<Decimal> ParseDecimal(std::string_view text) {
  // The type's own reading goes through a stream; plain integers, by far the
  // commonest numbers in a line, take the direct way.
  if (const std::optional<int64_t> value = ShortDigitsInteger(text)) return Decimal(*value);
  try {
    return Decimal(std::string(text));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string FixedText(const Decimal& v, int32_t fractionDigits) {
  const int32_t digits = std::clamp(fractionDigits, 0, kMaxFractionDigits);
  return v.str(digits, std::ios_base::fixed);
}

std::optional<int64_t> SmallInteger(const Decimal& v) {
  // Below 10^15 in magnitude every integer converts exactly.
  constexpr int64_t kMaxOrder = 14;
  if (!mp::isfinite(v) || v.is_zero() || v.backend().order() > kMaxOrder || !v.backend().isint()) {
    return std::nullopt;
  }
  return v.convert_to<int64_t>();
}

std::string HeldDigitsText(const Decimal& v) {
  if (!mp::isfinite(v) || v == 0) return FixedText(v, 0);
  const int64_t order = v.backend().order();
  Decimal rounded = mp::round(v * PowerOfTen(kHeldDigits - 1 - order));
  rounded *= PowerOfTen(order - (kHeldDigits - 1));
  const int64_t fraction = std::clamp<int64_t>(kHeldDigits - 1 - order, 0, kMaxFractionDigits);
  return rounded.str(static_cast<std::streamsize>(fraction), std::ios_base::fixed);
}

std::string DefaultText(const Decimal& v) { return v.str(); }

Decimal PowerOfTen(int64_t n) {
  // Up to 10^18 the power is an exact 64-bit integer, the same value the
  // repeated products give, without them.
  constexpr int64_t kMaxExactExponent = 18;
  if (n >= 0 && n <= kMaxExactExponent) {
    int64_t power = 1;
    for (int64_t i = 0; i < n; ++i) power *= 10;
    return Decimal(power);
  }
  return mp::pow(Decimal(10), n);
}

// The type's square root can miss an exact root in its last guard digit
// (sqrt(1156) comes out a unit of the last guard digit above 34, which would
// make a factorial refuse it). The root rounded to 100 significant digits is
// kept when its square gives the value back.
Decimal SquareRoot(const Decimal& v) {
  Decimal root = mp::sqrt(v);
  if (!mp::isfinite(root) || root <= 0) return root;
  constexpr int64_t kKeptDigits = 100;
  const int64_t order = root.backend().order();
  Decimal rounded = mp::round(root * PowerOfTen(kKeptDigits - 1 - order));
  rounded *= PowerOfTen(order - (kKeptDigits - 1));
  return rounded * rounded == v ? rounded : root;
}

}  // namespace calc
