// The calculation context's stores and the instance's line building.
#include <gtest/gtest.h>

#include "calc/context.h"
#include "calc/zod_ezod.h"

namespace calc {
namespace {

TEST(NumberTable, FillsExactlyAllSlotsThenGivesQuestionMarks) {
  CalcContext context;
  // One number and a reset come first, so the fill below also shows that a reset gives the first
  // slot back; otherwise the table would be full one number early.
  context.AppendNumber(Decimal(1));
  context.Reset();
  char32_t last = 0;
  for (uint32_t i = 0; i < kNumberSlots; ++i) last = context.AppendNumber(Decimal(i));
  EXPECT_EQ(last, 0xFFFFFu);
  // The refused number takes no slot, so the count on the next line stays at 62464.
  EXPECT_EQ(context.AppendNumber(Decimal(7)), U'?');
  EXPECT_EQ(context.NumberCount(), 62464);
  // The last code belongs to the last index, so with 62464 slots the codes run from 0xF0C00 to
  // 0xFFFFF.
  EXPECT_EQ(*context.NumberSlot(0xFFFFF), Decimal(kNumberSlots - 1));
}

// A widened table names its slots past plane 15 by codes from 0x110000 on,
// keeps them in blocks that never move, and gives them back block by block.
TEST(NumberTable, WideTableFillsAllItsSlotsThenGivesQuestionMarks) {
  CalcContext context;
  context.SetNumberCapacity(kWideNumberSlots);
  char32_t last = 0;
  for (uint32_t i = 0; i < kWideNumberSlots; ++i) {
    last = context.AppendNumber(Decimal(i));
    // The first number past the ordinary slots, index kNumberSlots, is the one whose code jumps to
    // the wide range.
    if (i == kNumberSlots) {
      EXPECT_EQ(last, kWideNumberRefBase);
    }
  }
  EXPECT_EQ(context.AppendNumber(Decimal(7)), U'?');
  EXPECT_EQ(NumberIndex(last), kWideNumberSlots - 1);
  EXPECT_EQ(*context.NumberSlot(last), Decimal(kWideNumberSlots - 1));
  EXPECT_EQ(*context.NumberSlot(0xFFFFF), Decimal(kNumberSlots - 1));
  // The pointer is taken while the table is full and compared after the truncation, which would
  // catch slots being moved.
  const Decimal* early = context.NumberSlot(kWideNumberRefBase + 5);
  // Made before the truncation, so that it can show below that it shares no slots with the
  // original.
  const CalcContext copy(context);
  // Indexes up to kNumberSlots + 4096 stay, so the first wide code without a slot is
  // kWideNumberRefBase + 4097.
  context.TruncateNumbers(kNumberSlots + 4097);
  EXPECT_EQ(context.NumberSlot(kWideNumberRefBase + 5), early);  // slots do not move
  EXPECT_EQ(context.NumberSlot(kWideNumberRefBase + 4097), nullptr);
  // The next number takes the index just given up, with the same code and a new value.
  EXPECT_EQ(context.AppendNumber(Decimal(-1)), kWideNumberRefBase + 4097);
  EXPECT_EQ(*context.NumberSlot(kWideNumberRefBase + 4097), Decimal(-1));
  // The copy still holds the old value at the code where the original now holds -1.
  EXPECT_EQ(*copy.NumberSlot(kWideNumberRefBase + 4097), Decimal(kNumberSlots + 4097));
  EXPECT_EQ(copy.NumberCount(), static_cast<int32_t>(kWideNumberSlots));
  context.Reset();
  EXPECT_EQ(context.NumberSlot(kNumberRefBase), nullptr);
  // The loop runs once more than there are ordinary slots; at the ordinary width the last append
  // would give a question mark.
  for (uint32_t i = 0; i <= kNumberSlots; ++i) last = context.AppendNumber(Decimal(i));
  EXPECT_EQ(last, kWideNumberRefBase);  // the width outlives a reset
}

TEST(NumberTable, SlotsOutsideTheCountAreNotReachable) {
  CalcContext context;
  const char32_t code = context.AppendNumber(Decimal(5));
  EXPECT_EQ(code, kNumberRefBase);
  EXPECT_NE(context.NumberSlot(code), nullptr);
  // The code lies in the number range, but no number has been appended for it, so the answer is
  // null and not an empty slot.
  EXPECT_EQ(context.NumberSlot(code + 1), nullptr);
  EXPECT_EQ(context.NumberSlot(U'x'), nullptr);
  context.TruncateNumbers(0);
  EXPECT_EQ(context.NumberSlot(code), nullptr);
}

TEST(FragmentList, EqualTextsShareOneCode) {
  CalcContext context;
  const auto first = context.FindOrAppendFragment(U"x_1");
  const auto again = context.FindOrAppendFragment(U"x_1");
  const auto other = context.FindOrAppendFragment(U"x_2");
  // The optionals are dereferenced below, so the test has to stop here if one is empty.
  ASSERT_TRUE(first && again && other);
  EXPECT_EQ(*first, kFragmentRefBase);
  EXPECT_EQ(*again, *first);
  // The repeated text used up no code, so the next new text follows the first directly.
  EXPECT_EQ(*other, *first + 1);
  EXPECT_EQ(context.FragmentText(*other), U"x_2");
}

TEST(FragmentList, RefusesTheEntryPastItsRange) {
  CalcContext context;
  for (uint32_t i = 0; i < kFragmentCapacity; ++i) {
    // One a followed by i letters b makes each text different, so each takes an entry of its own;
    // i = 0 gives the plain "a" looked up at the end.
    ASSERT_TRUE(context.FindOrAppendFragment(CodeString(1, U'a') + CodeString(i, U'b')));
  }
  EXPECT_FALSE(context.FindOrAppendFragment(U"new"));
  EXPECT_TRUE(context.FindOrAppendFragment(U"a"));  // existing texts are still found
}

TEST(NameList, RefusesTheEntryPastItsRange) {
  CalcContext context;
  // Names are not shared as fragments are: the same text takes a new entry each time, so one
  // letter is enough to fill the list.
  for (uint32_t i = 0; i < kNameCapacity; ++i) ASSERT_TRUE(context.AppendName(U"i"));
  EXPECT_FALSE(context.AppendName(U"i"));
  EXPECT_TRUE(context.HasName(kNameRefBase + kNameCapacity - 1));
}

TEST(CalcContext, CopyIsIndependentOfTheOriginal) {
  CalcContext original;
  const char32_t code = original.AppendNumber(Decimal(2));
  original.FindOrAppendFragment(U"ab");
  original.AppendName(U"k");
  CalcContext copy(original);
  *original.NumberSlot(code) = Decimal(9);
  // The original is changed after the copy in an existing slot and by new entries, so both shared
  // values and shared lists would show in the copy.
  original.AppendNumber(Decimal(3));
  original.FindOrAppendFragment(U"cd");
  EXPECT_EQ(*copy.NumberSlot(code), Decimal(2));
  EXPECT_EQ(copy.NumberCount(), 1);
  EXPECT_EQ(copy.Fragments().size(), 1u);
  EXPECT_EQ(copy.NameText(kNameRefBase), U"k");
}

TEST(CalcContext, ResetEmptiesEveryStore) {
  CalcContext context;
  context.AppendNumber(Decimal(2));
  context.FindOrAppendFragment(U"ab");
  context.AppendName(U"k");
  context.Reset();
  EXPECT_EQ(context.NumberCount(), 0);
  EXPECT_TRUE(context.Fragments().empty());
  EXPECT_TRUE(context.Names().empty());
}

struct UnitsCase {
  std::u16string units;
  std::vector<std::u32string> lines;
};

class AppendUnitLines : public testing::TestWithParam<UnitsCase> {};

TEST_P(AppendUnitLines, BuildsLinesFromUnits) {
  ZodEzod instance;
  for (char16_t u : GetParam().units) instance.AppendUnit(u);
  std::vector<std::u32string> got;
  for (const CTString& line : instance.lines) got.push_back(line.Codes());
  EXPECT_EQ(got, GetParam().lines);
}

// A newline ends one line and opens the next, so two newlines make three empty lines, and no input
// at all still makes one. The carriage return and the null unit are kept as codes, and a surrogate
// pair stays two codes instead of being joined into one.
INSTANTIATE_TEST_SUITE_P(
    Units, AppendUnitLines,
    testing::Values(UnitsCase{u"", {U""}}, UnitsCase{u"a\nb", {U"a", U"b"}},
                    UnitsCase{u"\n\n", {U"", U"", U""}},
                    UnitsCase{u"a\r\nb", {U"a\r", U"b"}},
                    UnitsCase{std::u16string(1, u'\0'), {std::u32string(1, U'\0')}},
                    UnitsCase{std::u16string{char16_t{0xD83D}, char16_t{0xDE00}}, {std::u32string{char32_t{0xD83D}, char32_t{0xDE00}}}}));

TEST(ZodEzod, LinesReachTheInstanceContextField) {
  ZodEzod instance;
  CTString& line = instance.lines.front();
  const char32_t code = line.Context().AppendNumber(Decimal(4));
  // The line reaches the context through the instance's field, not through a pointer of its own,
  // so after the swap it sees the new, empty context and the old code has no slot.
  instance.context = std::make_unique<CalcContext>();
  EXPECT_EQ(line.Context().NumberSlot(code), nullptr);
}

}  // namespace
}  // namespace calc
