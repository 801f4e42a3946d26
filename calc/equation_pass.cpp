// Equations whose left side is a monomial with a coefficient: the coefficient
// moves to the right side as a divisor. Nothing else about an equation is
// computed, and a right side that begins with a square-bracket annotation
// ends the pass. Only a right side that is one operand (followed at most by
// square-bracket annotations, 2x = 6 [m]) is divided: in 2x = 1 ± 2 the
// operator no pass applies leaves three operands, and halving the first of
// them would state x = 0.5 ± 2.
#include "calc/decimal.h"
#include "calc/level_end.h"
#include "calc/passes.h"
#include "calc/scan.h"

namespace calc {

bool EquationHandler(CTString& line, uint32_t a, uint32_t b) {
  if (ClassifyOperand(line, a) != OperandKind::kMonomial) return false;
  const OperandKind kb = ClassifyOperand(line, b);
  if (kb != OperandKind::kNumber && kb != OperandKind::kSymbol && kb != OperandKind::kMonomial) {
    return false;
  }
  const Decimal* left = SlotAt(line, a);
  Decimal* right = SlotAt(line, b);
  Decimal v = right != nullptr ? *right : Decimal(1);
  if (left != nullptr) v = v / *left;
  if (IsInfinite(v)) return false;
  if (right != nullptr) {
    *right = v;
  } else {
    line.insert(size_t{b}, 1, line.Context().AppendNumber(v));
  }
  const uint32_t coefficient = FirstInnerToken(line, a);
  if (IsNumberRef(line[coefficient])) line.erase(coefficient, 1);
  return true;
}

namespace {

// Whether the operand at b is the whole rest of the level up to `end`, but
// for square-bracket annotations after it.
bool IsWholeRightSide(const CTString& line, uint32_t b, uint32_t end) {
  uint32_t c = NextOperand(line, b);
  while (c < end && line[c] == U'[') c = NextOperand(line, c);
  return c >= end;
}

}  // namespace

bool EquationPass(CTString& line, uint32_t start, FoundEnd found) {
  LevelEnd level(line, start, found);
  uint32_t a = Next(line, start);
  while (a < level.Get()) {
    const uint32_t op = NextOperand(line, a);
    const uint32_t b = NextOperand(line, op);
    if (b >= level.Get() || line[b] == U'[') break;
    if (IsEqualsSign(line[op]) && IsWholeRightSide(line, b, level.Get())) {
      const uint32_t length = line.Length();
      EquationHandler(line, a, b);
      level.Edited(b, true, length);  // number codes only: no bracket moved
    }
    a = NextOperand(line, a);
  }
  return level.Reshaped();
}

}  // namespace calc
