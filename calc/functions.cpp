// \sqrt, the nine trigonometric and hyperbolic functions, the absolute value,
// \exp, \log and \ln of a number, and the functions of two numbers (the n-th
// root, the binomial coefficient, the logarithm to a base). Each handler computes its value on a
// local copy and commits it only on success: the value goes into the argument's slot, and the
// command with its argument is replaced by that slot's code. Any error raised by a numeric routine
// counts as a refusal and leaves the line as it was.
#include <boost/math/constants/constants.hpp>
#include <optional>

#include "calc/commands.h"
#include "calc/handlers.h"
#include "calc/scan.h"

namespace calc {

namespace mp = boost::multiprecision;

namespace {

// Stores the value into the slot of the argument and replaces the command at
// c, with its argument, by the slot's code.
void CommitResult(CTString& line, uint32_t c, uint32_t arg, const Decimal& value) {
  *SlotAt(line, arg) = value;
  const char32_t code = line[FirstInnerToken(line, arg)];
  line.replace(c, OperandEnd(line, c) - c, 1, code);
}

// The slot of an argument that is a number, or null. A number reference
// whose slot is not in use counts as no number.
const Decimal* NumberArgument(CTString& line, uint32_t arg) {
  if (ClassifyOperand(line, arg) != OperandKind::kNumber) return nullptr;
  return SlotAt(line, arg);
}

// The value of the function with the code at c.
Decimal ApplyFunction(char32_t command, const Decimal& x) {
  switch (static_cast<Command>(command - kCommandBase)) {
    case Command::kSin:
      return mp::sin(x);
    case Command::kCos:
      return mp::cos(x);
    case Command::kTan:
      return mp::tan(x);
    case Command::kAsin:
      return mp::asin(x);
    case Command::kAcos:
      return mp::acos(x);
    case Command::kAtan:
      return mp::atan(x);
    case Command::kCosh:
      return mp::cosh(x);
    case Command::kSinh:
      return mp::sinh(x);
    case Command::kTanh:
      return mp::tanh(x);
    case Command::kAbs:
      return mp::abs(x);
    case Command::kExp:
      return mp::exp(x);
    default:
      return std::numeric_limits<Decimal>::quiet_NaN();
  }
}

// The position of the first degree sign inside the argument that directly
// follows a number, or nothing. Every code of the argument is looked at, not
// only token starts.
std::optional<uint32_t> DegreeSign(const CTString& line, uint32_t arg) {
  const uint32_t end = OperandEnd(line, arg);
  for (uint32_t i = arg; i + 1 < end; ++i) {
    if (ClassifyOperand(line, i) == OperandKind::kNumber && line[i + 1] == kDegree) return i + 1;
  }
  return std::nullopt;
}

// Huge results become infinite with their sign, tiny ones zero, so that
// for instance the sine of π is exactly 0.
Decimal BoundResult(Decimal r) {
  if (mp::abs(r) >= TenTo100()) r = r / 0;
  if (mp::abs(r) < TinyResult()) r = 0;
  return r;
}

// What the handler of a function of one number computes for x (in degrees
// when `degrees`): the value it commits, or nothing where it refuses, with
// `domain` where it notes the argument as outside the function's domain.
struct FunctionResult {
  std::optional<Decimal> value;
  bool domain = false;
};

FunctionResult SquareRootOf(const Decimal& x) {
  Decimal root;
  try {
    root = SquareRoot(x);
  } catch (...) {
    return {};
  }
  if (IsNonFinite(root)) return {std::nullopt, true};  // also the root of a negative number
  return {root};
}

FunctionResult LogarithmOf(char32_t command, const Decimal& x) {
  Decimal r;
  try {
    r = mp::log(x);
    if (IsCommand(command, Command::kLog)) r = r / boost::math::constants::ln_ten<Decimal>();
  } catch (...) {
    return {};
  }
  if (IsNonFinite(r)) return {std::nullopt, true};  // the logarithm of 0 or of a negative number
  return {r};
}

FunctionResult ElementaryOf(char32_t command, const Decimal& argument, bool degrees) {
  Decimal r;
  try {
    Decimal x = argument;
    if (degrees) x = x * Pi() / OneEighty();
    r = BoundResult(ApplyFunction(command, x));
  } catch (...) {
    return {};
  }
  // Infinite and not-a-number values of the trigonometric and hyperbolic
  // functions are kept; e to a power too large to hold is refused like any
  // overflow.
  if (IsCommand(command, Command::kExp) && IsNonFinite(r)) return {};
  return {r};
}

}  // namespace

std::optional<Decimal> FunctionValue(char32_t command, const Decimal& x) {
  const CommandRow* row = FindCommand(command);
  if (row == nullptr) return std::nullopt;
  FunctionResult result;
  switch (row->command) {
    case Command::kSqrt:
      result = SquareRootOf(x);
      break;
    case Command::kLog:
    case Command::kLn:
      result = LogarithmOf(command, x);
      break;
    case Command::kSin:
    case Command::kCos:
    case Command::kTan:
    case Command::kAsin:
    case Command::kAcos:
    case Command::kAtan:
    case Command::kCosh:
    case Command::kSinh:
    case Command::kTanh:
    case Command::kAbs:
    case Command::kExp:
      result = ElementaryOf(command, x, false);
      break;
    default:
      return std::nullopt;
  }
  if (!result.value || IsNonFinite(*result.value)) return std::nullopt;
  return result.value;
}

bool SquareRootHandler(CTString& line, uint32_t c, uint32_t arg) {
  const Decimal* x = NumberArgument(line, arg);
  if (x == nullptr) return false;
  const FunctionResult root = SquareRootOf(*x);
  if (!root.value) {
    if (root.domain) NoteRefusal(line, Reason::kDomain);
    return false;
  }
  CommitResult(line, c, arg, *root.value);
  return true;
}

// A degree sign right after the number inside the argument group of \sin,
// \cos or \tan turns degrees into radians. The sign is only removed when the
// argument is then a number, so a refused call keeps the text as typed.
bool ElementaryFunctionHandler(CTString& line, uint32_t c, uint32_t arg) {
  const char32_t command = line[c];
  std::optional<uint32_t> degree;
  const CommandRow* row = FindCommand(command);
  if (row != nullptr && row->takesDegrees && ClassifyOperand(line, arg) == OperandKind::kMonomial) {
    degree = DegreeSign(line, arg);
    if (degree) line.erase(*degree, 1);
  }
  const auto restore = [&] {
    if (degree) line.insert(size_t{*degree}, 1, kDegree);
    return false;
  };
  const Decimal* slot = NumberArgument(line, arg);
  if (slot == nullptr) return restore();
  const FunctionResult r = ElementaryOf(command, *slot, degree.has_value());
  if (!r.value) return restore();
  CommitResult(line, c, arg, *r.value);
  return true;
}

bool LogarithmHandler(CTString& line, uint32_t c, uint32_t arg) {
  const Decimal* x = NumberArgument(line, arg);
  if (x == nullptr) return false;
  const FunctionResult r = LogarithmOf(line[c], *x);
  if (!r.value) {
    if (r.domain) NoteRefusal(line, Reason::kDomain);
    return false;
  }
  CommitResult(line, c, arg, *r.value);
  return true;
}

namespace {

bool IsInteger(const Decimal& v) { return !IsNonFinite(v) && mp::trunc(v) == v; }

// The n-th root; an odd integer root of a negative number is negative.
Decimal NthRoot(const Decimal& n, const Decimal& x) {
  if (n == 0) return std::numeric_limits<Decimal>::quiet_NaN();
  if (x < 0 && IsInteger(n) && !IsInteger(Decimal(n / 2))) {
    return -mp::pow(Decimal(-x), Decimal(1 / n));
  }
  return mp::pow(x, Decimal(1 / n));
}

// Binomial coefficients of integers 0 <= k <= n, built as a running product
// of at most kMaxBinomialSteps factors.
constexpr int32_t kMaxBinomialSteps = 100000;

Decimal Binomial(const Decimal& n, const Decimal& k) {
  const Decimal nan = std::numeric_limits<Decimal>::quiet_NaN();
  if (!IsInteger(n) || !IsInteger(k) || k < 0 || n < k) return nan;
  const Decimal m = mp::min(k, Decimal(n - k));
  if (m > kMaxBinomialSteps) return nan;
  Decimal r = 1;
  const auto steps = m.convert_to<int32_t>();
  for (int32_t i = 1; i <= steps; ++i) r = r * (n - m + i) / i;
  return mp::round(r);
}

Decimal LogarithmToBase(const Decimal& base, const Decimal& x) {
  if (base <= 0 || base == 1 || x <= 0) return std::numeric_limits<Decimal>::quiet_NaN();
  return mp::log(x) / mp::log(base);
}

}  // namespace

bool TwoNumberHandler(CTString& line, uint32_t c, uint32_t first, uint32_t second) {
  const Decimal* a = NumberArgument(line, first);
  const Decimal* b = NumberArgument(line, second);
  if (a == nullptr || b == nullptr) return false;
  Decimal r;
  try {
    if (IsCommand(line[c], Command::kRoot)) r = NthRoot(*a, *b);
    if (IsCommand(line[c], Command::kBinom)) r = Binomial(*a, *b);
    if (IsCommand(line[c], Command::kLogBase)) r = LogarithmToBase(*a, *b);
  } catch (...) {
    return false;
  }
  if (IsNonFinite(r)) {  // outside the domain, or too large
    NoteRefusal(line, Reason::kDomain);
    return false;
  }
  CommitResult(line, c, first, BoundResult(r));
  return true;
}

}  // namespace calc
