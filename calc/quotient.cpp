// The quotient of two numbers in a fraction's place.
#include "calc/quotient.h"

#include "calc/scan.h"

namespace calc {

std::optional<Decimal> FiniteQuotient(const Decimal& numerator, const Decimal& denominator) {
  Decimal quotient;
  try {
    quotient = numerator / denominator;
  } catch (...) {
    return std::nullopt;  // an error of the division counts as a refusal
  }
  if (IsNonFinite(quotient)) return std::nullopt;
  return quotient;
}

namespace {

// The reciprocal of the step as the division computes it, precision included.
const Decimal& StepReciprocal() {
  static const Decimal value = [] {
    Decimal reciprocal = DifferenceStep();
    reciprocal.backend().calculate_inv();
    return reciprocal;
  }();
  return value;
}

// The step negated.
const Decimal& NegativeStep() {
  static const Decimal value = -DifferenceStep();
  return value;
}

}  // namespace

std::optional<Decimal> FiniteQuotientByStep(const Decimal& numerator) {
  const Decimal& step = DifferenceStep();
  // The division gives exactly 1 or -1 for a numerator of the step's digits.
  if (numerator == step || numerator == NegativeStep()) return FiniteQuotient(numerator, step);
  Decimal quotient = numerator * StepReciprocal();
  if (IsNonFinite(quotient)) return std::nullopt;
  return quotient;
}

bool NumericQuotient(CTString& line, uint32_t c, uint32_t num, uint32_t den) {
  if (ClassifyOperand(line, num) != OperandKind::kNumber ||
      ClassifyOperand(line, den) != OperandKind::kNumber) {
    return false;
  }
  Decimal* numerator = SlotAt(line, num);
  const Decimal* denominator = SlotAt(line, den);
  if (numerator == nullptr || denominator == nullptr) return false;
  const std::optional<Decimal> quotient = FiniteQuotient(*numerator, *denominator);
  if (!quotient) {
    if (*denominator == 0) NoteRefusal(line, Reason::kDivisionByZero);
    return false;
  }
  *numerator = *quotient;
  const char32_t code = line[FirstInnerToken(line, num)];
  const uint32_t end = OperandEnd(line, c);
  line.replace(c, end - c, 1, code);
  return true;
}

}  // namespace calc
