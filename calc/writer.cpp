#include "calc/writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/cancel.h"
#include "calc/codes.h"
#include "calc/commands.h"
#include "text/debug_assert.h"

namespace calc {

namespace {

namespace mp = boost::multiprecision;

// 10^(10^k) for k = 0, 1, ...; past the range of Decimal the entries are
// infinite (10^(10^8) already is).
constexpr size_t kPowerCount = 12;

const Decimal& TenToTenTo(size_t k) {
  static const std::array<Decimal, kPowerCount> powers = [] {
    std::array<Decimal, kPowerCount> p;
    p[0] = 10;
    for (size_t i = 1; i < kPowerCount; ++i) p[i] = mp::pow(p[i - 1], 10);
    return p;
  }();
  return powers[k < kPowerCount ? k : kPowerCount - 1];
}

// Values of magnitude 10 or more: each cycle divides by the largest
// 10^(10^j) not above |v|, until |v| < 10. Returns the decades removed.
int32_t ScaleDown(Decimal& v) {
  int32_t e = 0;
  for (;;) {
    int32_t step = 0;
    size_t k = 0;
    while (mp::abs(v) >= TenToTenTo(k)) {
      step = step == 0 ? 1 : step * 10;
      const bool bigIsInfinite = IsInfinite(TenToTenTo(k + 1));
      ++k;
      if (bigIsInfinite) break;
    }
    e += step;
    if (k == 0) return e;
    v /= TenToTenTo(k - 1);
  }
}

// Values of magnitude below 1: each cycle multiplies by the largest
// 10^(10^j) that keeps |v| below 10, until |v| >= 1. Returns the (negative)
// decades added.
int32_t ScaleUp(Decimal& v) {
  int32_t e = 0;
  for (;;) {
    int32_t step = 0;
    size_t k = 0;
    while (mp::abs(v) * TenToTenTo(k) < 10) {
      step = step == 0 ? -1 : step * 10;
      ++k;
    }
    e += step;
    if (k == 0) return e;
    v *= TenToTenTo(k - 1);
  }
}

// 10^e for the exponents a number format commonly holds, made once: every
// written line needs two of them.
constexpr int32_t kTabledExponents = 41;

const Decimal* TabledPowerOfTen(int32_t e) {
  static const std::array<Decimal, kTabledExponents> powers = [] {
    std::array<Decimal, kTabledExponents> p;
    for (int32_t i = 0; i < kTabledExponents; ++i) p[static_cast<size_t>(i)] = PowerOfTen(i);
    return p;
  }();
  return e >= 0 && e < kTabledExponents ? &powers[static_cast<size_t>(e)] : nullptr;
}

// The two bounds of a number format: 10^smallExponent and 10^largeExponent,
// from the table or made for the format.
class Bounds {
 public:
  explicit Bounds(const NumberFormat& format)
      : small_(Power(format.smallExponent, ownSmall_)), large_(Power(format.largeExponent, ownLarge_)) {}
  Bounds(const Bounds&) = delete;
  Bounds& operator=(const Bounds&) = delete;

  const Decimal& Small() const { return *small_; }
  const Decimal& Large() const { return *large_; }

 private:
  static const Decimal* Power(int32_t e, std::optional<Decimal>& own) {
    if (const Decimal* tabled = TabledPowerOfTen(e)) return tabled;
    return &own.emplace(PowerOfTen(e));
  }

