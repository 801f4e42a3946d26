// Partial derivatives and difference quotients on built lines, called as the
// fraction handler calls them from the command pass.
#include "calc/derivatives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/evaluate.h"
#include "calc/handlers.h"
#include "calc/quotient.h"
#include "calc/scan.h"
#include "calc/substitute.h"
#include "tests/calc/built_line.h"

namespace calc {
namespace {

using testing_lines::BuiltLines;

class Derivatives : public BuiltLines, public testing::Test {
 protected:
  // Runs the fraction handler on the \frac at position 0.
  static bool RunFraction(CTString& line) {
    const uint32_t num = After(line, 0);
    return FractionHandler(line, 0, num, NextOperand(line, num));
  }
  // A name reference with the given text, for building lines.
  char32_t Name(const CodeString& text) { return *Context().AppendName(text); }
  // Every slot value of the table, for comparing whole tables.
  std::vector<std::string> Table() {
    std::vector<std::string> values;
    for (int32_t i = 0; i < Context().NumberCount(); ++i) {
      values.push_back(Context().NumberSlot(kNumberRefBase + static_cast<char32_t>(i))->str());
    }
    return values;
  }
};

TEST_F(Derivatives, DerivativeOfAConstantIsZero) {
  CTString line = Line(U"\\frac{∂#}{∂x}", {5});
  ASSERT_TRUE(RunFraction(line));
  ASSERT_EQ(Shape(line), U"#");
  EXPECT_TRUE(ValueOf(line).is_zero());
}

TEST_F(Derivatives, PartialDerivativeBecomesAForwardDifferenceQuotient) {
  CTString line = Line(U"\\frac{∂({x^#})}{∂x}", {2});
  const char32_t original = line[6];
  ASSERT_TRUE(RunFraction(line));
  EXPECT_EQ(Shape(line), U"\\frac{({{(x+<Δx>)}^#})-(({x^#}))}{<Δx>}");
  std::vector<char32_t> numbers;
  std::copy_if(line.begin(), line.end(), std::back_inserter(numbers), IsNumberRef);
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_NE(numbers[0], numbers[1]);
  EXPECT_NE(numbers[0], original);
  EXPECT_NE(numbers[1], original);
  EXPECT_EQ(*Context().NumberSlot(numbers[0]), Decimal(2));
  EXPECT_EQ(*Context().NumberSlot(numbers[1]), Decimal(2));
}

// Every occurrence of the variable in the first copy is shifted, except in an
// annotation, and the numbers of the first copy, then of the second, take
// fresh slots in order (the assertions build the one-letter numerator both
// ways and compare them).
TEST_F(Derivatives, RewriteShiftsEveryOccurrenceAndFreshensNumbersInOrder) {
  struct Case {
    std::u32string text;
    std::vector<Decimal> values;
    std::u32string shape;
  };
  const std::vector<Case> cases = {
      {U"\\frac{∂({x^#}+#x)}{∂x}", {2, 3},
       U"\\frac{({{(x+<Δx>)}^#}+#{(x+<Δx>)})-(({x^#}+#x))}{<Δx>}"},
      {U"\\frac{∂(x[x]+y)}{∂x}", {}, U"\\frac{({(x+<Δx>)}[x]+y)-((x[x]+y))}{<Δx>}"},
      {U"\\frac{∂ x x}{∂x}", {}, U"\\frac{{(x+<Δx>)} {(x+<Δx>)}-(x x)}{<Δx>}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    CTString line = Line(c.text, c.values);
    const int32_t before = Context().NumberCount();
    ASSERT_TRUE(RunFraction(line));
    EXPECT_EQ(Shape(line), c.shape);
    std::vector<Decimal> fresh;
    for (const char32_t code : line) {
      if (IsNumberRef(code)) fresh.push_back(*Context().NumberSlot(code));
    }
    EXPECT_EQ(Context().NumberCount() - before, static_cast<int32_t>(fresh.size()));
    std::vector<Decimal> expected = c.values;
    expected.insert(expected.end(), c.values.begin(), c.values.end());
    EXPECT_EQ(fresh, expected);
  }
}

// A variable of several letters (here a bound name) is put in as a whole.
TEST_F(Derivatives, VariableOfSeveralLettersIsReplacedAsAWhole) {
  CTString line = Line(U"\\frac{∂{ab}}{∂" + CodeString(1, Name(U"ab")) + U"}");
  ASSERT_TRUE(RunFraction(line));
  EXPECT_EQ(Shape(line), U"\\frac{{{(ab+<Δab>)}}-({ab})}{<Δab>}");
}

// A variable that f does not contain becomes a name, and trying again
// neither changes the line nor adds names.
TEST_F(Derivatives, VariableMissingFromTheFunctionBecomesAName) {
  CTString line = Line(U"\\frac{∂({y^#})}{∂x}", {2});
  EXPECT_FALSE(RunFraction(line));
  EXPECT_EQ(Shape(line), U"\\frac{∂({y^#})}{∂<x>}");
  const size_t names = Context().Names().size();
  EXPECT_FALSE(RunFraction(line));
  EXPECT_EQ(Shape(line), U"\\frac{∂({y^#})}{∂<x>}");
  EXPECT_EQ(Context().Names().size(), names);
}

TEST_F(Derivatives, DenominatorThatIsNotAVariableIsKeptAsTyped) {
  CTString line = Line(U"\\frac{∂x}{∂#}", {2});
  EXPECT_FALSE(RunFraction(line));
  EXPECT_EQ(Shape(line), U"\\frac{∂x}«{∂#}»");
  CTString sum = Line(U"\\frac{∂x}{∂x+y}");
  EXPECT_FALSE(RunFraction(sum));
  EXPECT_EQ(Shape(sum), U"\\frac{∂x}«{∂x+y}»");
}

// Each rewrite doubles the text of f; a line that would outgrow the limit
// stays as it is.
TEST_F(Derivatives, RewriteThatWouldGrowTooLongIsRefused) {
  const CodeString f(kMaxRewrittenLength / 2, U'x');
  CTString line = Line(U"\\frac{∂" + f + U"}{∂x}");
  const CTString before = line;
  EXPECT_FALSE(RunFraction(line));
  EXPECT_EQ(line, before);
}

TEST_F(Derivatives, FractionsWithoutGroupsAreNotDerivatives) {
  CTString line = Line(U"\\frac∂∂x");
  const CTString before = line;
  EXPECT_FALSE(RunFraction(line));
  EXPECT_EQ(line, before);
}

// The numerator's own numbers are evaluated in place during the attempt; the
// rollback puts back the line, the count and every slot. The numerators hold
// x, which keeps them from becoming a number: the first is given up before it
// is evaluated, the division of the second, the denominator of the third and
// the annotation of the fourth make the attempt evaluate them.
TEST_F(Derivatives, FailedDifferenceQuotientLeavesLineAndTableAsBefore) {
  const CodeString dx(1, Name(U"Δx"));
  for (const CodeString& text : {U"\\frac{#+#+x+" + dx + U"}{" + dx + U"}",
                                 U"\\frac{#÷#+x+" + dx + U"}{" + dx + U"}",
                                 U"\\frac{#+#+x+" + dx + U"}{#" + dx + U"}",
                                 U"\\frac{#+#+x[m]+" + dx + U"}{" + dx + U"}"}) {
    SCOPED_TRACE(testing::PrintToString(Shape(text)));
    CTString line = Line(text, {1, 2, 3});
    const CTString before = line;
    const std::vector<std::string> table = Table();
    const size_t names = Context().Names().size();
    EXPECT_FALSE(RunFraction(line));
    EXPECT_EQ(line, before);
    EXPECT_EQ(Table(), table);
    EXPECT_EQ(Context().Names().size(), names);
    EXPECT_EQ(line.approximate, 0);
    EXPECT_EQ(line.flushSuppress, 0);
  }
}

// A zero divisor that only the step makes a division of numbers is noted as
// the attempt meets it, though the quotient fails for its undefined x.
TEST_F(Derivatives, FailedAttemptNotesADivisionByZeroItMeets) {
  const CodeString dx(1, Name(U"Δx"));
  CTString line = Line(U"\\frac{x+" + dx + U"÷#}{" + dx + U"}", {0});
  EXPECT_FALSE(RunFraction(line));
  EXPECT_EQ(line.note.reason, Reason::kDivisionByZero);
}


// The handler computes the quotients it can read into a program without
// evaluating their groups; each must end exactly as substituting the step
// and evaluating through the passes ends it: the same answer, line codes,
// values of the line's numbers, count of the table, note and flags. Lines
// are written with D for the difference name Δx and # for numbers.
struct QuotientCase {
  std::u32string text;
  std::vector<Decimal> values;
};

void PrintTo(const QuotientCase& c, std::ostream* os) {
  for (char32_t u : c.text) *os << (u < 128 ? static_cast<char>(u) : '?');
}

// What a run of one of the two paths leaves.
struct QuotientOutcome {
  bool computed = false;
  CodeString codes;
  std::vector<std::string> values;  // of the line's numbers, in order
  int32_t count = 0;
  size_t names = 0;
  Reason reason = Reason::kNone;
  uint8_t approximate = 0;
  int32_t flushSuppress = 0;
  uint8_t nestingBoundReached = 0;
  uint64_t refusedNumbers = 0;

  bool operator==(const QuotientOutcome&) const = default;
};

void PrintTo(const QuotientOutcome& o, std::ostream* os) {
  *os << (o.computed ? "computed" : "refused") << ", " << o.codes.size() << " codes, count "
      << o.count << ", reason " << static_cast<int>(o.reason) << ", values";
  for (const std::string& v : o.values) *os << " " << v;
}

QuotientOutcome OutcomeOf(BuiltLines& lines, const CTString& line, bool computed) {
  QuotientOutcome outcome;
  outcome.computed = computed;
  outcome.codes = line.Codes();
  for (const char32_t code : line) {
    if (const Decimal* slot = lines.Context().NumberSlot(code)) {
      outcome.values.push_back(slot->str(0, std::ios_base::scientific));
    }
  }
  outcome.count = lines.Context().NumberCount();
  outcome.names = lines.Context().Names().size();
  outcome.reason = line.note.reason;
  outcome.approximate = line.approximate;
  outcome.flushSuppress = line.flushSuppress;
  outcome.nestingBoundReached = line.nestingBoundReached;
  outcome.refusedNumbers = lines.Context().Run().refusedNumbers;
  return outcome;
}

// The limits a quotient runs under, as the command pass leaves them.
struct QuotientSetting {
  int32_t openLevels = 1;
  uint8_t nestingBoundReached = 0;
  int32_t spareSlots = -1;  // the table filled up to this many free slots; -1: not filled
};

QuotientOutcome RunQuotient(const QuotientCase& c, bool byPasses, const QuotientSetting& setting) {
  BuiltLines lines;
  const char32_t name = *lines.Context().AppendName(U"Δx");
  CTString line = lines.Line(c.text, c.values);
  std::replace(line.begin(), line.end(), U'D', name);
  if (setting.spareSlots >= 0) {
    while (lines.Context().NumberCount() <
           static_cast<int32_t>(lines.Context().NumberCapacity()) - setting.spareSlots) {
      lines.Context().AppendNumber(0);
    }
  }
  line.openLevels = setting.openLevels;
  line.nestingBoundReached = setting.nestingBoundReached;
  const auto c0 = static_cast<uint32_t>(line.find(CommandCode(Command::kFrac)));
  const uint32_t num = After(line, c0);
  const uint32_t den = NextOperand(line, num);
  const bool computed = byPasses ? DifferenceQuotientByPasses(line, c0, num, den)
                                 : DifferenceQuotientHandler(line, c0, num, den);
  return OutcomeOf(lines, line, computed);
}

void ExpectSameOutcome(const QuotientCase& c, const QuotientSetting& setting = {}) {
  EXPECT_EQ(RunQuotient(c, false, setting), RunQuotient(c, true, setting));
}

class DifferenceQuotients : public testing::TestWithParam<QuotientCase> {};

TEST_P(DifferenceQuotients, EndAsThePassesEndThem) { ExpectSameOutcome(GetParam()); }

const Decimal kHalf("0.5");

INSTANTIATE_TEST_SUITE_P(
    Lines, DifferenceQuotients,
    testing::Values(
        // (x+Δx)^2 - x^2 at x = 3 as the second cycle meets it, and unevaluated.
        QuotientCase{U"{\\frac{{({{{({{#}+D})}^#}})-(({#}))}}{D}}", {3, 2, 9}},
        QuotientCase{U"\\frac{({{({#}+D)}^#})-(({{#}^#}))}{D}", {3, 2, 3, 2}},
        QuotientCase{U"\\frac{({{({#}+D)}^#})-(({{#}^#}))}{D}", {0, 2, 0, 2}},
        QuotientCase{U"\\frac{({{({#}+D)}^#})-(({{#}^#}))}{D}", {Decimal("1e20"), 3, Decimal("1e20"), 3}},
        // A sum that is rounding only, kept while the numerator is evaluated.
        QuotientCase{U"\\frac{{{#+D}-#}}{D}", {1, 1}},
        QuotientCase{U"\\frac{{{#+D}-#}}{D}", {Decimal("1e40"), Decimal("1e40")}},
        QuotientCase{U"\\frac{{{#+D}-#}}{D}", {Decimal("1e60"), Decimal("1e60")}},
        QuotientCase{U"\\frac{D}{D}", {}}, QuotientCase{U"\\frac{{D}}{{D}}", {}},
        QuotientCase{U"\\frac{{-D}}{D}", {}}, QuotientCase{U"\\frac{#}{D}", {0}},
        QuotientCase{U"\\frac{{#}}{D}", {2}}, QuotientCase{U"\\frac{{#\u00F7D}}{D}", {2}},
        QuotientCase{U"\\frac{{{D\u00D7#}+{#D}}}{D}", {2, 3}},
        QuotientCase{U"\\frac{{\\frac{{#+D}}{#}}}{D}", {1, 4}},
        QuotientCase{U"\\frac{{\\frac{#}{D}}}{D}", {1}},
        // Refusals: a zero divisor, a power too large or not a number, a
        // symbol, shapes and codes a program does not take.
        QuotientCase{U"\\frac{{D\u00F7#}}{D}", {0}},
        QuotientCase{U"\\frac{{\\frac{D}{#}}}{D}", {0}},
        QuotientCase{U"\\frac{{{#+D}^#}}{D}", {10, Decimal("1e30")}},
        QuotientCase{U"\\frac{{{#+D}^#}}{D}", {-1, kHalf}},
        QuotientCase{U"\\frac{{x+D}}{D}", {}}, QuotientCase{U"\\frac{{#+D+#}}{D}", {1, 2}},
        QuotientCase{U"\\frac{{{#+D}[m]-#}}{D}", {1, 1}},
        // Functions of one argument: values, a domain noted, a value not
        // finite that the handler keeps.
        QuotientCase{U"\\frac{{\\sin{{#+D}}}}{D}", {1}},
        QuotientCase{U"\\frac{{{\\sqrt{{#+D}}}-{\\sqrt{#}}}}{D}", {2, 2}},
        QuotientCase{U"\\frac{{{\\ln{({#}+D)}}-\\ln{#}}}{D}", {3, 3}},
        QuotientCase{U"\\frac{{\\ln{{#+D}}}}{D}", {-1}},
        QuotientCase{U"\\frac{{\\sqrt{{#-D}}}}{D}", {0}},
        QuotientCase{U"\\frac{{\\asin{{#+D}}}}{D}", {1}},
        QuotientCase{U"\\frac{{\\cosh{{#+D}}}}{D}", {Decimal("1e30")}},
        QuotientCase{U"\\frac{{{#+D}/#}}{D}", {1, 2}},
        // Denominators other than the name alone, blanks, codes around.
        QuotientCase{U"\\frac{{{#+D}-#}}{{#D}}", {1, 1, 2}},
        QuotientCase{U"\\frac{{{#+D}-#}}{{D+#}}", {1, 1, 2}},
        QuotientCase{U"\\frac{{{#+D}-#}}{{D-D}}", {1, 1}},
        QuotientCase{U"\\frac{{{#+D}-#}}{{ D }}", {2, 2}},
        QuotientCase{U"\\frac{{{#+D}-#}}{({D})}", {2, 2}},
        QuotientCase{U"\\frac{{ {#+D}-#}}{D}", {2, 2}},
        QuotientCase{U"\\frac{{{#+D} - # }}{D}", {2, 2}},
        QuotientCase{U"\\frac{(({#+D}))}{D}", {2}},
        QuotientCase{U"#+{\\frac{{{#+D}\u00D7#}}{D}}\u00D7#", {5, 2, 3, 7}},
        QuotientCase{U"\\frac{{{#+D}\u00D7#}}{D}{#}", {2, 3, 7}}));

// The limits that make evaluating take another path: the nesting bound near
// or reached, a table without room for the numbers of the substitution.
TEST(DifferenceQuotientLimits, EndAsThePassesEndThem) {
  const QuotientCase deep{U"\\frac{" + CodeString(6, U'{') + U"{#+D}-#" + CodeString(6, U'}') +
                              U"}{D}",
                          {1, 1}};
  for (const int32_t open : {1, kMaxNestingDepth - 12, kMaxNestingDepth - 8, kMaxNestingDepth - 7,
                             kMaxNestingDepth - 2, kMaxNestingDepth}) {
    SCOPED_TRACE(open);
    ExpectSameOutcome(deep, {open, 0, -1});
  }
  ExpectSameOutcome(deep, {2, 1, -1});
  const QuotientCase symbol{U"\\frac{{{x+D}-" + CodeString(6, U'{') + U"D+#" + CodeString(6, U'}') +
                                U"}}{D}",
                            {1}};
  for (const int32_t open : {1, kMaxNestingDepth - 18, kMaxNestingDepth - 17,
                             kMaxNestingDepth - 16, kMaxNestingDepth}) {
    SCOPED_TRACE(open);
    ExpectSameOutcome(symbol, {open, 0, -1});
  }
  for (const int32_t spare : {0, 1, 2, 3, 4, 8, 20, 30, 31, 32, 33, 34, 40}) {
    SCOPED_TRACE(spare);
    ExpectSameOutcome(deep, {1, 0, spare});
    ExpectSameOutcome({U"\\frac{{{#+D}-#}}{{D-D}}", {1, 1}}, {1, 0, spare});
    ExpectSameOutcome(symbol, {1, 0, spare});
  }
}

// Random numerators and denominators: nests of the shapes a program takes,
// with names, symbols, annotations and commands it does not.
class RandomQuotient {
 public:
  // With `powersAndSums`, most operators are powers, sums and differences.
  explicit RandomQuotient(uint32_t seed, bool powersAndSums = false)
      : random_(seed), powersAndSums_(powersAndSums) {}

  QuotientCase Next() {
    QuotientCase c;
    c.text = U"\\frac{" + Node(4) + U"}" + Denominator();
    for (const char32_t u : c.text) {
      if (u == U'#') c.values.push_back(Value());
    }
    return c;
  }

 private:
  std::u32string Node(int depth) {
    switch (depth <= 0 ? random_() % 4 : random_() % 14) {
      case 0:
        return U"#";
      case 1:
      case 2:
        return U"D";
      case 3:
        return random_() % 6 == 0 ? U"x" : U"{D}";
      case 4:
      case 5:
      case 6:
        return U"{" + Node(depth - 1) + Operator() + Node(depth - 1) + U"}";
      case 7:
        return U"{" + Node(depth - 1) + Node(depth - 1) + U"}";
      case 8:
        return U"{-" + Node(depth - 1) + U"}";
      case 9:
        return U"\\frac{" + Node(depth - 1) + U"}{" + Node(depth - 1) + U"}";
      case 10:
        return U"(" + Node(depth - 1) + U")";
      case 11:
        return U"{" + Node(depth - 1) + U"+" + Node(depth - 1) + U"-" + Node(depth - 1) + U"}";
      case 12:
        return random_() % 2 ? U"{ " + Node(depth - 1) + U"}" : U"{" + Node(depth - 1) + U"[m]}";
      default:
        return random_() % 2 ? Function() + U"{" + Node(depth - 1) + U"}"
                             : U"{" + Node(depth - 1) + U"!}";
    }
  }

  // A function of one argument, now and then one the reader does not take.
  std::u32string Function() {
    static const std::vector<std::u32string> kFunctions = {
        U"\\sqrt", U"\\sin", U"\\cos", U"\\tan", U"\\atan", U"\\acos",
        U"\\sinh", U"\\tanh", U"\\ln",  U"\\log", U"\\sqrt "};
    return kFunctions[random_() % kFunctions.size()];
  }

  std::u32string Denominator() {
    static const std::vector<std::u32string> kDenominators = {U"{D}", U"{D}", U"{D}", U"D",
                                                              U"{{D}}", U"{#D}", U"{D+#}", U"{ D }"};
    return kDenominators[random_() % kDenominators.size()];
  }

  char32_t Operator() {
    static const std::u32string kOperators = U"^+-\u00D7*\u00F7\uFF0B\uFF0D";
    static const std::u32string kPowersAndSums = U"^^+--\uFF0B\uFF0D";
    if (powersAndSums_ && random_() % 8 != 0) {
      return kPowersAndSums[random_() % kPowersAndSums.size()];
    }
    return kOperators[random_() % kOperators.size()];
  }

  Decimal Value() {
    static const std::vector<Decimal> kValues = {2,
                                                 3,
                                                 kHalf,
                                                 -1,
                                                 0,
                                                 Decimal("1e-40"),
                                                 7,
                                                 Decimal("1e30"),
                                                 Decimal("-0.25"),
                                                 Decimal("1e-60"),
                                                 1,
                                                 Decimal("1e-90"),
                                                 Decimal("1e40")};
    return kValues[random_() % kValues.size()];
  }

  std::mt19937 random_;
  bool powersAndSums_;
};

TEST(RandomDifferenceQuotients, EndAsThePassesEndThem) {
  RandomQuotient random(7);
  int computed = 0;
  for (int i = 0; i < 600; ++i) {
    const QuotientCase c = random.Next();
    SCOPED_TRACE(testing::PrintToString(c));
    const QuotientOutcome outcome = RunQuotient(c, false, {});
    EXPECT_EQ(outcome, RunQuotient(c, true, {}));
    if (outcome.computed) ++computed;
  }
  EXPECT_GT(computed, 100);
}


// The quotient by the step without a division must be the division's to the
// last digit, also as an operand of what follows it.
TEST(QuotientByTheStep, IsTheDivisionsQuotient) {
  const Decimal& step = DifferenceStep();
  std::vector<Decimal> numerators = {0,
                                     1,
                                     -1,
                                     step,
                                     -step,
                                     step * 3,
                                     step + step * Decimal("1e-99"),
                                     Decimal("6.00000000000000000000000000000000000000000000000001e-50"),
                                     Decimal(1) / 3,
                                     Decimal("1e-2000000000"),
                                     Decimal("1e2000000000"),
                                     std::numeric_limits<Decimal>::infinity(),
                                     -std::numeric_limits<Decimal>::infinity(),
                                     std::numeric_limits<Decimal>::quiet_NaN()};
  std::mt19937 random(11);
  for (int i = 0; i < 400; ++i) {
    std::string text = random() % 2 ? "-" : "";
    const auto digits = static_cast<uint32_t>(1 + random() % 115);
    for (uint32_t d = 0; d < digits; ++d) text.push_back(static_cast<char>('0' + random() % 10));
    text += "e" + std::to_string(static_cast<int32_t>(random() % 400) - 200);
    numerators.emplace_back(text);
  }
  const auto same = [](const std::optional<Decimal>& a, const std::optional<Decimal>& b) {
    if (!a || !b) return !a && !b;
    const auto text = [](const Decimal& v) { return v.str(0, std::ios_base::scientific); };
    const Decimal third = Decimal(1) / 3;
    return text(*a) == text(*b) && text(*a * third) == text(*b * third) &&
           text(*a + third) == text(*b + third);
  };
  for (const Decimal& numerator : numerators) {
    SCOPED_TRACE(numerator.str(0, std::ios_base::scientific));
    EXPECT_TRUE(same(FiniteQuotientByStep(numerator), FiniteQuotient(numerator, step)));
  }
}


// A fraction alone in its level computed before its groups must end as the
// evaluator's order ends it: the groups first, with the name still a symbol
// (the numerator's parts without it computed, sums never kept from the flush
// unless the line keeps them), then the fraction handler on what they left.
enum class Order { kNone, kAhead, kGroupsFirst };

QuotientOutcome RunAhead(const QuotientCase& c, Order order, int32_t flushSuppress) {
  BuiltLines lines;
  const char32_t name = *lines.Context().AppendName(U"Δx");
  CTString line = lines.Line(c.text, c.values);
  std::replace(line.begin(), line.end(), U'D', name);
  line.openLevels = 1;  // the level's own, as the evaluator opens it
  line.flushSuppress = flushSuppress;
  bool computed = false;
  if (order == Order::kAhead) {
    computed = DifferenceQuotientAhead(line, 0);
  } else if (order == Order::kGroupsFirst) {
    const uint32_t c0 = Next(line, 0);
    const uint32_t num = After(line, c0);
    if (IsGroupOpener(line[num])) Evaluate(line, After(line, num));
    const uint32_t den = NextOperand(line, num);
    if (IsGroupOpener(line[den])) Evaluate(line, After(line, den));
    computed = FractionHandler(line, c0, num, NextOperand(line, num));
  }
  return OutcomeOf(lines, line, computed);
}

// Whether the fraction was computed ahead, and then to the same end; when it
// was not, the line must be untouched.
bool ExpectSameAhead(const QuotientCase& c, int32_t flushSuppress = 0) {
  const QuotientOutcome ahead = RunAhead(c, Order::kAhead, flushSuppress);
  EXPECT_EQ(ahead, RunAhead(c, ahead.computed ? Order::kGroupsFirst : Order::kNone, flushSuppress));
  return ahead.computed;
}

struct AheadCase {
  QuotientCase quotient;
  bool ahead;  // whether it is computed ahead
};

void PrintTo(const AheadCase& c, std::ostream* os) { PrintTo(c.quotient, os); }

class QuotientsAhead : public testing::TestWithParam<AheadCase> {};

TEST_P(QuotientsAhead, EndAsTheGroupsAndTheHandlerEndThem) {
  EXPECT_EQ(ExpectSameAhead(GetParam().quotient), GetParam().ahead);
  EXPECT_EQ(ExpectSameAhead(GetParam().quotient, 1), GetParam().ahead);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, QuotientsAhead,
    testing::Values(
        // (x+Δx)^2 - x^2 and (x+Δx)^2+1 - (x^2+1) as the second cycle meets
        // them, x = 3 put in.
        AheadCase{{U"\\frac{({{({#}+D)}^#})-(({{#}^#}))}{D}", {3, 2, 3, 2}}, true},
        AheadCase{{U"\\frac{({{{({#}+D)}^#}+#})-(({{{#}^#}+#}))}{D}", {3, 2, 1, 3, 2, 1}}, true},
        // A sum without the name that the group evaluation flushes, one with
        // it that the quotient keeps.
        AheadCase{{U"\\frac{{{#+D}-{{#+#}-#}}}{D}", {1, 1, Decimal("1e-90"), 1}}, true},
        AheadCase{{U"\\frac{{{{#+#}+D}-#}}{D}", {1, Decimal("1e-90"), 1}}, true},
        AheadCase{{U"\\frac{{{#+D}-#}}{D}", {Decimal("1e40"), Decimal("1e40")}}, true},
        AheadCase{{U"\\frac{{#^D}}{D}", {2}}, true}, AheadCase{{U"\\frac{{D^#}}{D}", {3}}, true},
        AheadCase{{U"\\frac{{{\\frac{#}{#}+D}-{#\u00D7#}}}{D}", {1, 3, 2, 5}}, true},
        AheadCase{{U"\\frac{{{-#}\uFF0BD}}{(D)}", {4}}, true},
        // Left to the groups: the name in a product, a quotient or a sign, a
        // zero divisor, an infinite power, a symbol, a denominator that is
        // not the name alone or begins with a blank, a fraction not alone in
        // its level.
        AheadCase{{U"\\frac{{#D}}{D}", {2}}, false},
        AheadCase{{U"\\frac{{{D\u00D7#}-#}}{D}", {2, 1}}, false},
        AheadCase{{U"\\frac{{\\frac{#}{D}}}{D}", {1}}, false},
        AheadCase{{U"\\frac{{-D}}{D}", {}}, false},
        AheadCase{{U"\\frac{{D+{#\u00F7#}}}{D}", {1, 0}}, false},
        AheadCase{{U"\\frac{{{#+D}^#}}{D}", {10, Decimal("1e30")}}, false},
        AheadCase{{U"\\frac{{x+D}}{D}", {}}, false},
        AheadCase{{U"\\frac{{{#+D}-#}}{{D+#}}", {1, 1, 2}}, false},
        AheadCase{{U"\\frac{{{#+D}-#}}{ D }", {1, 1}}, false},
        AheadCase{{U"\\frac{{{#+D}-#}}{D}+#", {1, 1, 2}}, false}));

TEST(RandomQuotientsAhead, EndAsTheGroupsAndTheHandlerEndThem) {
  RandomQuotient random(19, true);
  int computed = 0;
  for (int i = 0; i < 1500; ++i) {
    const QuotientCase c = random.Next();
    SCOPED_TRACE(testing::PrintToString(c));
    if (ExpectSameAhead(c, i % 5 == 0 ? 1 : 0)) ++computed;
  }
  EXPECT_GT(computed, 150);
}

}  // namespace
}  // namespace calc
