// Result streaming and instance handling of the calculator, through the
// exported functions.
#include <gtest/gtest.h>

#include "support/calculator_client.h"
#include "support/utf.h"
#include "texcalc.h"

namespace {

using testsupport::DrainCalculator;
using testsupport::FeedCalculator;

TEST(CalculatorInterface, InitReturnsAnInstance) { EXPECT_NE(DLL_zodezod_Init(), nullptr); }

// Reading without a Convert is allowed and gives zeros, not an error.
TEST(CalculatorInterface, EmptyResultReadsAsZero) {
  DLL_zodezod_Init();
  EXPECT_EQ(DLL_zodezod_GetResultCodeSize(), 0);
  EXPECT_EQ(DLL_zodezod_GetResultCode(), 0);
  EXPECT_EQ(DLL_zodezod_ExistSelfSubstitution(), 0);
}

// True means the calculation ran to its end, not that there is something to read.
TEST(CalculatorInterface, EmptyInputConvertsToEmptyResult) {
  DLL_zodezod_Init();
  EXPECT_TRUE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  EXPECT_EQ(DLL_zodezod_GetResultCodeSize(), 0);
}

TEST(CalculatorInterface, ResultIsReadOnceAndThenReset) {
  DLL_zodezod_Init();
  FeedCalculator("ab");
  ASSERT_TRUE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  // Taken before draining, because each unit read lowers the size.
  const int32_t size = DLL_zodezod_GetResultCodeSize();
  // Without this an empty result would pass the comparison of sizes below.
  ASSERT_GT(size, 0);
  const std::u16string text = DrainCalculator();
  EXPECT_EQ(static_cast<int32_t>(text.size()), size);
  EXPECT_EQ(DLL_zodezod_GetResultCodeSize(), 0);
  EXPECT_EQ(DLL_zodezod_GetResultCode(), 0);
  // A second read past the end shows that the first did not disturb the empty state.
  EXPECT_EQ(DLL_zodezod_GetResultCode(), 0);
}

TEST(CalculatorInterface, SizeCountsDownAsUnitsAreRead) {
  DLL_zodezod_Init();
  FeedCalculator("abc");
  ASSERT_TRUE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  const int32_t size = DLL_zodezod_GetResultCodeSize();
  DLL_zodezod_GetResultCode();
  EXPECT_EQ(DLL_zodezod_GetResultCodeSize(), size - 1);
}

// Cancel sets a flag that outlasts the Convert it stops. Feeding new input does not clear it, so
// the second Convert fails too; the Init after it lets the third succeed.
TEST(CalculatorInterface, CancelBeforeConvertGivesFalseAndEmptyResultUntilInit) {
  DLL_zodezod_Init();
  FeedCalculator("abc");
  DLL_zodezod_Cancel();
  EXPECT_FALSE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  EXPECT_EQ(DLL_zodezod_GetResultCodeSize(), 0);
  FeedCalculator("abc");
  EXPECT_FALSE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  DLL_zodezod_Init();
  FeedCalculator("abc");
  EXPECT_TRUE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  DrainCalculator();
}

TEST(CalculatorInterface, SecondInitDiscardsTheFirstInstance) {
  DLL_zodezod_Init();
  FeedCalculator("abc");
  DLL_zodezod_Init();
  FeedCalculator("x");
  ASSERT_TRUE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  // Had the first input outlived the second Init, abc would come out as well.
  EXPECT_EQ(testsupport::ToUtf8(DrainCalculator()), "x");
}

TEST(CalculatorInterface, HighBitsOfUnitsAreIgnored) {
  DLL_zodezod_Init();
  // The value is 0x10071; its low 16 bits, 0x0071, are the letter q.
  DLL_zodezod_SetCode(0x10000u + 'q');
  ASSERT_TRUE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  EXPECT_EQ(testsupport::ToUtf8(DrainCalculator()), "q");
}

}  // namespace
