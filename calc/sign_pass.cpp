// Unary signs. A sign is unary at the start of its level and after an
// operator character or the result mark (after =, × or the mark); elsewhere
// it is left to the additive pass. Powers have already been applied, so -3^2
// is -(3^2).
#include "calc/decimal.h"
#include "calc/level_end.h"
#include "calc/passes.h"
#include "calc/scan.h"

namespace calc {

namespace {

bool IsMinus(char32_t c) { return c == U'-' || c == kFullWidthMinus; }
bool IsPlus(char32_t c) { return c == U'+' || c == kFullWidthPlus; }
bool IsSign(char32_t c) { return IsMinus(c) || IsPlus(c); }

}  // namespace

bool SignHandler(CTString& line, uint32_t n, uint32_t a) {
  const char32_t sign = line.At(a);
  if (!IsSign(sign)) return false;
  const OperandKind k = ClassifyOperand(line, n);
  if (k == OperandKind::kNumber) {
    Decimal* x = SlotAt(line, n);
    if (x == nullptr) return false;
    if (IsMinus(sign)) *x = -*x;
    const char32_t code = line[FirstInnerToken(line, n)];
    line.replace(a, OperandEnd(line, n) - a, 1, code);
    return true;
  }
  if (k != OperandKind::kSymbol && k != OperandKind::kMonomial) return false;
  Decimal* x = SlotAt(line, n);
  Decimal t = x != nullptr ? *x : Decimal(1);
  if (IsMinus(sign)) t = -t;
  line.erase(a, 1);
  if (x != nullptr) {
    *x = t;
  } else if (t != 1) {
    const char32_t code = line.Context().AppendNumber(t);
    line.insert(size_t{FirstInnerToken(line, n - 1)}, 1, code);
  }
  return true;
}

bool SignPass(CTString& line, uint32_t start, FoundEnd found) {
  LevelEnd level(line, start, found);
  bool havePrevious = false;
  uint32_t previous = 0;
  uint32_t a = Next(line, start);
  while (a < level.Get()) {
    const uint32_t n = After(line, a);
    if (n >= level.Get()) break;
    if (IsSign(line[a]) &&
        (!havePrevious || ClassifyOperand(line, previous) == OperandKind::kOperator)) {
      const uint32_t spanEnd = OperandEnd(line, n);
      const bool balanced = level.Balanced(a, spanEnd);
      const uint32_t length = line.Length();
      if (SignHandler(line, n, a)) {
        level.Edited(spanEnd, balanced, length);
      } else {
        WrapInBraces(line, a, spanEnd);
        level.Edited(spanEnd, true, length);
      }
      continue;
    }
    havePrevious = true;
    previous = a;
    a = NextOperand(line, a);
  }
  return level.Reshaped();
}

}  // namespace calc
