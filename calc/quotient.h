// The quotient of two numbers, shared by the fraction handler and the
// difference quotient, which divides once numerator and denominator have
// been evaluated.
#pragma once

#include <cstdint>
#include <optional>

#include "calc/ct_string.h"
#include "calc/decimal.h"

namespace calc {

// The quotient when the division succeeds and is finite; empty for an error
// of the division, an infinity or not-a-number.
std::optional<Decimal> FiniteQuotient(const Decimal& numerator, const Decimal& denominator);

// FiniteQuotient(numerator, DifferenceStep()), value for value, at the cost
// of a product: the type divides by multiplying with the divisor's
// reciprocal, which it computes anew for every division, so the step's is
// computed once.
std::optional<Decimal> FiniteQuotientByStep(const Decimal& numerator);

// When num and den are both numbers and their quotient is finite, stores the
// quotient into the numerator's slot and replaces the command at c with its
// two arguments by that slot's code. False, with the line unchanged, for any
// other operands and for an infinite or not-a-number quotient.
bool NumericQuotient(CTString& line, uint32_t c, uint32_t num, uint32_t den);

}  // namespace calc
