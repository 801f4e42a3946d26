// Calls before any Init find no instance and must be harmless. CTest runs
// every test in a process of its own, so this test sees a library with no
// instance of any family.
#include <gtest/gtest.h>

#include "texcalc.h"

namespace {

TEST(BeforeInit, CalculatorCallsAreHarmless) {
  EXPECT_FALSE(DLL_zodezod_SetCode('x'));
  EXPECT_FALSE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  EXPECT_EQ(DLL_zodezod_GetResultCodeSize(), 0);
  EXPECT_EQ(DLL_zodezod_GetResultCode(), 0);
  EXPECT_EQ(DLL_zodezod_ExistSelfSubstitution(), 0);
}

}  // namespace
