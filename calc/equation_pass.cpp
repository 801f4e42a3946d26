// Equations whose left side is a monomial with a coefficient: the coefficient
// moves to the right side as a divisor. Nothing else about an equation is
// computed, and a right side that begins with a square-bracket annotation
// ends the pass.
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

bool EquationPass(CTString& line, uint32_t start) {
  LevelEnd level(line, start);
  uint32_t a = Next(line, start);
  while (a < level.Get()) {
    const uint32_t op = NextOperand(line, a);
    const uint32_t b = NextOperand(line, op);
    if (b >= level.Get() || line[b] == U'[') break;
    if (IsEqualsSign(line[op])) {
      const uint32_t length = line.Length();
      EquationHandler(line, a, b);
      level.Edited(b, true, length);  // number codes only: no bracket moved
    }
    a = NextOperand(line, a);
  }
  return level.Reshaped();
}

}  // namespace calc
