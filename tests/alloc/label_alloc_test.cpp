// The label layout when memory runs out: Init gives null instead of
// crashing, calls on a missing instance are harmless and write nothing, a
// layout cut short reports failure, and the next Init works normally.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "alloc/failing_allocator.h"
#include "support/label_client.h"
#include "support/utf.h"
#include "texcalc.h"

namespace {

using testsupport::ForEachFailurePoint;

constexpr const char* kInput = "\\frac{\\sqrt{a}}{b^{2}} + x_{i}^{2} \\alpha\n\\sum_{i=1}^{n}{i}";

// The measure is made up, 8 per text unit and 16 high, so positions do not depend on a font: a
// label of 5 units is 40 wide. LayOutWithoutAllocating sizes its labels by the same rule.
testsupport::LabelLayout Reference() {
  return testsupport::LayOut(kInput, [](const testsupport::LabelInfo& l) {
    return testsupport::LabelMeasure{static_cast<int32_t>(8 * l.text.size()), 16};
  });
}

// The whole protocol with fixed buffers, so the test itself allocates nothing.
void LayOutWithoutAllocating(const std::u16string& units) {
  // The results of Init, InitLabel and the later calls are not tested here; a step that fails
  // leaves the rest to run on whatever instance there is, which is what the test wants to survive.
  DLL_tex2label_Init();
  for (char16_t unit : units) DLL_tex2label_SetCode(unit);
  DLL_tex2label_InitLabel();
  std::array<uint16_t, 32> buffer{};
  int32_t a = 0, b = 0, c = 0, d = 0;
  // Read once, as the sizes must be set for all labels before ConstructLabel and the same indexes
  // are read back after it.
  const int32_t labels = DLL_tex2label_GetLabelNum();
  for (int32_t i = 0; i < labels; ++i) {
    const int32_t n = DLL_tex2label_GetLabelText(i, buffer.data(), 32, &a, &b);
    // GetLabelText gives -1 when there is no text to give, so the count is held at 0 or more: -1
    // gives width 0 and not -8.
    DLL_tex2label_SetLabelSize(i, 8 * (n > 0 ? n : 0), 16);
  }
  DLL_tex2label_ConstructLabel(&a, &b);
  for (int32_t i = 0; i < labels; ++i) DLL_tex2label_GetLabelData(i, &a, &b, &c, &d);
  for (int32_t i = 0; i < DLL_tex2label_GetLabelLineNum(); ++i) {
    DLL_tex2label_GetLabelLineData(i, &a, &b, &c);
  }
}

TEST(LabelAllocation, InitGivesNullWhenMemoryRunsOut) {
  const testsupport::LabelLayout expected = Reference();
  // The pointer is replaced by each run; the checks see the null of a failing run, and the line
  // after the loop sees the instance of the clean one.
  void* instance = nullptr;
  const int64_t points =
      ForEachFailurePoint([&] { instance = DLL_tex2label_Init(); },
                          [&](int64_t) {
                            EXPECT_EQ(instance, nullptr);
                            EXPECT_FALSE(DLL_tex2label_SetCode('a'));
                            EXPECT_FALSE(DLL_tex2label_InitLabel());
                            EXPECT_EQ(DLL_tex2label_GetLabelNum(), 0);
                            // These starting values mark the outputs: unit must still be 7 and w
                            // still 9 after the calls, which shows that a call without an instance
                            // writes nothing there.
                            uint16_t unit = 7;
                            int32_t sup = 5, sub = 5, w = 9;
                            EXPECT_EQ(DLL_tex2label_GetLabelText(0, &unit, 1, &sup, &sub), -1);
                            EXPECT_EQ(unit, 7);
                            EXPECT_FALSE(DLL_tex2label_SetLabelSize(0, 1, 1));
                            // Both outputs point at w, so one comparison covers a write through
                            // either of them.
                            EXPECT_FALSE(DLL_tex2label_ConstructLabel(&w, &w));
                            EXPECT_EQ(w, 9);
                            EXPECT_EQ(DLL_tex2label_GetLabelLineNum(), 0);
                            // A whole layout with memory available again must equal the one made
                            // before the first failure.
                            EXPECT_EQ(Reference(), expected);
                          });
  EXPECT_GT(points, 0);
  EXPECT_NE(instance, nullptr);
}

TEST(LabelAllocation, LayoutCutShortByMemoryLeavesTheLibraryUsable) {
  const testsupport::LabelLayout expected = Reference();
  const std::u16string units = testsupport::FromUtf8(kInput);
  // The work reports nothing itself; the allocator's flag tells whether the run was cut short. The
  // units are converted beforehand to keep that allocation out of the count.
  const int64_t points = ForEachFailurePoint(
      [&] { LayOutWithoutAllocating(units); },
      [&](int64_t n) { EXPECT_EQ(Reference(), expected) << "after allocation " << n; });
  EXPECT_GT(points, 0);
}

}  // namespace
