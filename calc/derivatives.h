// Numerical derivatives by rewriting. A fraction whose denominator begins
// with a difference name Δx is a difference quotient: Δx becomes the step
// 10^-50 and the quotient is evaluated. A partial derivative \frac{∂f}{∂x}
// is first rewritten into the forward difference quotient
// \frac{f(x+Δx)-(f(x))}{Δx}.
#pragma once

#include <cstdint>

#include "calc/ct_string.h"

namespace calc {

// A rewritten line longer than this is not produced: each partial derivative
// doubles the text of its function, so nested ones would grow without bound.
constexpr uint32_t kMaxRewrittenLength = 10000;

// Evaluates the fraction at c with the difference name at the first inner
// token of den set to 10^-50. On success the fraction is one number and the
// line is approximate. Otherwise the line and the whole context are put back
// exactly as they were (every number appended by the attempt is gone) and
// the result is false.
bool DifferenceQuotientHandler(CTString& line, uint32_t c, uint32_t num, uint32_t den);

// The same by substituting the step and evaluating numerator and denominator
// through the passes, every time. The handler gives up at once on a
// numerator that is sure to keep a symbol, computes the quotients whose
// groups it can read into a program (prepared_body.h) without substituting
// or evaluating, both to the same end as this, and leaves the others to it.
bool DifferenceQuotientByPasses(CTString& line, uint32_t c, uint32_t num, uint32_t den);

// Whether DifferenceQuotientHandler gives up on the fraction with numerator
// num and denominator den before anything is saved or changed: the numerator
// is sure to keep a symbol. The handler then returns false at once.
bool DifferenceQuotientRefusedAtOnce(const CTString& line, uint32_t num, uint32_t den);

// Whether the first inner token of the operand at p is a difference name: a
// name reference whose text begins with Δ.
bool StartsWithDifferenceName(const CTString& line, uint32_t p);

// Called by the evaluator on each level before its groups: a level that is a
// fraction alone, whose denominator is a difference name alone and whose
// numerator holds that name only in powers, sums and differences, is
// computed at once. Evaluating the groups first would only compute the parts
// without the name and wrap or leave the others, and the difference quotient
// would then compute the same number from them, so the fraction becomes that
// number as it would then. True when it did; false, with the line untouched,
// for any other level.
bool DifferenceQuotientAhead(CTString& line, uint32_t start);

// The fraction at c with num and den both beginning with ∂. A constant f
// gives 0. A variable that is not a run of letters makes the denominator a
// fragment kept as typed, and a variable that f does not contain becomes a
// name; both give false. Otherwise the fraction is rewritten into a
// difference quotient and the result is true.
bool PartialDerivativeHandler(CTString& line, uint32_t c, uint32_t num, uint32_t den);

}  // namespace calc