  std::optional<Decimal> ownSmall_;
  std::optional<Decimal> ownLarge_;
  const Decimal* small_;
  const Decimal* large_;
};

// Whether |1 / v| exceeds the small bound. The orders of v and the bound
// decide it without the division unless they lie within one decade of each
// other: with |v| in [10^o, 10^(o+1)), |1 / v| lies in (10^(-o-1), 10^(-o)],
// and the bound in [10^b, 10^(b+1)).
bool BelowSmallBound(const Decimal& v, const Decimal& small) {
  if (IsNonFinite(v) || v.is_zero() || IsNonFinite(small) || small <= 0) {
    return mp::abs(Decimal(1 / v)) > small;
  }
  const int64_t o = v.backend().order();
  const int64_t b = small.backend().order();
  if (-o <= b - 1) return false;
  if (-o - 1 >= b + 1) return true;
  return mp::abs(Decimal(1 / v)) > small;
}

// The exponent to write for v, scaling v to its mantissa when there is one.
// Zero passes the small test (its reciprocal is infinite) and scales to 0.
int32_t ExponentToWrite(Decimal& v, const Bounds& bounds) {
  if (IsNaN(v)) return 0;
  if (BelowSmallBound(v, bounds.Small())) return ScaleToMantissa(v);
  if (mp::abs(v) >= bounds.Large()) return ScaleToMantissa(v);
  return 0;
}

// Removes the zeros after the point, and the point when nothing follows it.
void TrimFraction(std::string& s) {
  if (s.find('.') == std::string::npos) return;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
}

CodeString Widen(const std::string& s) { return CodeString(s.begin(), s.end()); }

// Whether the distance of v from an integer is small enough for NearInteger.
bool CloseEnough(const Decimal& distance, int32_t fractionDigits) {
  return distance.is_zero() || distance.backend().order() <= -int64_t{fractionDigits} - 2;
}

#ifdef TEXCALC_ASSERTIONS
// NearInteger through the type's rounding to the nearest integer.
std::optional<int64_t> NearIntegerByRounding(const Decimal& v, int32_t fractionDigits) {
  const Decimal nearest = mp::round(v);
  if (!CloseEnough(Decimal(v - nearest), fractionDigits)) return std::nullopt;
  return nearest.convert_to<int64_t>();
}
#endif

// The integer nearest v when v lies closer to it than a tenth of the last
// fraction digit written, so that its fixed text rounds to the integer and
// its zeros are trimmed away (a negative value that rounds to zero is written
// 0); nothing otherwise, and for every digit asked (none given). That close,
// the integer is v without its fraction, or the next one from zero when the
// fraction is more than a half, so no sum with a half is needed to find it.
std::optional<int64_t> NearInteger(const Decimal& v, int32_t fractionDigits) {
  constexpr int64_t kMaxOrder = 14;
  if (fractionDigits <= 0 || !mp::isfinite(v) || v.is_zero() || v.backend().order() > kMaxOrder) {
    return std::nullopt;
  }
  const Decimal whole = mp::trunc(v);
  const Decimal fraction = v - whole;
  std::optional<int64_t> near;
  if (CloseEnough(fraction, fractionDigits)) {
    near = whole.convert_to<int64_t>();
  } else if (mp::abs(fraction) > Half()) {
    const int64_t next = whole.convert_to<int64_t>() + (v < 0 ? -1 : 1);
    if (CloseEnough(Decimal(v - next), fractionDigits)) near = next;
  }
#ifdef TEXCALC_ASSERTIONS
  TEXCALC_ASSERT(near == NearIntegerByRounding(v, fractionDigits));
#endif
  return near;
}

// Whether an integer of magnitude 1 or more is written without a power of
// ten: it is not below the small bound, whose reciprocal is then at least 1,
// nor at or above the large one.
bool IntegerWrittenPlainly(const Decimal& v, const Bounds& bounds) {
  return bounds.Small() >= 1 && mp::abs(v) < bounds.Large();
}

// The classic style writes a power of ten as one brace group with the sign
// ×, so that a following superscript applies to the whole number; the
// standard style writes TeX's own \times and \infty, which every renderer
// reads.
CodeString TextOf(const Decimal& value, const NumberFormat& format, const Bounds& bounds,
                  OutputStyle style) {
  // An integer is its digits in any number of fraction digits; writing them
  // directly spares the stream the type's own formatting goes through.
  if (const std::optional<int64_t> n = SmallInteger(value); n && IntegerWrittenPlainly(value, bounds)) {
    return Widen(std::to_string(*n));
  }
  Decimal v = value;
  const int32_t e = ExponentToWrite(v, bounds);
  if (e == 0) {
    if (const std::optional<int64_t> n = NearInteger(v, format.fractionDigits)) {
      return Widen(std::to_string(*n));
    }
  }
  std::string s =
      format.fractionDigits <= 0 ? HeldDigitsText(v) : FixedText(v, format.fractionDigits);
  TrimFraction(s);
  if (s == "-0") s = "0";  // a negative value that rounds to zero
  const bool standard = style == OutputStyle::kStandard;
  if (standard && IsInfinite(v)) return v < 0 ? U"-\\infty" : U"\\infty";
  if (e == 0) return Widen(s);
  const CodeString exponent = U"10^{" + Widen(std::to_string(e)) + U"}";
  if (standard) return Widen(s) + U" \\times " + exponent;
  return U"{" + Widen(s) + kTimes + exponent + U"}";
}

// Room a written line is given for the codes that grow into longer texts (a
// name's letters, a command's name), so that a short line grows in place.
constexpr size_t kWrittenRoom = 32;

// Restoring stored texts: the texts behind fragment and name references, with the references
// inside them restored in turn, depth first, as if each text were put in the
// line and scanned again. A reference without an entry stays. So that the
// pass ends on any line, a reference met inside its own text stays too, and
// once the line has grown past kMaxRestoredLength no further text is put in.
constexpr size_t kMaxRestoredLength = size_t{1} << 22;

const CodeString* StoredText(const CalcContext& context, char32_t c) {
  // Fragment and name references take one range of codes: one comparison
  // passes over every other code.
  static_assert(kNameRefBase == kFragmentRefBase + kFragmentCapacity);
  if (static_cast<uint32_t>(c - kFragmentRefBase) >= kFragmentCapacity + kNameCapacity) {
    return nullptr;
  }
  if (context.HasFragment(c)) return &context.FragmentText(c);
  if (context.HasName(c)) return &context.NameText(c);
  return nullptr;
}

struct Expansion {
  const CodeString* text;
  size_t pos;
  char32_t code;
};

bool IsExpanding(const std::vector<Expansion>& stack, char32_t c) {
  for (const Expansion& x : stack) {
    if (x.code == c) return true;
  }
  return false;
}

void RestoreStoredTexts(CTString& line) {
  const CalcContext& context = line.Context();
  const auto first = std::find_if(line.begin(), line.end(), [&context](char32_t c) {
    return StoredText(context, c) != nullptr;
  });
  if (first == line.end()) return;
  // The codes before the first stored text stay as they are.
  const auto copied = static_cast<size_t>(first - line.begin());
  const CodeString source = std::move(line.Codes());
  CodeString out(source, 0, copied);
  out.reserve(source.size() + kWrittenRoom);
  std::vector<Expansion> stack{{&source, copied, 0}};
  while (!stack.empty()) {
    Expansion& top = stack.back();
    if (top.pos == top.text->size()) {
      stack.pop_back();
      continue;
    }
    const char32_t c = (*top.text)[top.pos++];
    const CodeString* stored = StoredText(context, c);
    if (stored && out.size() < kMaxRestoredLength && !IsExpanding(stack, c)) {
      stack.push_back({stored, 0, c});
    } else {
      out.push_back(c);
    }
  }
  line.Codes() = std::move(out);
}

// Writing codes: the result mark and the command codes, by the style's name.
std::u32string_view CodeText(char32_t c, OutputStyle style) {
  if (c == kResultMark) return U"=";
  if (!IsCommandCode(c)) return {};
  const CommandRow* row = FindCommand(c);
  if (row == nullptr) return {};
  return style == OutputStyle::kStandard ? row->standard : row->classic;
}

// For a command whose row writes its first argument group in brackets of its
// own (\sqrt[n]{x}): the positions of that group's braces, or none when no
// group closes after the code.
std::optional<std::pair<size_t, size_t>> FirstGroup(const CTString& line, size_t c) {
  size_t g = c + 1;
  while (g < line.size() && line[g] == U' ') ++g;
  if (g >= line.size() || line[g] != U'{') return std::nullopt;
  int32_t depth = 0;
  for (size_t q = g; q < line.size(); ++q) {
    if (line[q] == U'{') ++depth;
    if (line[q] == U'}' && --depth == 0) return std::pair{g, q};
  }
  return std::nullopt;
}

void WriteCodes(CTString& line, OutputStyle style) {
  const auto first = std::find_if(line.begin(), line.end(),
                                  [style](char32_t c) { return !CodeText(c, style).empty(); });
  if (first == line.end()) return;
  // The codes before the first one written stay as they are.
  const auto copied = static_cast<size_t>(first - line.begin());
  CodeString out(line, 0, copied);
  out.reserve(line.size() + kWrittenRoom);
  // Closing braces to be written as a row's closing text, nearest last.
  std::vector<std::pair<size_t, std::u32string_view>> closers;
  for (size_t p = copied; p < line.size(); ++p) {
    const char32_t c = line[p];
    if (!closers.empty() && closers.back().first == p) {
      out.append(closers.back().second);
      closers.pop_back();
      continue;
    }
    const std::u32string_view text = CodeText(c, style);
    if (text.empty()) {
      out.push_back(c);
      continue;
    }
    out.append(text);
    const CommandRow* row = FindCommand(c);
    if (row == nullptr || row->firstGroupClose.empty()) continue;
    if (const auto group = FirstGroup(line, p)) {
      closers.emplace_back(group->second, row->firstGroupClose);
      p = group->first;  // the opening brace is not written
    }
  }
  line.Codes() = std::move(out);
}

// Writing numbers: every number reference that names a slot in use.
void WriteNumbers(CTString& line) {
  const CalcContext& context = line.Context();
  const auto first = std::find_if(line.begin(), line.end(), [&context](char32_t c) {
    return context.NumberSlot(c) != nullptr;
  });
  if (first == line.end()) return;
  const NumberFormat& format = line.Context().Run().format;
  const Bounds bounds(format);
  // The codes before the first number stay as they are.
  const auto copied = static_cast<size_t>(first - line.begin());
  CodeString out(line, 0, copied);
  out.reserve(line.size() + 16);
  for (const char32_t c : std::u32string_view(line).substr(copied)) {
    if (const Decimal* slot = context.NumberSlot(c)) {
      OfferProgress(line);
      out += TextOf(*slot, format, bounds, OutputStyle::kClassic);
    } else {
      out.push_back(c);
    }
  }
  line.Codes() = std::move(out);
}

}  // namespace

void WriteLineAsTex(CTString& line, OutputStyle style) {
  RestoreStoredTexts(line);
  WriteCodes(line, style);
  WriteNumbers(line);
}

uint32_t WriteNumber(CTString& line, uint32_t position) {
  const Decimal* slot = line.Context().NumberSlot(line.At(position));
  if (!slot) return position + 1;
  const CodeString text = NumberText(*slot, line.Context().Run().format);
  line.replace(position, 1, text);
  return position + static_cast<uint32_t>(text.size());
}

CodeString NumberText(const Decimal& value, const NumberFormat& format, OutputStyle style) {
  return TextOf(value, format, Bounds(format), style);
}

int32_t ScaleToMantissa(Decimal& value) {
  if (IsNonFinite(value) || value == 0) return 0;
  const int32_t down = ScaleDown(value);
  return down + ScaleUp(value);
}

}  // namespace calc
