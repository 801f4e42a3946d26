// Reading a body into its program, and running the program. The reader takes
// the copy's levels as the evaluator does: the groups first, inside out, then
// the level itself. Each level shape it accepts leaves the passes exactly one
// computation:
// - one operand: nothing runs;
// - a sign and an operand: the sign pass negates the number (or keeps it);
// - two operands: the implicit product of the juxtaposition pass (two bare
//   numbers are left out, since the monomial pass would fold them instead);
// - an operator between two operands: the power, product or additive pass
//   combines the two numbers with it;
// and \frac of two numbers becomes their quotient in the command pass, a
// function of one number its value (the handler's, see handlers.h). The
// variable becomes a group holding a number, as the copy's substitution puts
// it in.
#include "calc/prepared_body.h"

#include <algorithm>
#include <array>

#include "calc/commands.h"
#include "calc/handlers.h"
#include "calc/operators.h"
#include "calc/quotient.h"
#include "calc/scan.h"
#include "calc/scratch_copy.h"
#include "text/debug_assert.h"

namespace calc {

namespace {

using Program = PreparedBody::Program;
using Step = PreparedBody::Step;

bool IsPlus(char32_t c) { return c == U'+' || c == kFullWidthPlus; }
bool IsMinus(char32_t c) { return c == U'-' || c == kFullWidthMinus; }
bool IsBinaryOperator(char32_t c) {
  return c == U'^' || IsPlus(c) || IsMinus(c) || c == kTimes || c == U'*' || c == kDivide;
}

// One operand or operator of a level; an operand's instructions are in the
// program already, in the order of the operands.
struct Item {
  bool isOperator = false;
  char32_t op = 0;
  bool bare = false;  // a number reference at the level itself once commands ran
};

// A level holds at most an operand, an operator and an operand.
constexpr size_t kMaxItems = 3;

// Ends the program of a level of the given items with the computation the
// passes make of them; false for any other shape.
bool Combine(const Item* items, size_t count, Program& code) {
  if (count == 1 && !items[0].isOperator) return true;
  if (count == 2 && items[0].isOperator && !items[1].isOperator &&
      (IsPlus(items[0].op) || IsMinus(items[0].op))) {
    if (IsMinus(items[0].op)) code.emplace_back(Step::kNegate, false, 0);
    return true;
  }
  if (count == 2 && !items[0].isOperator && !items[1].isOperator &&
      !(items[0].bare && items[1].bare)) {
    code.emplace_back(Step::kOperator, false, U'*');
    return true;
  }
  if (count == 3 && !items[0].isOperator && items[1].isOperator && !items[2].isOperator) {
    code.emplace_back(Step::kOperator, false, items[1].op);
    return true;
  }
  return false;
}

char32_t CloserOf(char32_t opener) { return opener == U'{' ? U'}' : U')'; }

#ifdef TEXCALC_ASSERTIONS
// Whether only blanks lie from `end` to p. Compiled with the assertions
// alone, since nothing else calls it.
bool EndsAfterBlanks(const CTString& line, uint32_t end, uint32_t p) {
  if (end > p) return false;
  for (uint32_t i = end; i < p; ++i) {
    if (CTString::CharClass(line[i]) != 0) return false;
  }
  return true;
}
#endif

}  // namespace

// Reads the copy's codes into a body's program, position by position.
class BodyReader {
 public:
  BodyReader(const CTString& line, uint32_t end, char32_t variable, PreparedBody& body)
      : line_(line), end_(end), variable_(variable), body_(body) {}

  // The level from p up to its closer (none: the end of the copy), at the
  // given depth of groups; p then stands at the closer.
  bool Level(uint32_t& p, char32_t closer, int32_t depth, Program& code) {
    std::array<Item, kMaxItems> items;
    size_t count = 0;
    for (p = SkipBlanks(p); p < end_ && !Ends(line_[p], closer); p = SkipBlanks(p)) {
      if (count == kMaxItems || !ItemAt(p, depth, items[count], code)) return false;
      ++count;
    }
    if (closer != 0 && p >= end_) return false;
    return Combine(items.data(), count, code);
  }

