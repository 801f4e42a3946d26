// Substitution right of equals signs against the plain rule. The library
// keeps, for every position a walk has passed, whether a stopping code
// follows it, and reuses the answers while the replacements grow the line;
// on random lines rich in brackets of all kinds, blanks, equals signs and
// result marks, it must replace exactly the occurrences that a walk to the
// line's end from each one finds no stopping code after, and tell beforehand,
// without replacing, whether there are any.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calc/line_builder.h"
#include "calc/random_lines.h"
#include "calc/scan.h"
#include "calc/substitute.h"

namespace calc {
namespace {

// Walks the operands of the level from p to its end, then over the closing
// bracket into the enclosing level, finding every end again.
bool PlainStoppingCodeFollows(const CTString& line, uint32_t p) {
  const uint32_t n = line.Length();
  for (uint32_t u = p; u < n;) {
    const uint32_t end = ExpressionEnd(line, u);
    for (uint32_t q = u; q < end; q = NextOperand(line, q)) {
      if (IsStoppingCode(line[q])) return true;
    }
    u = After(line, std::max(end, u));
  }
  return false;
}

// Replaces each symbol x that no stopping code follows by {2}, every answer
// found by the plain walk on the line as it stands.
bool PlainSubstituteRightOfEquals(CTString& line, const CodeString& replacement) {
  bool replaced = false;
  bool inside = false;
  const auto insertedLength = static_cast<uint32_t>(replacement.size()) + 2;
  for (uint32_t p = Next(line, 0); p < line.Length();) {
    const char32_t c = line[p];
    if (!inside && c == U'[') {
      inside = true;
    } else if (inside) {
      inside = c != U']';
    } else if (c == U'x' && ClassifyOperand(line, p) == OperandKind::kSymbol &&
               !PlainStoppingCodeFollows(line, p)) {
      line.replace(p, 1, U"{" + replacement + U"}");
      FreshenNumbers(line, p, p + insertedLength);
      p += insertedLength;
      replaced = true;
      continue;
    }
    p = After(line, p);
  }
  return replaced;
}

TEST(SubstituteReference, StoppingCodesAgreeWithThePlainWalkAtEveryPosition) {
  test::RandomLines lines(20240919);
  for (int round = 0; round < 4000; ++round) {
    const CTString line = lines.Next(round % 4 == 0 ? 120 : 30);
    StoppingCodes stopping(line);
    for (uint32_t p = Next(line, 0); p < line.Length(); p = After(line, p)) {
      ASSERT_EQ(stopping.Follows(line, p, 0), PlainStoppingCodeFollows(line, p))
          << test::Utf8(test::Show(line)) << " at " << p;
    }
  }
}

TEST(SubstituteReference, RightOfEqualsReplacesWhatThePlainWalkReplaces) {
  test::RandomLines lines(20240920);
  test::TwinLines twins;
  for (int round = 0; round < 4000; ++round) {
    const std::u32string text = lines.Text(round % 4 == 0 ? 120 : 30);
    auto [fast, plain] = twins.Build(text);
    const CodeString value(1, fast.Context().AppendNumber(Decimal(2)));
    plain.Context().AppendNumber(Decimal(2));
    const bool found = HasOccurrenceRightOfEquals(fast, U"x");
    const bool fastReplaced = SubstituteText(fast, U"x", value, 0, fast.Length(),
                                             SubstituteMode::kRightOfEquals);
    ASSERT_EQ(fastReplaced, PlainSubstituteRightOfEquals(plain, value)) << test::Utf8(text);
    ASSERT_EQ(found, fastReplaced) << test::Utf8(text);
    ASSERT_EQ(fast.Codes(), plain.Codes()) << test::Utf8(text);
  }
}

}  // namespace
}  // namespace calc
