// The prepared program of a body against the scratch copy it stands for. On
// bodies as the handlers see them (folded by the group evaluation) and on a
// few written otherwise, for many values of the variable, the program either
// refuses or gives exactly the copy's value; the terms a handler takes give
// the copy's value in every case, also where the program cannot run.
#include "calc/prepared_body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/scan.h"
#include "calc/scratch_copy.h"
#include "tests/calc/built_line.h"
#include "tests/calc/random_lines.h"

namespace calc {
namespace {

using testing_lines::BuiltLines;

constexpr char32_t kVariable = U'i';

struct BodyCase {
  std::u32string text;  // the body group, with i for the variable
  std::vector<Decimal> values;
  bool prepared;  // whether the program takes the body
};

std::string Narrow(const std::u32string& text) {
  std::string out;
  for (char32_t u : text) out.push_back(u < 128 ? static_cast<char>(u) : '?');
  return out;
}

void PrintTo(const BodyCase& c, std::ostream* os) { *os << Narrow(c.text); }

// Equal values, and equal texts to the last digit (not-a-number included).
testing::AssertionResult Same(const std::optional<Decimal>& a, const std::optional<Decimal>& b) {
  if (!a || !b) {
    if (!a && !b) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << (a ? "only the first" : "only the second") << " has a value";
  }
  const std::string ta = a->str(0, std::ios_base::scientific);
  const std::string tb = b->str(0, std::ios_base::scientific);
  if (ta == tb) return testing::AssertionSuccess();
  return testing::AssertionFailure() << ta << " != " << tb;
}

std::vector<Decimal> Points() {
  return {1,
          2,
          3,
          Decimal("0.5"),
          -3,
          0,
          Decimal("1e-50"),
          Decimal("1e60"),
          10000,
          Decimal(1) / 3,
          Decimal("-2.5")};
}

class PreparedBodies : public BuiltLines, public testing::TestWithParam<BodyCase> {};

// Compares program, terms and copy of the body at position 0 for every point;
// returns how many points the program computed, or -1 when it does not take
// the body.
int CompareAtPoints(BuiltLines& lines, CTString& line, const std::vector<Decimal>& points) {
  const char32_t running = lines.Context().AppendNumber(0);
  const CodeString before = line;
  const int32_t count = lines.Context().NumberCount();
  std::optional<PreparedBody> prepared = PreparedBody::Prepare(line, 0, kVariable);
  int computed = 0;
  for (const Decimal& x : points) {
    *lines.Context().NumberSlot(running) = x;
    const std::optional<Decimal> copy = EvaluateCopy(line, 0, kVariable, running, count);
    EXPECT_EQ(line, before);
    EXPECT_EQ(lines.Context().NumberCount(), count);
    if (prepared) {
      EXPECT_TRUE(prepared->Applies(line));
      const std::optional<Decimal> value = prepared->Value(line, x);
      if (value) {
        ++computed;
        EXPECT_TRUE(Same(value, copy)) << "at " << x;
      }
    }
    EXPECT_TRUE(Same(BodyTerms(line, 0, kVariable, running, count).Evaluate(line), copy))
        << "at " << x;
    EXPECT_EQ(line, before);
    EXPECT_EQ(lines.Context().NumberCount(), count);
  }
  return prepared ? computed : -1;
}

TEST_P(PreparedBodies, GiveTheCopysValueOrRefuse) {
  CTString line = Line(GetParam().text, GetParam().values);
  const int computed = CompareAtPoints(*this, line, Points());
  EXPECT_EQ(computed >= 0, GetParam().prepared);
  if (GetParam().prepared) {
    EXPECT_GT(computed, 0) << "the program refused every value";
  }
}

const Decimal kNearlyMinusOne = Decimal(-1) + Decimal("1e-90");

INSTANTIATE_TEST_SUITE_P(
    Folded, PreparedBodies,
    testing::Values(BodyCase{U"{{{i}^#}}", {2}, true}, BodyCase{U"{{\\frac{#}{{i}}}}", {1}, true},
                    BodyCase{U"{{#{i}}}", {2}, true}, BodyCase{U"{{{#{i}}+#}}", {2, 1}, true},
                    BodyCase{U"{{{{{i}^#}+{#{i}}}-#}}", {2, 3, 1}, true},
                    BodyCase{U"{{({{i}+#})({{i}-#})}}", {1, 1}, true},
                    BodyCase{U"{{{i}{i}}}", {}, true}, BodyCase{U"{{#-{{i}^#}}}", {3, 2}, true},
                    BodyCase{U"{{{i}^#}^#}", {2, 3}, true},
                    BodyCase{U"{{\\frac{{{i}+#}}{#}}}", {1, 2}, true},
                    BodyCase{U"{{#^{i}}}", {2}, true}, BodyCase{U"{{#^{i}}}", {-2}, true},
                    BodyCase{U"{{{i}^#}}", {Decimal("0.5")}, true},
                    BodyCase{U"{{\\frac{{i}}{{{i}-#}}}}", {3}, true},
                    BodyCase{U"{{{i}+#}}", {kNearlyMinusOne}, true},
                    BodyCase{U"{{{i}-#}}", {1}, true}, BodyCase{U"{{{i}\uFF0D#}}", {1}, true},
                    BodyCase{U"{{{i}\uFF0B#}}", {Decimal("1e-95")}, true},
                    BodyCase{U"{{{i}+#}}", {std::numeric_limits<Decimal>::quiet_NaN()}, true}));

INSTANTIATE_TEST_SUITE_P(
    Written, PreparedBodies,
    testing::Values(BodyCase{U"{i}", {}, true}, BodyCase{U"{-i}", {}, true},
                    BodyCase{U"{+i}", {}, true}, BodyCase{U"{\uFF0Di}", {}, true},
                    BodyCase{U"{-\\frac{#}{i}}", {1}, true}, BodyCase{U"{i\u00D7#}", {3}, true},
                    BodyCase{U"{i*#}", {3}, true}, BodyCase{U"{i\u00F7#}", {3}, true},
                    BodyCase{U"{#\u00F7i}", {3}, true}, BodyCase{U"{# i }", {3}, true},
                    BodyCase{U"{((( i )))}", {}, true},
                    BodyCase{U"{#^{#^i}}", {2, Decimal("1e10")}, true},
                    BodyCase{U"{\\frac {#} {i}}", {1}, true},
                    BodyCase{U"{\\frac{#}{i}{i}}", {1}, true},
                    BodyCase{U"{i\\frac{#}{#}}", {1, 4}, true}));

// Functions of one argument: the handler's value, its refusals (outside the
// domain, too large, not finite) left to the copy.
INSTANTIATE_TEST_SUITE_P(
    Functions, PreparedBodies,
    testing::Values(BodyCase{U"{\\sqrt{i}}", {}, true}, BodyCase{U"{\\sin{i}}", {}, true},
                    BodyCase{U"{\\cos{{i}+#}}", {1}, true},
                    BodyCase{U"{\\tan{\\frac{i}{#}}}", {2}, true},
                    BodyCase{U"{\\asin{i}}", {}, true}, BodyCase{U"{\\acos{i}}", {}, true},
                    BodyCase{U"{\\atan{i}}", {}, true}, BodyCase{U"{\\sinh{i}}", {}, true},
                    BodyCase{U"{\\cosh{i}}", {}, true}, BodyCase{U"{\\tanh{i}}", {}, true},
                    BodyCase{U"{\\ln{i}}", {}, true}, BodyCase{U"{\\log{i}}", {}, true},
                    BodyCase{U"{{i}\\sin{i}}", {}, true},
                    BodyCase{U"{\\sin{i}^#}", {2}, true}, BodyCase{U"{-\\sqrt {i}}", {}, true},
                    BodyCase{U"{\\sqrt{\\sqrt{{i}^#}}}", {2}, true},
                    BodyCase{U"{\\frac{\\sin{i}}{\\cos{i}}}", {}, true},
                    BodyCase{U"{{\\ln{i}}-\\ln{#}}", {Decimal("0.5")}, true}));

// Bodies the program does not take: every term is a scratch copy.
INSTANTIATE_TEST_SUITE_P(
    Copied, PreparedBodies,
    testing::Values(BodyCase{U"{i/#}", {2}, false}, BodyCase{U"{ai}", {}, false},
                    BodyCase{U"{i!}", {}, false}, BodyCase{U"{\\sqrt i}", {}, false},
                    BodyCase{U"{\\sqrt{i}\\sqrt{i}}", {}, false},
                    BodyCase{U"{#\\ln{i}}", {2}, false},
                    BodyCase{U"{#+i+#}", {1, 2}, false}, BodyCase{U"{#+i\u00D7#}", {1, 2}, false},
                    BodyCase{U"{i=#}", {1}, false}, BodyCase{U"{[#]i}", {1}, false},
                    BodyCase{U"{-+i}", {}, false}, BodyCase{U"{##}", {1, 2}, false},
                    BodyCase{U"{\\frac{#}{#}\\frac{#}{#}}", {1, 2, 3, 4}, false},
                    BodyCase{U"{(i}", {}, false}, BodyCase{U"{{i)}", {}, false},
                    BodyCase{U"{}", {}, false}, BodyCase{U"{\\frac#i}", {1}, false},
                    BodyCase{U"{\\sum_{j=#}^{#}{j}}", {1, 3}, false}, BodyCase{U"{1i}", {}, false},
                    BodyCase{U"{ # i }", {3}, false}, BodyCase{U"{i-}", {}, false}));

// Random bodies: nests of the shapes the program takes (with some it does not,
// such as two numbers side by side), and random codes of every kind.
class RandomBody {
 public:
  explicit RandomBody(uint32_t seed) : random_(seed) {}

