// Settled lines against evaluating every line in every round: twin lines in
// twin contexts, one evaluated through SettledLines, which passes over a line
// its last evaluation left as it was, the other evaluated and tidied every
// time, must stay alike in codes, fields, notes, values and the table, also
// when the table fills up or a value changes between the rounds.
#include "calc/settled_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calc/brace_tidy.h"
#include "calc/evaluate.h"
#include "calc/random_lines.h"

namespace calc {
namespace {

using test::RandomLines;

// Two contexts holding the same line.
struct Twins {
  explicit Twins(const std::u32string& text)
      : settledLine(RandomLines::Build(settledContext, text)),
        plainLine(RandomLines::Build(plainContext, text)) {}

  std::unique_ptr<CalcContext> settledContext = std::make_unique<CalcContext>();
  std::unique_ptr<CalcContext> plainContext = std::make_unique<CalcContext>();
  CTString settledLine;
  CTString plainLine;
};

// What happens to both contexts between two rounds.
enum class Between { kNothing, kAppend, kFill, kChangeValue };

void Apply(Between between, CTString& line) {
  CalcContext& context = line.Context();
  switch (between) {
    case Between::kNothing:
      break;
    case Between::kAppend:
      context.AppendNumber(Decimal(7));
      break;
    case Between::kFill:
      while (context.NumberCount() < static_cast<int32_t>(context.NumberCapacity())) {
        context.AppendNumber(Decimal(1));
      }
      break;
    case Between::kChangeValue:
      for (const char32_t c : line) {
        if (Decimal* slot = context.NumberSlot(c)) {
          *slot += 1;
          break;
        }
      }
      break;
  }
}

void ExpectAlike(const Twins& twins, const std::u32string& text, int round) {
  SCOPED_TRACE(::testing::Message() << "round " << round << " of line of "
                                    << text.size() << " codes");
  const CTString& a = twins.settledLine;
  const CTString& b = twins.plainLine;
  ASSERT_EQ(a.Codes(), b.Codes());
  EXPECT_EQ(a.approximate, b.approximate);
  EXPECT_EQ(a.nestingBoundReached, b.nestingBoundReached);
  EXPECT_EQ(a.note.reason, b.note.reason);
  EXPECT_EQ(a.Context().NumberCount(), b.Context().NumberCount());
  EXPECT_EQ(a.Context().Run().refusedNumbers, b.Context().Run().refusedNumbers);
  for (const char32_t c : a) {
    const Decimal* x = a.Context().NumberSlot(c);
    const Decimal* y = b.Context().NumberSlot(c);
    ASSERT_EQ(x == nullptr, y == nullptr);
    if (x != nullptr) {
      EXPECT_EQ(*x, *y);
    }
  }
}

void RunRounds(const std::u32string& text, const std::vector<Between>& between) {
  Twins twins(text);
  SettledLines settled(2);
  for (size_t round = 0; round <= between.size(); ++round) {
    settled.EvaluateAndTidy(twins.settledLine, 0);
    EvaluateLine(twins.plainLine);
    TidyLine(twins.plainLine);
    ExpectAlike(twins, text, static_cast<int>(round));
    if (round == between.size()) break;
    Apply(between[round], twins.settledLine);
    Apply(between[round], twins.plainLine);
  }
}

TEST(SettledLines, PassOverOnlyWhatEvaluatingAgainLeavesAsItIs) {
  // '#' stands for a number.
  const std::vector<std::u32string> lines = {
      U"x = #", U"x=#",   U"#",      U"x",       U"{x}",      U"x = -#",  U"2x = 6",
      U"#+#",   U"x^#",   U"(x)",    U"x = {#}", U"{{x}}",    U"# = x",   U"x = #+y",
      U"#÷0",   U"x y",   U"-x",     U"x = # #", U"x = ((#))", U"x = #!", U"x = #, y"};
  const std::vector<std::vector<Between>> schedules = {
      {Between::kNothing, Between::kNothing, Between::kNothing},
      {Between::kNothing, Between::kAppend, Between::kNothing},
      {Between::kNothing, Between::kChangeValue, Between::kNothing},
      {Between::kNothing, Between::kFill, Between::kNothing}};
  for (const std::vector<Between>& schedule : schedules) {
    for (const std::u32string& text : lines) RunRounds(text, schedule);
  }
}

TEST(SettledLines, AgreeWithEvaluatingEveryRoundOnRandomLines) {
  RandomLines random(20261224);
  for (int i = 0; i < 3000; ++i) {
    const std::u32string text = random.Text(16);
    const Between change = i % 3 == 0 ? Between::kChangeValue : Between::kAppend;
    const Between full = i % 100 == 0 ? Between::kFill : Between::kNothing;
    RunRounds(text, {Between::kNothing, change, Between::kNothing, full, Between::kNothing});
  }
}

}  // namespace
}  // namespace calc
