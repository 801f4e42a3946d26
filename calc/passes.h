// The operator passes of one expression level, run by the evaluator after the
// command pass in this order: postfix factorial and power, runs of symbols
// and numbers, signs, implicit products, explicit products and quotients,
// sums and differences, equations. Each pass walks the operands of the level
// that begins at `start` (a group is one operand and is never entered), stays
// at an operand after a rewrite so that the result may combine with what
// follows, and stops at the level's end, which it keeps current across its
// edits. `found` is that end as FindLevelEnd finds it, which the evaluator
// keeps from the pass before rather than scanning the level again.
//
// Every pass returns true when one of its edits reshaped the brackets of the
// line beyond the span it rewrote (possible only where an operand is left open
// at the level's end), so that the levels around it must find their ends
// again; false otherwise.
#pragma once

#include <cstdint>

#include "calc/ct_string.h"
#include "calc/level_end.h"

namespace calc {

// ! and U+FF01 after an operand, and ^ between two, with equal rank from the
// left: 2^3! is (2^3)!, 3!^2 is (3!)^2. What cannot be computed is wrapped.
bool PostfixPowerPass(CTString& line, uint32_t start, FoundEnd found);

// Each run of symbols and number references written together becomes one
// group with the product of its numbers first: x2y3 becomes {6xy}.
bool MonomialPass(CTString& line, uint32_t start, FoundEnd found);

// + and - at the start of the level or after an operator apply to the operand
// after them; what cannot be signed is wrapped with its sign.
bool SignPass(CTString& line, uint32_t start, FoundEnd found);

// Adjacent operands multiply: (2)(3) gives 6, 2 x gives {2x}.
bool JuxtapositionPass(CTString& line, uint32_t start, FoundEnd found);

// ×, * and ÷ from the left; what cannot be computed is wrapped.
bool ProductPass(CTString& line, uint32_t start, FoundEnd found);

// +, -, U+FF0B and U+FF0D from the left; what cannot be computed is wrapped.
bool AdditivePass(CTString& line, uint32_t start, FoundEnd found);

// An equation with a coefficient on its left side is divided by it:
// 2x = 6 becomes x = 3, 2x = y becomes x = 0.5y.
bool EquationPass(CTString& line, uint32_t start, FoundEnd found);

// The factorial of the number at `a`, whose ! is at `bang`: the number's slot
// takes n! for an integer n from 0 to 100000 and the ! is erased. False, with
// the line unchanged, for anything else or an infinite result.
bool FactorialHandler(CTString& line, uint32_t a, uint32_t bang);

// The sign at `a` applied to the operand at `n`: a number is negated in its
// slot and replaces sign and operand; a symbol or monomial loses the sign and
// carries it in its coefficient (-x becomes -1 followed by x). False, with the
// line unchanged, for any other operand.
bool SignHandler(CTString& line, uint32_t n, uint32_t a);

// The equation with the monomial at `a` on its left side and the number,
// symbol or monomial at `b` on its right: the right side is divided by the
// left side's coefficient, which is erased. False, with the line unchanged,
// when it does not apply or the quotient is infinite.
bool EquationHandler(CTString& line, uint32_t a, uint32_t b);

}  // namespace calc
