// What a recording calculation says of each line: computed, handed back as
// typed, or not computed and why.
#include <gtest/gtest.h>

#include <string>

#include "calc/zod_ezod.h"

namespace calc {
namespace {

// Feeds each worksheet to a calculator one UTF-16 unit at a time with line recording on, converts
// it, and checks the record kept for a chosen line. The table pairs the marked and computed flags
// with a reason, and the last test checks which stretch of the source a record covers. Recording
// is switched on before the first unit, and records are read only after Convert has succeeded.
struct OutcomeCase {
  const char16_t* worksheet;
  size_t line;  // the written line looked at
  bool marked;
  bool computed;
  // kNone alone does not mean success: a + b has no equals sign, so it is neither marked nor
  // computed and still gives kNone.
  Reason reason;
};

class LineOutcomes : public testing::TestWithParam<OutcomeCase> {};

TEST_P(LineOutcomes, SayWhatBecameOfTheLine) {
  const OutcomeCase& c = GetParam();
  ZodEzod calculator;
  calculator.recordLines = true;
  for (const char16_t* u = c.worksheet; *u != 0; ++u) calculator.AppendUnit(*u);
  ASSERT_TRUE(calculator.Convert(10, 15, 10, 1, 1, 2, 1000, 1));
  EXPECT_EQ(calculator.result.Remaining(), 0);
  // Fatal, because the access below would index past the end if too few lines were recorded.
  ASSERT_LT(c.line, calculator.written.size());
  const WrittenLine& line = calculator.written[c.line];
  EXPECT_EQ(line.marked, c.marked);
  EXPECT_EQ(line.computed, c.computed);
  EXPECT_EQ(line.note.reason, c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Worksheets, LineOutcomes,
    testing::Values(OutcomeCase{u"1+2=", 0, true, true, Reason::kNone},
                    OutcomeCase{u"x = 2\nx + 1 =", 1, true, true, Reason::kNone},
                    OutcomeCase{u"a + b", 0, false, false, Reason::kNone},
                    OutcomeCase{u"y + 1 =", 0, true, false, Reason::kUndefinedName},
                    OutcomeCase{u"1 ÷ 0 =", 0, true, false, Reason::kDivisionByZero},
                    OutcomeCase{u"\\frac{1}{0} =", 0, true, false, Reason::kDivisionByZero},
                    OutcomeCase{u"\\sqrt{-4} =", 0, true, false, Reason::kDomain},
                    OutcomeCase{u"\\sum_{i=1}^{20000}{i} =", 0, true, false,
                                Reason::kTooManyTerms}));

TEST(LineOutcomes, KeepTheSourceLineOfEachPieceOfAChain) {
  ZodEzod calculator;
  calculator.recordLines = true;
  for (char16_t u : std::u16string(u"a = 1\n1+1 = 2 = 3")) calculator.AppendUnit(u);
  ASSERT_TRUE(calculator.Convert(10, 15, 10, 1, 1, 2, 1000, 1));
  ASSERT_GE(calculator.written.size(), 2u);
  // "1+1 = 2 = 3" ends as "1+1 = 2 " and "2 = 3", which share the 2.
  ASSERT_EQ(calculator.written.size(), 3u);
  // Offsets count from the start of the source line and ends are exclusive: head covers units 0 to
  // 7 and rest 6 to 10, so both hold the 2 at unit 6.
  const WrittenLine& head = calculator.written[1];
  const WrittenLine& rest = calculator.written[2];
  EXPECT_EQ(calculator.written[0].source, 0u);
  EXPECT_EQ(calculator.written[0].sourceEnd, 5u);
  EXPECT_EQ(head.source, 1u);
  EXPECT_EQ(head.sourceOffset, 0u);
  EXPECT_EQ(head.sourceEnd, 8u);
  EXPECT_EQ(rest.source, 1u);
  EXPECT_EQ(rest.sourceOffset, 6u);
  EXPECT_EQ(rest.sourceEnd, 11u);
}

}  // namespace
}  // namespace calc
