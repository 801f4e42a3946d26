// Factorial and power, applied strictly from the left with equal rank. A
// factorial is computed in the slot of its operand by repeated
// multiplication, so it is bounded: only integers from 0 to 100000.
#include "calc/decimal.h"
#include "calc/level_end.h"
#include "calc/operators.h"
#include "calc/passes.h"
#include "calc/scan.h"

namespace calc {

namespace {

constexpr uint32_t kLargestFactorial = 100000;

bool IsFactorialSign(char32_t c) { return c == U'!' || c == kFullWidthBang; }

bool IsFactorialArgument(const Decimal& x) {
  // Every comparison with not-a-number is false, so it fails here too.
  return x >= 0 && x <= kLargestFactorial && Decimal(trunc(x)) == x;
}

}  // namespace

bool FactorialHandler(CTString& line, uint32_t a, uint32_t bang) {
  if (ClassifyOperand(line, a) != OperandKind::kNumber) return false;
  Decimal* x = SlotAt(line, a);
  if (x == nullptr || !IsFactorialArgument(*x)) return false;
  const uint32_t n = x->convert_to<uint32_t>();
  Decimal product(1);
  for (uint32_t k = n; k > 0; --k) product *= Decimal(k);
  if (IsInfinite(product)) return false;
  *x = product;
  line.erase(bang, 1);
  return true;
}

bool PostfixPowerPass(CTString& line, uint32_t start) {
  LevelEnd level(line, start);
  uint32_t a = Next(line, start);
  while (a < level.Get()) {
    const uint32_t b = NextOperand(line, a);
    if (b >= level.Get()) break;
    const uint32_t length = line.Length();
    if (IsFactorialSign(line[b])) {
      if (FactorialHandler(line, a, b)) {
        level.Edited(b + 1, true, length);
        continue;
      }
      const uint32_t spanEnd = OperandEnd(line, b);
      WrapInBraces(line, a, spanEnd);
      level.Edited(spanEnd, true, length);
      a = NextOperand(line, a);
      continue;
    }
    const uint32_t c = NextOperand(line, b);
    if (c >= level.Get()) break;
    if (line[b] != U'^') {
      a = NextOperand(line, a);
      continue;
    }
    const uint32_t spanEnd = OperandEnd(line, c);
    const bool balanced = level.Balanced(a, spanEnd);
    if (ApplyOperator(line, b, a, c)) {
      level.Edited(spanEnd, balanced, length);
      continue;
    }
    WrapInBraces(line, a, spanEnd);
    level.Edited(spanEnd, true, length);
    a = NextOperand(line, a);
  }
  return level.Reshaped();
}

}  // namespace calc
