// The layout handle when memory runs out: creating gives
// TEXCALC_ERROR_OUT_OF_MEMORY and no handle, and a measurement or
// construction cut short says so and leaves a handle that lays out as before.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "alloc/failing_allocator.h"
#include "texcalc2.h"

namespace {

using testsupport::ForEachFailurePoint;

// A view of a literal gives a pointer and a size without a string being built, so passing it
// inside the work allocates nothing.
constexpr std::string_view kInput =
    "\\frac{\\sqrt{a}}{b^{2}} + x_{i}^{2} \\alpha\n\\sum_{i=1}^{n}{i}";

// Width depends on the length alone and height is fixed, so equal texts measure equally in each
// run. It allocates nothing, which leaves the failures to the library, and the 0 it returns lets
// the measuring go on to TEXCALC_OK.
int MeasureByLength(void*, const texcalc_label* label, int32_t* width, int32_t* height) {
  *width = static_cast<int32_t>(8 * label->length);
  *height = 16;
  return 0;
}

// Every label's size and place and every rule line, flattened; empty when the
// layout does not stand.
std::vector<int32_t> Positions(const texcalc_layout* layout) {
  std::vector<int32_t> out;
  size_t rules = 0;
  // The rule count doubles as the test of whether the layout stands: any other status gives an
  // empty list before a label is read.
  if (texcalc_layout_rule_count(layout, &rules) != TEXCALC_OK) return out;
  size_t labels = 0;
  EXPECT_EQ(texcalc_layout_label_count(layout, &labels), TEXCALC_OK);
  for (size_t i = 0; i < labels; ++i) {
    texcalc_label l{};
    EXPECT_EQ(texcalc_layout_label(layout, i, &l), TEXCALC_OK);
    // Four numbers for each label come first, then three for each rule: two labels and one rule
    // make 11 numbers. Equal lists mean equal sizes, places and order.
    out.insert(out.end(), {l.width, l.height, l.x, l.y});
  }
  for (size_t i = 0; i < rules; ++i) {
    texcalc_rule r{};
    EXPECT_EQ(texcalc_layout_rule(layout, i, &r), TEXCALC_OK);
    out.insert(out.end(), {r.x, r.y, r.length});
  }
  return out;
}

std::vector<int32_t> Reference() {
  texcalc_layout* layout = nullptr;
  EXPECT_EQ(texcalc_layout_create(kInput.data(), kInput.size(), &layout), TEXCALC_OK);
  EXPECT_EQ(texcalc_layout_measure(layout, MeasureByLength, nullptr, nullptr, nullptr),
            TEXCALC_OK);
  // The positions are copied out before the handle is freed.
  std::vector<int32_t> out = Positions(layout);
  texcalc_layout_free(layout);
  return out;
}

TEST(LayoutHandleAllocation, CreateGivesAStatusAndNoHandle) {
  const std::vector<int32_t> expected = Reference();
  texcalc_layout* layout = nullptr;
  // Starts as a status that neither the check nor the end of the test accepts, so a call that left
  // it unset would show.
  texcalc_status status = TEXCALC_ERROR_INTERNAL;
  const int64_t points = ForEachFailurePoint(
      [&] { status = texcalc_layout_create(kInput.data(), kInput.size(), &layout); },
      [&](int64_t n) {
        EXPECT_EQ(status, TEXCALC_ERROR_OUT_OF_MEMORY) << "failing from allocation " << n;
        EXPECT_EQ(layout, nullptr);
        // Creates, measures and frees a separate layout, which leaves the tested pointer null for
        // the next run.
        EXPECT_EQ(Reference(), expected);
      });
  EXPECT_GT(points, 0);
  // The loop ends with the one run that got all its memory, so there is a single handle to free.
  ASSERT_EQ(status, TEXCALC_OK);
  texcalc_layout_free(layout);
}

TEST(LayoutHandleAllocation, LayingOutCutShortLeavesAUsableHandle) {
  const std::vector<int32_t> expected = Reference();
  // One handle goes through all the failing runs, so damage left by an earlier run would show in a
  // later one.
  texcalc_layout* layout = nullptr;
  ASSERT_EQ(texcalc_layout_create(kInput.data(), kInput.size(), &layout), TEXCALC_OK);
  texcalc_status status = TEXCALC_ERROR_INTERNAL;
  const int64_t points = ForEachFailurePoint(
      [&] {
        status = texcalc_layout_measure(layout, MeasureByLength, nullptr, nullptr, nullptr);
      },
      [&](int64_t n) {
        EXPECT_EQ(status, TEXCALC_ERROR_OUT_OF_MEMORY) << "failing from allocation " << n;
        // Constructing straight after the cut measurement must succeed; the null pointers leave
        // out the outputs.
        EXPECT_EQ(texcalc_layout_construct(layout, nullptr, nullptr), TEXCALC_OK);
        // Measuring again with the same rule must bring the positions back to those of a layout
        // that never failed.
        EXPECT_EQ(texcalc_layout_measure(layout, MeasureByLength, nullptr, nullptr, nullptr),
                  TEXCALC_OK);
        EXPECT_EQ(Positions(layout), expected) << "after allocation " << n;
      });
  EXPECT_GT(points, 0);
  EXPECT_EQ(status, TEXCALC_OK);
  // The last run inside the loop measured without a failure, so the layout stands here with no
  // further call.
  EXPECT_EQ(Positions(layout), expected);
  texcalc_layout_free(layout);
}

}  // namespace
