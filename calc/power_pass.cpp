// Factorial and power, applied strictly from the left with equal rank. A
// factorial is computed in the slot of its operand by repeated
// multiplication, so it is bounded: only integers from 0 to 100000.
#include "calc/decimal.h"
#include "calc/known_operand.h"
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

namespace {

// Wraps the refused span a..spanEnd-1 and moves a past the new group.
void WrapAndPass(CTString& line, LevelEnd& level, KnownOperand& a, uint32_t spanEnd) {
  const bool closed = spanEnd < level.Get();
  const uint32_t length = line.Length();
  WrapInBraces(line, a.At(), spanEnd);
  level.Edited(spanEnd, true, length);
  // A span that ended inside the level closes its brackets, so the group ends
  // right after the closing brace.
  a.MoveTo(Next(line, closed ? spanEnd + 2 : OperandEnd(line, a.At())));
}

}  // namespace

// The end and kind of the operand at a are kept while powers of compound
// operands fold into it ({x+1}^y^z wraps {{x+1}^y}, then {{{x+1}^y}^z}).
// Only a number has a factorial, so no other kind is handed to the handler.
bool PostfixPowerPass(CTString& line, uint32_t start, FoundEnd found) {
  LevelEnd level(line, start, found);
  KnownOperand a(Next(line, start));
  while (a.At() < level.Get()) {
    const uint32_t b = Next(line, a.End(line));
    if (b >= level.Get()) break;
    if (IsFactorialSign(line[b])) {
      const uint32_t length = line.Length();
      if (a.Kind(line) == OperandKind::kNumber && FactorialHandler(line, a.At(), b)) {
        level.Edited(b + 1, true, length);  // the operand itself is unchanged
        continue;
      }
      WrapAndPass(line, level, a, OperandEnd(line, b));
      continue;
    }
    const uint32_t c = NextOperand(line, b);
    if (c >= level.Get()) break;
    if (line[b] != U'^') {
      a.MoveTo(b);
      continue;
    }
    const uint32_t spanEnd = OperandEnd(line, c);
    const bool closed = spanEnd < level.Get();
    const bool balanced = level.Balanced(a.At(), spanEnd);
    const uint32_t length = line.Length();
    const Applied applied = ApplyOperatorTo(line, b, a.At(), a.Kind(line), c);
    if (applied == Applied::kRefused) {
      WrapAndPass(line, level, a, spanEnd);
      continue;
    }
    level.Edited(spanEnd, balanced, length);
    a.Rewritten(line, applied == Applied::kWrapped, spanEnd, closed);
  }
  return level.Reshaped();
}

}  // namespace calc
