// The one routine through which every operator pass combines two operands:
// it computes a number from two numbers, multiplies or divides the numeric
// coefficients of monomials such as 2x and 3y, or wraps an operation that
// cannot be computed into a brace group.
#pragma once

#include <cstdint>
#include <optional>

#include "calc/ct_string.h"
#include "calc/decimal.h"
#include "calc/scan.h"

namespace calc {

// Applies the operator at `op` (none: implicit multiplication) to the
// operands at a and b, which are operand starts of one level with b after a.
// Returns true when it rewrote the line, the result then standing at a; false
// when it refused and left the line as it was:
// - two numbers: the result goes into the slot of the left one, whose code
//   replaces the codes from a to the end of b. Infinite results are refused,
//   not-a-number is stored; sums and differences far below the left operand
//   are flushed to zero unless the line's flushSuppress is set.
// - a number, symbol or monomial with a symbol or monomial (or a symbol or
//   monomial with a number): products and quotients by a number multiply
//   the coefficient, giving one group with the coefficient first and the
//   symbols in their order ({6xy} from 2x × 3y). Other operators are refused.
// - a compound operand with any of these: wrapped together in braces, except
//   for sums and differences, which are refused.
bool ApplyOperator(CTString& line, std::optional<uint32_t> op, uint32_t a, uint32_t b);

// The result of the operator ch on the numbers m and o as ApplyOperator
// computes it, or nothing when it is refused.
std::optional<Decimal> ComputeNumbers(const CTString& line, char32_t ch, const Decimal& m,
                                      const Decimal& o);
// The same with the flush of sums and differences asked for by `flush`
// rather than by the line's flushSuppress.
std::optional<Decimal> ComputeNumbers(bool flush, char32_t ch, const Decimal& m, const Decimal& o);

// What ApplyOperatorTo did.
enum class Applied : int32_t {
  kRefused,   // the line is as it was
  kComputed,  // a number or a monomial group stands at a
  kWrapped,   // a, b and what lies between them are wrapped in braces
};

// ApplyOperator with the kind of the operand at a already known (`ca`, as
// ClassifyOperand gives it), so that a pass which keeps that kind need not
// scan a grown group again; it also tells a wrap from a computation.
Applied ApplyOperatorTo(CTString& line, std::optional<uint32_t> op, uint32_t a, OperandKind ca,
                        uint32_t b);
// The same with the kind of the operand at b known too.
Applied ApplyOperatorTo(CTString& line, std::optional<uint32_t> op, uint32_t a, OperandKind ca,
                        uint32_t b, OperandKind cb);

// Whether ApplyOperatorTo wraps the operands, of kinds ca and cb, that the
// operator ch joins (U'*' for implicit products) instead of computing or
// refusing: some of them is compound, both are terms, and ch is no sign of a sum.
bool Wraps(char32_t ch, OperandKind ca, OperandKind cb);

// Two numbers joined by a sign that `joins` accepts, at a and b, and the
// numbers that follow the same way: each is combined into the slot of the
// number at a in turn, as ApplyOperator would combine them one by one, but
// the line is left as it stands. The run ends before the level's end, before
// any operand that is no number and before the first operation refused.
// Returns the end of the last number combined, so that the caller replaces
// the codes from a up to it by a's code once; nothing when the first
// operation is refused (the slot then holds its value as before).
std::optional<uint32_t> CombineNumberRun(CTString& line, uint32_t a, uint32_t op, uint32_t b,
                                         uint32_t levelEnd, bool (*joins)(char32_t));

// A monomial at a multiplied or divided by the single numbers and symbols
// that follow it, each joined to the one before by a sign that `joins`
// accepts, or with nothing between them when `joins` is null (implicit
// products): the whole run becomes one group, as ApplyOperator would build it
// step by step, but written once, since rebuilding the growing group at every
// step makes a long run quadratic. The monomial at a is a number or a symbol,
// or a group of a coefficient and symbols as ApplyOperator writes one. The
// run ends before the level's end, before any other operand, before a
// product of two numbers and before the first operation refused. Returns the
// end of the replaced codes in the line as it was; nothing, with the line
// unchanged, when no step was taken.
std::optional<uint32_t> CombineMonomialRun(CTString& line, uint32_t a, uint32_t aEnd,
                                           uint32_t levelEnd, bool (*joins)(char32_t));

}  // namespace calc
