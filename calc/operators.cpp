// ApplyOperator: numbers are computed in the slot of the left operand, whose
// code is reused for the result; monomials get their coefficients multiplied
// or divided; compound operands are wrapped. New slots are never taken here.
#include "calc/operators.h"

#include <exception>

#include "calc/cancel.h"
#include "calc/decimal.h"
#include "calc/scan.h"

namespace calc {

namespace {

bool IsMultiplication(char32_t ch) { return ch == U'*' || ch == kTimes; }
bool IsAddition(char32_t ch) { return ch == U'+' || ch == kFullWidthPlus; }
bool IsSubtraction(char32_t ch) { return ch == U'-' || ch == kFullWidthMinus; }

bool IsSymbolic(OperandKind k) { return k == OperandKind::kSymbol || k == OperandKind::kMonomial; }
bool IsTerm(OperandKind k) {
  return k == OperandKind::kNumber || IsSymbolic(k) || k == OperandKind::kCompound;
}

// The largest exponent the square-and-multiply path below takes.
constexpr int64_t kMaxShortExponent = 64;

// The exponent when it is an integer from 1 to kMaxShortExponent.
std::optional<int64_t> ShortExponent(const Decimal& exponent) {
  if (!exponent.backend().isint()) return std::nullopt;
  const int64_t n = exponent.backend().extract_signed_long_long();
  if (n < 1 || n > kMaxShortExponent) return std::nullopt;
  return n;
}

// A finite nonzero base to the power n, multiplied as the type's power routine
// multiplies it for an integer exponent: the result starts as the base when n
// is odd, the base is squared for each further bit of n and taken into the
// result where the bit is set. The routine starts an even power's result at
// one and multiplies; one times a number gives that number digit for digit
// (the product of a single leading limb 1), so the first factor is taken as
// it stands. The routine's checks and conversions before it are skipped.
Decimal ShortPower(const Decimal& base, int64_t n) {
  Decimal result;
  bool one = (n & 1) == 0;
  if (!one) result = base;
  Decimal square = base;
  for (int64_t bits = n >> 1; bits != 0; bits >>= 1) {
    square.backend() *= square.backend();
    if ((bits & 1) == 0) continue;
    if (one) {
      result = square;
      one = false;
    } else {
      result.backend() *= square.backend();
    }
  }
  return result;
}

// The power runs under a catch-all: the series routines of the decimal type
// may raise errors for arguments far out of range, and those are refusals.
std::optional<Decimal> Power(const Decimal& base, const Decimal& exponent) {
  if (boost::multiprecision::isfinite(base) && !base.is_zero()) {
    if (const std::optional<int64_t> n = ShortExponent(exponent)) return ShortPower(base, *n);
  }
  try {
    Decimal r = boost::multiprecision::pow(base, exponent);
    return r;
  } catch (...) {
    return std::nullopt;
  }
}

// Whether the sum r is so far below its left operand m that it is only
// rounding: |r| < |m| * FlushFactor(), where FlushFactor() is a little above
// 10^-80. Two nonzero numbers whose orders of ten differ by less than 79 are
// never that far apart, which spares the multiplication for nearly every sum.
constexpr int64_t kFlushOrders = 78;

bool IsRoundingResidue(const Decimal& r, const Decimal& m) {
  if (!r.is_zero() && !m.is_zero() && boost::multiprecision::isfinite(r) &&
      boost::multiprecision::isfinite(m) &&
      r.backend().order() >= m.backend().order() - kFlushOrders) {
    return false;
  }
  return Decimal(abs(r)) < Decimal(abs(m) * FlushFactor());
}

}  // namespace

std::optional<Decimal> ComputeNumbers(const CTString& line, char32_t ch, const Decimal& m,
                                      const Decimal& o) {
  return ComputeNumbers(line.flushSuppress == 0, ch, m, o);
}

std::optional<Decimal> ComputeNumbers(bool flush, char32_t ch, const Decimal& m, const Decimal& o) {
  std::optional<Decimal> r;
  if (IsMultiplication(ch)) {
    r = Decimal(m * o);
  } else if (ch == kDivide) {
    r = Decimal(m / o);
  } else if (ch == U'^') {
    r = Power(m, o);
  } else if (IsAddition(ch) || IsSubtraction(ch)) {
    r = IsAddition(ch) ? Decimal(m + o) : Decimal(m - o);
    // What is left of a sum far below its left operand is rounding, not value.
    if (flush && IsRoundingResidue(*r, m)) {
      r = Decimal(0);
    }
  }
  if (r && IsInfinite(*r)) return std::nullopt;
  return r;
}

namespace {

// Two numbers: the result replaces both operands and what lies between them.
bool CombineNumbers(CTString& line, char32_t ch, uint32_t a, uint32_t b) {
  Decimal* m = SlotAt(line, a);
  const Decimal* o = SlotAt(line, b);
  if (m == nullptr || o == nullptr) return false;
  const std::optional<Decimal> r = ComputeNumbers(line, ch, *m, *o);
  if (!r) {
    if (ch == kDivide && *o == 0) NoteRefusal(line, Reason::kDivisionByZero);
    return false;
  }
  *m = *r;
  const char32_t code = line[FirstInnerToken(line, a)];
  line.replace(a, OperandEnd(line, b) - a, 1, code);
  return true;
}

// The symbols of the span a..e-1 in their order, or nothing when the span
// holds a number other than the two coefficients (erasing it would lose its
// value).
std::optional<CodeString> SpanSymbols(const CTString& line, uint32_t a, uint32_t e, char32_t mCode,
                                      char32_t oCode) {
  CodeString symbols;
  for (uint32_t i = a; i < e; ++i) {
    const char32_t c = line[i];
    if (IsNumberRef(c) && c != mCode && c != oCode) return std::nullopt;
    if (!IsOpeningBracket(c) && ClassifyOperand(line, i) == OperandKind::kSymbol) {
      symbols.push_back(c);
    }
  }
  return symbols;
}

// A product or quotient of monomials: one group of the coefficient and the
// symbols of both operands.
bool MultiplyMonomials(CTString& line, char32_t ch, uint32_t a, uint32_t b, OperandKind cb) {
  Decimal* m = SlotAt(line, a);
  Decimal* o = SlotAt(line, b);
  Decimal p = m != nullptr ? *m : Decimal(1);
  if (IsMultiplication(ch)) {
    if (o != nullptr) p = p * *o;
  } else if (ch == kDivide) {
    if (IsSymbolic(cb)) return false;  // 2 ÷ x has no coefficient form
    if (o != nullptr) p = p / *o;
  } else {
    return false;
  }
  if (IsInfinite(p)) return false;
  const char32_t mCode = m != nullptr ? line[FirstInnerToken(line, a)] : 0;
  const char32_t oCode = o != nullptr ? line[FirstInnerToken(line, b)] : 0;
  const uint32_t e = OperandEnd(line, b);
  std::optional<CodeString> symbols = SpanSymbols(line, a, e, mCode, oCode);
  if (!symbols) return false;
  CodeString group;
  if (m != nullptr || o != nullptr) {
    *(m != nullptr ? m : o) = p;
    group.push_back(m != nullptr ? mCode : oCode);
  }
  group += *symbols;
  if (group.size() >= 2) group = U'{' + group + U'}';
  line.replace(a, e - a, group);
  return true;
}

// A single code that classifies as a symbol: no blank, digit, bracket,
// operator, result mark, command or number reference.
bool IsSymbolCode(char32_t c) {
  return CTString::CharClass(c) == 1 && !IsOpeningBracket(c) && !IsClosingBracket(c) &&
         !IsOperatorChar(c) && c != kResultMark && !IsCommandCode(c) && !IsNumberRef(c);
}

// A monomial as MultiplyMonomials builds it: the coefficient's slot and code
// (none when there is no coefficient) and the symbols in their order.
struct FlatMonomial {
  Decimal* coefficient = nullptr;
  char32_t code = 0;
  CodeString symbols;