  std::u32string Node(int depth) {
    switch (depth <= 0 ? random_() % 3 : random_() % 11) {
      case 0:
        return U"#";
      case 1:
        return U"{i}";
      case 2:
        return U"i";
      case 3:
      case 4:
        return U"{" + Node(depth - 1) + Operator() + Node(depth - 1) + U"}";
      case 5:
        return U"{" + Node(depth - 1) + Node(depth - 1) + U"}";
      case 6:
        return U"{-" + Node(depth - 1) + U"}";
      case 7:
        return U"\\frac{" + Node(depth - 1) + U"}{" + Node(depth - 1) + U"}";
      case 8:
        return U"(" + Node(depth - 1) + U")";
      case 9:
        return random_() % 2 ? U"{ " + Node(depth - 1) + U"}" : Function() + Node(depth - 1);
      default:
        return Function() + U"{" + Node(depth - 1) + U"}";
    }
  }

  Decimal Value() {
    static const std::vector<Decimal> kValues = {
        2, 3, Decimal("0.5"), -1, 0, Decimal("1e-40"), 7, Decimal("1e30"), Decimal("-0.25")};
    return kValues[random_() % kValues.size()];
  }

 private:
  char32_t Operator() {
    static const std::u32string kOperators = U"^+-\u00D7*\u00F7\uFF0B\uFF0D";
    return kOperators[random_() % kOperators.size()];
  }

