// The body of a sum or an integral, evaluated for one value of its variable
// after another. A scratch copy per term (scratch_copy.h) scans, copies and
// rewrites the whole body every time, which costs far more than its
// arithmetic. Most bodies reach the handler already folded by the group
// evaluation into nested groups of at most one operator each ({{i}^2},
// {\frac{1}{{i}}}, {{2{i}}+1}); for those, what each level of the copy does
// is fixed by its shape alone: the same numeric routine on the same values
// every time. Such a body is read once into a short program of those
// routines, which each term runs on the running value.
//
// A term the program refuses (an infinite or failed operation) is evaluated as
// a scratch copy instead, which refuses it the same way and notes why; so is
// every term of a body the program cannot take, and every term while the
// number table could not hold the copy's numbers or the evaluator's nesting
// bound is near (the copy would then fail where the program would not).
#pragma once

#include <boost/container/small_vector.hpp>
#include <cstdint>
#include <optional>

#include "calc/ct_string.h"
#include "calc/decimal.h"

namespace calc {

class PreparedBody {
 public:
  // The program of the copy EvaluateCopy makes of the body group at `body`,
  // with `variable` the name put in for; nothing when the copy starts with a
  // blank or holds anything but number references, the variable, blanks,
  // matched { } and ( ) groups, \frac of two brace groups, and levels of one
  // operand, a sign and one operand, two operands side by side (not two
  // number references or fractions), or two operands around ^, +, -, ×, *
  // or ÷ (full-width signs included), and the functions of one argument
  // that FunctionValue computes, of a brace group.
  static std::optional<PreparedBody> Prepare(const CTString& line, uint32_t body,
                                             char32_t variable);

  // Whether a scratch copy evaluated on the line now would take the path the
  // program follows: room for its numbers in the table, and its groups within
  // the evaluator's nesting bound.
  bool Applies(const CTString& line) const;

  // The value of the body with x for the variable; nothing when an operation
  // is refused.
  std::optional<Decimal> Value(const CTString& line, const Decimal& x);

  // Whether every operation on a value that depends on the variable is a
  // power, a sum or a difference: what the passes wrap or refuse while the
  // variable is still a symbol, so that evaluating the copy with the variable
  // in it computes the parts without it and nothing else.
  bool VariableOnlyInPowersAndSums() const;

  // Value, but with sums and differences of a value that depends on the
  // variable never flushed to zero, the others as the line's flushSuppress
  // has it.
  std::optional<Decimal> ValueKeepingVariableSums(const CTString& line, const Decimal& x);

  enum class Step : uint8_t { kConstant, kVariable, kNegate, kOperator, kQuotient, kFunction };
  struct Instruction {
    // A constructor rather than an aggregate, so that an instruction is built
    // in its place in the program.
    constexpr Instruction(Step s, bool v, char32_t c) : step(s), variable(v), code(c) {}
    Step step;
    bool variable;  // whether its result depends on the variable
    char32_t code;  // the operator of kOperator, the number reference of kConstant,
                    // the command of kFunction
  };
  // A body as a quotient's numerator holds it fits in place, with no allocation.
  static constexpr size_t kInPlaceInstructions = 24;
  static constexpr size_t kInPlaceValues = 6;
  using Program = boost::container::small_vector<Instruction, kInPlaceInstructions>;

 private:
  friend class BodyReader;

  // Marks the instructions whose results depend on the variable and makes
  // room on the stack for the values the program holds at once.
  void MarkVariable();
  std::optional<Decimal> Run(const CTString& line, const Decimal& x, bool keepVariableSums);

  Program program_;
  boost::container::small_vector<Decimal, kInPlaceValues> stack_;  // reused by every term
  int32_t freshSlots_ = 0;      // the number references a copy holds
  int32_t depth_ = 0;           // its deepest nesting of groups
};

// The terms of one body: each is what EvaluateCopy gives for the running
// value now in its slot, computed by the prepared program where it applies.
class BodyTerms {
 public:
  BodyTerms(const CTString& line, uint32_t body, char32_t variable, char32_t running,
            int32_t numberCount);

  std::optional<Decimal> Evaluate(CTString& line);

 private:
  uint32_t body_;
  char32_t variable_;
  char32_t running_;
  int32_t numberCount_;
  std::optional<PreparedBody> prepared_;
};

}  // namespace calc