 private:
  // A group's level ends at its closer; the copy's own level, whose groups
  // the reader takes whole, at the first closer of any kind, which is where
  // the level of the body's content ends.
  static bool Ends(char32_t c, char32_t closer) {
    return closer != 0 ? c == closer : IsClosingBracket(c);
  }

  uint32_t SkipBlanks(uint32_t p) const {
    while (p < end_ && CTString::CharClass(line_[p]) == 0) ++p;
    return p;
  }

  // The operand or operator at p, an operand's instructions appended to
  // `code`; p then stands after it.
  bool ItemAt(uint32_t& p, int32_t depth, Item& item, Program& code) {
    const char32_t c = line_[p];
    if (IsBinaryOperator(c)) {
      item.isOperator = true;
      item.op = c;
      ++p;
      return true;
    }
    if (c == U'{' || c == U'(') return Group(p, depth, code);
    if (c == variable_) {
      Deepen(depth + 1);
      ++body_.freshSlots_;
      code.emplace_back(Step::kVariable, false, 0);
      ++p;
      return true;
    }
    item.bare = true;
    if (IsCommand(c, Command::kFrac)) return Fraction(p, depth, code);
    if (IsCommandCode(c)) return Function(p, depth, code);
    if (line_.Context().NumberSlot(c) == nullptr) return false;
    ++body_.freshSlots_;
    code.emplace_back(Step::kConstant, false, c);
    ++p;
    return true;
  }

  // The group that opens at p; p then stands after its closer.
  bool Group(uint32_t& p, int32_t depth, Program& code) {
    const char32_t closer = CloserOf(line_[p]);
    Deepen(depth + 1);
    ++p;
    if (!Level(p, closer, depth + 1, code)) return false;
    ++p;
    return true;
  }

  // \frac at p with its two brace groups: numerator, denominator, quotient.
  bool Fraction(uint32_t& p, int32_t depth, Program& code) {
    ++p;
    for (int argument = 0; argument < 2; ++argument) {
      p = SkipBlanks(p);
      if (p >= end_ || line_[p] != U'{' || !Group(p, depth, code)) return false;
    }
    code.emplace_back(Step::kQuotient, false, 0);
    return true;
  }

  // A function of one argument at p with its brace group; the value of a
  // function FunctionValue does not compute is refused when the program runs.
  bool Function(uint32_t& p, int32_t depth, Program& code) {
    const char32_t command = line_[p];
    const CommandRow* row = FindCommand(command);
    if (row == nullptr || row->argumentGroups != 1 || row->operandSlots != 1) return false;
    p = SkipBlanks(p + 1);
    if (p >= end_ || line_[p] != U'{' || !Group(p, depth, code)) return false;
    code.emplace_back(Step::kFunction, false, command);
    return true;
  }

  void Deepen(int32_t depth) {
    if (depth > body_.depth_) body_.depth_ = depth;
  }

