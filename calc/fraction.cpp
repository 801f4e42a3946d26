// \frac: a quotient of two numbers, or one of the two symbolic forms that
// the derivatives handle: a partial derivative \frac{∂f}{∂x}, and a
// difference quotient whose denominator begins with a difference name Δx.
#include "calc/derivatives.h"
#include "calc/handlers.h"
#include "calc/quotient.h"
#include "calc/scan.h"

namespace calc {

bool FractionHandler(CTString& line, uint32_t c, uint32_t num, uint32_t den) {
  // The denominator first: it is the shorter in the symbolic forms.
  if (ClassifyOperand(line, den) == OperandKind::kNumber &&
      ClassifyOperand(line, num) == OperandKind::kNumber) {
    return NumericQuotient(line, c, num, den);
  }
  if (line.At(FirstInnerToken(line, num)) == kPartial &&
      line.At(FirstInnerToken(line, den)) == kPartial) {
    return PartialDerivativeHandler(line, c, num, den);
  }
  if (StartsWithDifferenceName(line, den)) return DifferenceQuotientHandler(line, c, num, den);
  return false;
}

}  // namespace calc