  std::u32string Function() {
    static const std::vector<std::u32string> kFunctions = {
        U"\\sqrt", U"\\sin", U"\\cos", U"\\asin", U"\\cosh", U"\\ln", U"\\log"};
    return kFunctions[random_() % kFunctions.size()];
  }

  std::mt19937 random_;
};

std::vector<Decimal> Values(const std::u32string& text, RandomBody& random) {
  std::vector<Decimal> values;
  for (char32_t c : text) {
    if (c == U'#') values.push_back(random.Value());
  }
  return values;
}

TEST(RandomPreparedBodies, GiveTheCopysValueOrRefuse) {
  const std::vector<Decimal> points = {1, Decimal("2.5"), -3, 0};
  int prepared = 0;
  for (uint32_t seed = 0; seed < 300; ++seed) {
    RandomBody random(seed);
    const std::u32string text = U"{" + random.Node(4) + U"}";
    BuiltLines lines;
    CTString line = lines.Line(text, Values(text, random));
    SCOPED_TRACE(Narrow(lines.Shape(line)));
    if (CompareAtPoints(lines, line, points) >= 0) ++prepared;
  }
  EXPECT_GT(prepared, 100);
}

TEST(RandomCodes, GiveTheCopysValueOrRefuse) {
  const std::vector<Decimal> points = {1, -3};
  for (uint32_t seed = 0; seed < 300; ++seed) {
    test::RandomLines random(seed);
    RandomBody values(seed);
    std::u32string text = U"{" + random.Text(12) + U"}";
    std::replace(text.begin(), text.end(), U'x', kVariable);
    BuiltLines lines;
    CTString line = lines.Line(text, Values(text, values));
    SCOPED_TRACE(Narrow(lines.Shape(line)));
    CompareAtPoints(lines, line, points);
  }
}

class PreparedBodyLimits : public BuiltLines, public testing::Test {};

// With the table too full for the copy's numbers the copy fails; so must the
// term, though the program alone would compute it.
TEST_F(PreparedBodyLimits, AFullTableMakesTheTermACopy) {
  CTString line = Line(U"{{{i}^#}}", {2});
  const char32_t running = Context().AppendNumber(3);
  while (Context().NumberCount() < static_cast<int32_t>(kNumberSlots) - 1) {
    Context().AppendNumber(0);
  }
  const int32_t count = Context().NumberCount();
  std::optional<PreparedBody> prepared = PreparedBody::Prepare(line, 0, kVariable);
  ASSERT_TRUE(prepared);
  EXPECT_FALSE(prepared->Applies(line));
  EXPECT_FALSE(BodyTerms(line, 0, kVariable, running, count).Evaluate(line));
  EXPECT_FALSE(EvaluateCopy(line, 0, kVariable, running, count));
}

// Once the line reached the evaluator's nesting bound, copies are no longer
// evaluated, and neither are the terms.
TEST_F(PreparedBodyLimits, TheNestingBoundMakesTheTermACopy) {
  CTString line = Line(U"{{{i}^#}}", {2});
  const char32_t running = Context().AppendNumber(3);
  const int32_t count = Context().NumberCount();
  line.openLevels = 1;
  line.nestingBoundReached = 1;
  EXPECT_FALSE(BodyTerms(line, 0, kVariable, running, count).Evaluate(line));
  line.nestingBoundReached = 0;
  line.openLevels = kMaxNestingDepth - 2;
  EXPECT_FALSE(PreparedBody::Prepare(line, 0, kVariable)->Applies(line));
  line.openLevels = 1;
  EXPECT_EQ(BodyTerms(line, 0, kVariable, running, count).Evaluate(line), Decimal(9));
}

}  // namespace
}  // namespace calc
