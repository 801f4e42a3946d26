// \frac: a quotient of two numbers, or one of the two symbolic forms that
// the derivatives handle: a partial derivative \frac{∂f}{∂x}, and a
// difference quotient whose denominator begins with a difference name Δx.
#include "calc/commands.h"
#include "calc/derivatives.h"
#include "calc/handlers.h"
#include "calc/quotient.h"
#include "calc/scan.h"

namespace calc {

namespace {

// A partial derivative rewritten into a difference quotient is handed to the
// handler again, which takes it for a difference quotient: its denominator
// begins with the difference name, so it is neither two numbers nor a
// partial derivative. Most such quotients are refused at once, their
// variable having no value yet.
Handled PartialDerivative(CTString& line, uint32_t c, uint32_t num, uint32_t den) {
  if (!PartialDerivativeHandler(line, c, num, den)) return Handled::kRefused;
  if (!IsCommand(line.At(c), Command::kFrac)) return Handled::kRewritten;
  const uint32_t quotientDen = NextOperand(line, num);
  const bool refused = StartsWithDifferenceName(line, quotientDen) &&
                       DifferenceQuotientRefusedAtOnce(line, num, quotientDen);
  return refused ? Handled::kRewrittenToRefused : Handled::kRewritten;
}

}  // namespace

Handled HandleFraction(CTString& line, uint32_t c, uint32_t num, uint32_t den) {
  // The denominator first: it is the shorter in the symbolic forms.
  if (ClassifyOperand(line, den) == OperandKind::kNumber &&
      ClassifyOperand(line, num) == OperandKind::kNumber) {
    return RewrittenIf(NumericQuotient(line, c, num, den));
  }
  if (line.At(FirstInnerToken(line, num)) == kPartial &&
      line.At(FirstInnerToken(line, den)) == kPartial) {
    return PartialDerivative(line, c, num, den);
  }
  if (StartsWithDifferenceName(line, den)) {
    return RewrittenIf(DifferenceQuotientHandler(line, c, num, den));
  }
  return Handled::kRefused;
}

bool FractionHandler(CTString& line, uint32_t c, uint32_t num, uint32_t den) {
  return HandleFraction(line, c, num, den) != Handled::kRefused;
}

}  // namespace calc
