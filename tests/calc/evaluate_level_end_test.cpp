// The level end that the passes keep across their edits instead of
// rescanning: after every kind of edit a pass makes, it must stand where a
// rescan would put it, or at a position no token start separates from that.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "calc/level_end.h"
#include "calc/line_builder.h"
#include "calc/scan.h"

namespace calc {
namespace {

using test::BuiltLine;
using test::Utf8;

// The operand starts of the level, in order.
std::vector<uint32_t> Operands(const CTString& line, uint32_t start, uint32_t end) {
  std::vector<uint32_t> out;
  for (uint32_t a = Next(line, start); a < end; a = NextOperand(line, a)) out.push_back(a);
  return out;
}

// One edit of the kinds the passes make, at the operand a (b the one after it):
// a wrap, a replacement by one code, the erasure or insertion of a code that
// is no bracket.
void EditAt(CTString& line, LevelEnd& level, uint32_t a, uint32_t b, uint32_t kind) {
  const uint32_t length = line.Length();
  const uint32_t spanEnd = OperandEnd(line, b);
  if (kind == 0) {
    WrapInBraces(line, a, spanEnd);
    level.Edited(spanEnd, true, length);
  } else if (kind == 1) {
    const bool balanced = level.Balanced(a, spanEnd);
    line.replace(a, spanEnd - a, 1, U'N');
    level.Edited(spanEnd, balanced, length);
  } else if (kind == 2 && !IsOpeningBracket(line[a]) && !IsClosingBracket(line[a])) {
    line.erase(a, 1);
    level.Edited(a + 1, true, length);
  } else {
    line.insert(size_t{a}, 1, U'N');
    level.Edited(a, true, length);
  }
}

// Whether no token start separates the two ends.
bool SameEnd(const CTString& line, uint32_t kept, uint32_t rescanned) {
  return Next(line, std::min(kept, rescanned)) >= std::max(kept, rescanned);
}

// Edits inside a group of the line's first level, as the passes of the
// group's level make them: the group's level end and the first level's end
// (moved by the change in length unless the group's level reports a reshape)
// must both stand where rescans put them.
TEST(LevelEnd, FollowsEditsLikeARescan) {
  const std::u32string alphabet = U"{}()[]{}()xy+ 12";
  std::mt19937 random(7);
  auto context = std::make_unique<CalcContext>();
  for (int round = 0; round < 50000; ++round) {
    std::u32string text;
    const size_t length = 1 + random() % 16;
    for (size_t i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
    context->Reset();
    CTString line(&context);
    test::AppendText(line, text);
    LevelEnd outer(line, 0);
    std::vector<uint32_t> groups;
    for (uint32_t a : Operands(line, 0, outer.Get())) {
      if (line[a] == U'{' || line[a] == U'(') groups.push_back(a);
    }
    if (groups.empty()) continue;
    const uint32_t start = After(line, groups[random() % groups.size()]);
    if (start >= outer.Get()) continue;
    const uint32_t before = line.Length();
    LevelEnd level(line, start);
    for (int edit = 0; edit < 3; ++edit) {
      const std::vector<uint32_t> operands = Operands(line, start, level.Get());
      if (operands.size() < 2) break;
      const size_t i = random() % (operands.size() - 1);
      EditAt(line, level, operands[i], operands[i + 1], static_cast<uint32_t>(random() % 4));
      ASSERT_TRUE(SameEnd(line, level.Get(), ExpressionEnd(line, start)))
          << Utf8(text) << " from " << start << " now " << Utf8(test::Show(line));
    }
    if (level.Reshaped()) {
      outer.Rescan();
    } else {
      outer.Shift(static_cast<int64_t>(line.Length()) - static_cast<int64_t>(before));
    }
    ASSERT_TRUE(SameEnd(line, outer.Get(), ExpressionEnd(line, 0)))
        << Utf8(text) << " inner " << start << " now " << Utf8(test::Show(line));
  }
}

TEST(LevelEnd, OperandLeftOpenAtTheEndMakesARescan) {
  BuiltLine b(U"(x×{y)}+1");
  LevelEnd level(b.line, 1);
  ASSERT_EQ(level.Get(), 5u);
  const uint32_t length = b.line.Length();
  const bool balanced = level.Balanced(1, 5);
  EXPECT_FALSE(balanced);
  b.line.replace(1, 4, U"{xy}");
  level.Edited(5, balanced, length);
  EXPECT_TRUE(level.Reshaped());
  EXPECT_EQ(level.Get(), ExpressionEnd(b.line, 1));
}

}  // namespace
}  // namespace calc
