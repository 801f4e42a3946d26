// The converter when memory runs out: Init gives null instead of crashing,
// calls on a missing instance are harmless, a conversion cut short returns
// false, and the next Init works normally.
#include <gtest/gtest.h>

#include <string>

#include "alloc/failing_allocator.h"
#include "support/converter_client.h"
#include "support/utf.h"
#include "texcalc.h"

namespace {

using testsupport::ForEachFailurePoint;

// The lines cover a fraction, a root, powers, a sum, an integral and a plain product, so a run of
// the test passes through several kinds of conversion.
constexpr const char* kInput = "a/b + √(x+1)^2 +1\nΣ i=1 n i^2\n∫ 0 1 sin x dx\n2*3";

// The units arrive already converted and the result codes are read and dropped, so this function
// asks for no memory of its own; the allocations counted while it runs are the library's.
bool ConvertWithoutAllocating(const std::u16string& units) {
  // The returned pointer is ignored: if Init fails, the calls below meet a missing instance and
  // Convert gives false.
  DLL_text2tex_Init();
  for (char16_t unit : units) DLL_text2tex_SetCode(unit);
  // Kept before the loop below empties the result, which leaves a size of 0 for the check of the
  // failing run.
  const bool completed = DLL_text2tex_Convert();
  while (DLL_text2tex_GetResultCodeSize() > 0) DLL_text2tex_GetResultCode();
  return completed;
}

TEST(ConverterAllocation, InitGivesNullWhenMemoryRunsOut) {
  const std::string expected = testsupport::ConvertText(kInput);
  void* instance = nullptr;
  const int64_t points =
      ForEachFailurePoint([&] { instance = DLL_text2tex_Init(); },
                          [&](int64_t) {
                            EXPECT_EQ(instance, nullptr);
                            EXPECT_FALSE(DLL_text2tex_SetCode('a'));
                            EXPECT_FALSE(DLL_text2tex_Convert());
                            EXPECT_EQ(DLL_text2tex_GetResultCodeSize(), 0);
                            EXPECT_EQ(DLL_text2tex_GetResultCode(), 0);
                            // Disarm has already run when the check is called, so this conversion
                            // has its memory.
                            EXPECT_EQ(testsupport::ConvertText(kInput), expected);
                          });
  // With no failing run the check would never have been called, and its expectations would pass
  // unseen.
  EXPECT_GT(points, 0);
  // The last run is the one without a failure, so its instance remains here.
  EXPECT_NE(instance, nullptr);
}

TEST(ConverterAllocation, ConversionCutShortByMemoryLeavesTheLibraryUsable) {
  const std::string expected = testsupport::ConvertText(kInput);
  const std::u16string units = testsupport::FromUtf8(kInput);
  // Overwritten by each run; the value tested at the end is that of the last run, which had all
  // its memory.
  bool completed = false;
  const int64_t points = ForEachFailurePoint(
      [&] { completed = ConvertWithoutAllocating(units); },
      [&](int64_t n) {
        EXPECT_EQ(DLL_text2tex_GetResultCodeSize(), 0) << "failing from allocation " << n;
        EXPECT_EQ(testsupport::ConvertText(kInput), expected) << "after allocation " << n;
      });
  EXPECT_GT(points, 0);
  EXPECT_TRUE(completed);
}

}  // namespace