  const CTString& line_;
  uint32_t end_;
  char32_t variable_;
  PreparedBody& body_;
};

std::optional<PreparedBody> PreparedBody::Prepare(const CTString& line, uint32_t body,
                                                  char32_t variable) {
  const uint32_t from = body + 1;
  // A copy that starts with a blank is no number, whatever follows.
  if (from >= line.Length() || CTString::CharClass(line[from]) == 0) return std::nullopt;
  std::optional<PreparedBody> prepared(std::in_place);
  uint32_t p = from;
  if (!BodyReader(line, line.Length(), variable, *prepared).Level(p, 0, 0, prepared->program_)) {
    return std::nullopt;
  }
#ifdef TEXCALC_ASSERTIONS
  // The reader stops where the content's level ends: at its first closer
  // without an opener, or past the blanks after its last token.
  TEXCALC_ASSERT(line.Length() > text::kRescanCheckLength ||
                 EndsAfterBlanks(line, ExpressionEnd(line, from), p));
#endif
  prepared->MarkVariable();
  return prepared;
}

void PreparedBody::MarkVariable() {
  // Whether each value on the stack as the program runs depends on the variable.
  boost::container::small_vector<bool, kInPlaceInstructions> dependent;
  size_t deepest = 0;
  for (Instruction& instruction : program_) {
    switch (instruction.step) {
      case Step::kConstant:
      case Step::kVariable:
        dependent.push_back(instruction.step == Step::kVariable);
        deepest = std::max(deepest, dependent.size());
        break;
      case Step::kNegate:
      case Step::kFunction:
        break;
      case Step::kOperator:
      case Step::kQuotient: {
        const bool right = dependent.back();
        dependent.pop_back();
        dependent.back() = dependent.back() || right;
        break;
      }
    }
    instruction.variable = dependent.back();
  }
  stack_.resize(deepest);
}

bool PreparedBody::VariableOnlyInPowersAndSums() const {
  for (const Instruction& instruction : program_) {
    if (!instruction.variable || instruction.step == Step::kVariable) continue;
    if (instruction.step != Step::kOperator) return false;
    const char32_t op = instruction.code;
    if (op != U'^' && !IsPlus(op) && !IsMinus(op)) return false;
  }
  return true;
}

bool PreparedBody::Applies(const CTString& line) const {
  return line.nestingBoundReached == 0 && line.openLevels + depth_ + 1 <= kMaxNestingDepth &&
         int64_t{line.Context().NumberCount()} + freshSlots_ <=
             int64_t{line.Context().NumberCapacity()};
}

std::optional<Decimal> PreparedBody::Value(const CTString& line, const Decimal& x) {
  return Run(line, x, false);
}

std::optional<Decimal> PreparedBody::ValueKeepingVariableSums(const CTString& line,
                                                              const Decimal& x) {
  return Run(line, x, true);
}

std::optional<Decimal> PreparedBody::Run(const CTString& line, const Decimal& x,
                                         bool keepVariableSums) {
  const bool flush = line.flushSuppress == 0;
  const bool flushVariable = flush && !keepVariableSums;
  size_t top = 0;  // the values in use on the stack
  for (const Instruction& instruction : program_) {
    std::optional<Decimal> result;
    switch (instruction.step) {
      case Step::kConstant: {
        const Decimal* value = line.Context().NumberSlot(instruction.code);
        if (value == nullptr) return std::nullopt;
        stack_[top++] = *value;
        continue;
      }
      case Step::kVariable:
        stack_[top++] = x;
        continue;
      case Step::kNegate:
        stack_[top - 1] = -stack_[top - 1];
        continue;
      case Step::kFunction: {
        const std::optional<Decimal> value = FunctionValue(instruction.code, stack_[top - 1]);
        if (!value) return std::nullopt;
        stack_[top - 1] = *value;
        continue;
      }
      case Step::kOperator:
        result = ComputeNumbers(instruction.variable ? flushVariable : flush, instruction.code,
                                stack_[top - 2], stack_[top - 1]);
        break;
      case Step::kQuotient:
        result = FiniteQuotient(stack_[top - 2], stack_[top - 1]);
        break;
    }
    if (!result) return std::nullopt;
    stack_[top - 2] = *result;
    --top;
  }
  return stack_[0];
}

BodyTerms::BodyTerms(const CTString& line, uint32_t body, char32_t variable, char32_t running,
                     int32_t numberCount)
    : body_(body),
      variable_(variable),
      running_(running),
      numberCount_(numberCount),
      prepared_(PreparedBody::Prepare(line, body, variable)) {}

std::optional<Decimal> BodyTerms::Evaluate(CTString& line) {
  if (prepared_ && prepared_->Applies(line)) {
    if (const Decimal* x = line.Context().NumberSlot(running_)) {
      if (std::optional<Decimal> value = prepared_->Value(line, *x)) return value;
    }
  }
  return EvaluateCopy(line, body_, variable_, running_, numberCount_);
}

}  // namespace calc