  CodeString Written() const {
    const size_t size = symbols.size() + (coefficient != nullptr ? 1 : 0);
    CodeString group;
    group.reserve(size + 2);
    if (size >= 2) group.push_back(U'{');
    if (coefficient != nullptr) group.push_back(code);
    group.append(symbols);
    if (size >= 2) group.push_back(U'}');
    return group;
  }
};

// The monomial at a..end-1 when it is a number, a symbol, or a group without
// blanks of an optional coefficient and symbols, two codes or more.
std::optional<FlatMonomial> ReadFlatMonomial(CTString& line, uint32_t a, uint32_t end) {
  uint32_t from = a;
  uint32_t to = end;
  if (end - a >= 4 && line[a] == U'{' && line[end - 1] == U'}') {
    ++from;
    --to;
  } else if (end - a != 1) {
    return std::nullopt;
  }
  FlatMonomial m;
  for (uint32_t i = from; i < to; ++i) {
    const char32_t c = line[i];
    if (i == from && IsNumberRef(c)) {
      m.coefficient = line.Context().NumberSlot(c);
      if (m.coefficient == nullptr) return std::nullopt;
      m.code = c;
    } else if (IsSymbolCode(c)) {
      m.symbols.push_back(c);
    } else {
      return std::nullopt;
    }
  }
  return m;
}

// One step of MultiplyMonomials on a flat monomial and the single code at b:
// false, with nothing changed, where it would refuse or where the two
// numbers would be combined as numbers instead.
bool MultiplyFlat(CTString& line, FlatMonomial& m, char32_t ch, uint32_t b) {
  const char32_t c = line[b];
  Decimal* o = IsNumberRef(c) ? line.Context().NumberSlot(c) : nullptr;
  const bool symbol = IsSymbolCode(c);
  if (o == nullptr && !symbol) return false;
  if (o != nullptr && m.symbols.empty()) return false;
  Decimal p = m.coefficient != nullptr ? *m.coefficient : Decimal(1);
  if (IsMultiplication(ch)) {
    if (o != nullptr) p = p * *o;
  } else if (ch == kDivide) {
    if (symbol) return false;
    p = p / *o;
  } else {
    return false;
  }
  if (IsInfinite(p)) return false;
  if (m.coefficient == nullptr && o != nullptr) {
    m.coefficient = o;
    m.code = c;
  }
  if (m.coefficient != nullptr) *m.coefficient = p;
  if (symbol) m.symbols.push_back(c);
  return true;
}

}  // namespace

std::optional<uint32_t> CombineMonomialRun(CTString& line, uint32_t a, uint32_t aEnd,
                                           uint32_t levelEnd, bool (*joins)(char32_t)) {
  std::optional<FlatMonomial> m = ReadFlatMonomial(line, a, aEnd);
  if (!m) return std::nullopt;
  std::optional<uint32_t> spanEnd;
  // The line is not edited until the end, so every position found stays valid.
  for (uint32_t end = aEnd;;) {
    const uint32_t op = Next(line, end);
    const uint32_t b = joins != nullptr ? Next(line, op + 1) : op;
    if (b >= levelEnd || (joins != nullptr && !joins(line[op]))) break;
    OfferProgress(line);
    if (!MultiplyFlat(line, *m, joins != nullptr ? line[op] : U'*', b)) break;
    end = b + 1;
    spanEnd = end;
  }
  if (spanEnd) line.replace(a, *spanEnd - a, m->Written());
  return spanEnd;
}

bool ApplyOperator(CTString& line, std::optional<uint32_t> op, uint32_t a, uint32_t b) {
  return ApplyOperatorTo(line, op, a, ClassifyOperand(line, a), b) != Applied::kRefused;
}

std::optional<uint32_t> CombineNumberRun(CTString& line, uint32_t a, uint32_t op, uint32_t b,
                                         uint32_t levelEnd, bool (*joins)(char32_t)) {
  Decimal* m = SlotAt(line, a);
  if (m == nullptr) return std::nullopt;
  std::optional<uint32_t> spanEnd;
  // The line is not edited, so every position found on the way stays valid.
  while (ClassifyOperand(line, b) == OperandKind::kNumber) {
    const Decimal* o = SlotAt(line, b);
    if (o == nullptr) break;
    const std::optional<Decimal> r = ComputeNumbers(line, line[op], *m, *o);
    if (!r) break;
    *m = *r;
    spanEnd = OperandEnd(line, b);
    op = Next(line, *spanEnd);
    b = NextOperand(line, op);
    if (b >= levelEnd || !joins(line[op])) break;
  }
  return spanEnd;
}

Applied ApplyOperatorTo(CTString& line, std::optional<uint32_t> op, uint32_t a, OperandKind ca,
                        uint32_t b) {
  return ApplyOperatorTo(line, op, a, ca, b, ClassifyOperand(line, b));
}

Applied ApplyOperatorTo(CTString& line, std::optional<uint32_t> op, uint32_t a, OperandKind ca,
                        uint32_t b, OperandKind cb) {
  const char32_t ch = op ? line.At(*op) : U'*';
  if (ca == OperandKind::kNumber && cb == OperandKind::kNumber) {
    return CombineNumbers(line, ch, a, b) ? Applied::kComputed : Applied::kRefused;
  }
  if ((ca == OperandKind::kNumber && IsSymbolic(cb)) ||
      (IsSymbolic(ca) && (cb == OperandKind::kNumber || IsSymbolic(cb)))) {
    // Only products and quotients have a coefficient form: a power or sum of
    // a symbol is refused before any slot is looked at.
    if (!IsMultiplication(ch) && ch != kDivide) return Applied::kRefused;
    return MultiplyMonomials(line, ch, a, b, cb) ? Applied::kComputed : Applied::kRefused;
  }
  if (!Wraps(ch, ca, cb)) return Applied::kRefused;
  WrapInBraces(line, a, OperandEnd(line, b));
  return Applied::kWrapped;
}

bool Wraps(char32_t ch, OperandKind ca, OperandKind cb) {
  if (ca == OperandKind::kNumber && cb == OperandKind::kNumber) return false;
  if ((ca == OperandKind::kNumber && IsSymbolic(cb)) ||
      (IsSymbolic(ca) && (cb == OperandKind::kNumber || IsSymbolic(cb)))) {
    return false;
  }
  return IsTerm(ca) && IsTerm(cb) && !IsAddition(ch) && !IsSubtraction(ch);
}

}  // namespace calc
