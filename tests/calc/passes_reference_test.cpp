// The folding passes against plain versions of their loops. The library's
// passes keep the end and kind of the operand they fold into across their
// edits; the plain ones find every end and kind again after every step, with
// the level's end rescanned too. On random lines rich in chains, brackets of
// all kinds (matched, mismatched and open), blanks and number references, run
// at the line's start and inside every group, both must leave the same codes
// with the same values.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "calc/command_pass.h"
#include "calc/commands.h"
#include "calc/decimal.h"
#include "calc/line_builder.h"
#include "calc/operators.h"
#include "calc/passes.h"
#include "calc/random_lines.h"
#include "calc/scan.h"

namespace calc {
namespace {

// The operator characters of each pass, as the passes' own tables state them
// one by one (tests/calc/passes_test.cpp).
const std::u32string kProductSigns = U"\u00D7*\u00F7";
const std::u32string kAdditiveSigns = U"\uFF0B+\uFF0D-";
const std::u32string kFactorialSigns = U"!\uFF01";

bool IsOneOf(const std::u32string& signs, char32_t c) {
  return signs.find(c) != std::u32string::npos;
}

void PlainChainPass(CTString& line, uint32_t start, const std::u32string& signs) {
  uint32_t a = Next(line, start);
  while (a < ExpressionEnd(line, start)) {
    const uint32_t op = NextOperand(line, a);
    const uint32_t b = NextOperand(line, op);
    if (b >= ExpressionEnd(line, start)) break;
    if (!IsOneOf(signs, line[op])) {
      a = NextOperand(line, a);
    } else if (!ApplyOperator(line, op, a, b)) {
      WrapInBraces(line, a, OperandEnd(line, b));
    }
  }
}

void PlainProductPass(CTString& line, uint32_t start) { PlainChainPass(line, start, kProductSigns); }
void PlainAdditivePass(CTString& line, uint32_t start) {
  PlainChainPass(line, start, kAdditiveSigns);
}

void PlainJuxtapositionPass(CTString& line, uint32_t start) {
  uint32_t a = Next(line, start);
  while (a < ExpressionEnd(line, start)) {
    const uint32_t n = NextOperand(line, a);
    if (n >= ExpressionEnd(line, start)) break;
    if (!ApplyOperator(line, std::nullopt, a, n)) a = NextOperand(line, a);
  }
}

void PlainPostfixPowerPass(CTString& line, uint32_t start) {
  uint32_t a = Next(line, start);
  while (a < ExpressionEnd(line, start)) {
    const uint32_t b = NextOperand(line, a);
    if (b >= ExpressionEnd(line, start)) break;
    if (IsOneOf(kFactorialSigns, line[b])) {
      if (FactorialHandler(line, a, b)) continue;
      WrapInBraces(line, a, OperandEnd(line, b));
      a = NextOperand(line, a);
      continue;
    }
    const uint32_t c = NextOperand(line, b);
    if (c >= ExpressionEnd(line, start)) break;
    if (line[b] != U'^') {
      a = NextOperand(line, a);
      continue;
    }
    if (ApplyOperator(line, b, a, c)) continue;
    WrapInBraces(line, a, OperandEnd(line, c));
    a = NextOperand(line, a);
  }
}

void PlainCommandPass(CTString& line, uint32_t start) {
  uint32_t c = Next(line, start);
  while (c < ExpressionEnd(line, start)) {
    const CommandRow* row = FindCommand(line[c]);
    if (row == nullptr) {
      c = NextOperand(line, c);
      continue;
    }
    CommandArguments args;
    args.count = row->operandSlots;
    args.at[0] = After(line, c);
    for (uint32_t i = 1; i < args.count; ++i) args.at[i] = NextOperand(line, args.at[i - 1]);
    if (args.Last() >= ExpressionEnd(line, start)) break;
    if (row->handler(line, c, args) != Handled::kRefused) continue;
    WrapInBraces(line, c, OperandEnd(line, args.Last()));
    c = NextOperand(line, c);
  }
}

using Pass = bool (*)(CTString&, uint32_t, FoundEnd);
using PlainPass = void (*)(CTString&, uint32_t);

struct PassPair {
  const char* name;
  Pass pass;
  PlainPass plain;
};

// A pass and its plain loop run on twin lines from every position that opens
// a group (and from the line's start), each line in a context of its own.
class SideBySide {
 public:
  template <typename Pass, typename Plain>
  void CompareFromEveryGroupStart(const std::u32string& text, Pass pass, Plain plain) {
    for (uint32_t start = 0; start <= text.size(); ++start) {
      if (start > 0 && text[start - 1] != U'{' && text[start - 1] != U'(') continue;
      auto [fast, slow] = twins_.Build(text);
      pass(fast, start, FindLevelEnd(fast, start));
      plain(slow, start);
      ASSERT_EQ(fast.Codes(), slow.Codes()) << test::Utf8(text) << " from " << start;
      ASSERT_EQ(test::Show(fast), test::Show(slow)) << test::Utf8(text) << " from " << start;
    }
  }

 private:
  test::TwinLines twins_;
};

class PassReference : public testing::TestWithParam<PassPair> {};

TEST_P(PassReference, LeavesWhatThePlainLoopLeavesOnRandomLines) {
  test::RandomLines lines(20240918);
  SideBySide sides;
  for (int round = 0; round < 3000; ++round) {
    const std::u32string text = lines.Text(round % 4 == 0 ? 120 : 30);
    sides.CompareFromEveryGroupStart(text, GetParam().pass, GetParam().plain);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Passes, PassReference,
    testing::Values(PassPair{"Command", CommandPass, PlainCommandPass},
                    PassPair{"Product", ProductPass, PlainProductPass},
                    PassPair{"Additive", AdditivePass, PlainAdditivePass},
                    PassPair{"Juxtaposition", JuxtapositionPass, PlainJuxtapositionPass},
                    PassPair{"PostfixPower", PostfixPowerPass, PlainPostfixPowerPass}),
    [](const testing::TestParamInfo<PassPair>& param) { return std::string(param.param.name); });


// A partial derivative is rewritten into a difference quotient, which the
// pass does not hand to the fraction's handler again when the rewrite says it
// refuses it; the plain loop hands it over every time.
TEST(CommandPassReference, LeavesWhatThePlainLoopLeavesAroundPartialDerivatives) {
  const std::u32string f = U"\U000F0100";
  const std::u32string d = U"\u2202";
  const std::array<std::u32string, 10> kDerivatives = {
      f + U"{" + d + U"({x^#})}{" + d + U"x}", f + U"{" + d + U"x^#+x}{" + d + U"x}",
      f + U"{" + d + U"(x\u00D7y)}{" + d + U"y}", f + U"{" + d + U"#}{" + d + U"x}",
      f + U"{" + d + U"y}{" + d + U"x}", f + U"{" + d + U"(x+" + f + U"{#}{x})}{" + d + U"x}",
      f + U"{" + d + U"[x]}{" + d + U"x}", f + U"{" + d + U"(xy)}{" + d + U"(xy)}",
      f + U"{" + d + U"(x/#)}{" + d + U"x}", f + U"{" + d + U"{x}}{" + d + U"x)"};
  test::RandomLines lines(20261225);
  SideBySide sides;
  for (int round = 0; round < 2000; ++round) {
    const std::u32string text = lines.Text(8) + kDerivatives[static_cast<size_t>(round) % 10] +
                                lines.Text(8);
    sides.CompareFromEveryGroupStart(text, CommandPass, PlainCommandPass);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace calc
