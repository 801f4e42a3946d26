// Label calls before any Init find no instance and must be harmless. CTest
// runs every test in a process of its own, so this test sees a library with no
// label instance.
#include <gtest/gtest.h>

#include "texcalc.h"

namespace {

TEST(LabelBeforeInit, EveryCallIsHarmlessAndWritesNothing) {
  EXPECT_FALSE(DLL_tex2label_SetCode('x'));
  EXPECT_FALSE(DLL_tex2label_InitLabel());
  EXPECT_EQ(DLL_tex2label_GetLabelNum(), 0);
  uint16_t buffer[2] = {7, 7};
  int32_t super = 3, sub = 3;
  EXPECT_EQ(DLL_tex2label_GetLabelText(0, buffer, 2, &super, &sub), -1);
  EXPECT_EQ(buffer[0], 7);
  EXPECT_EQ(super, 0);
  EXPECT_EQ(sub, 0);
  EXPECT_EQ(DLL_tex2label_GetLabelText(0, nullptr, 0, nullptr, nullptr), -1);
  EXPECT_FALSE(DLL_tex2label_SetLabelSize(0, 10, 20));
  int32_t a = 9, b = 9, c = 9, d = 9;
  EXPECT_FALSE(DLL_tex2label_ConstructLabel(&a, &b));
  EXPECT_FALSE(DLL_tex2label_GetLabelData(0, &a, &b, &c, &d));
  EXPECT_EQ(DLL_tex2label_GetLabelLineNum(), 0);
  EXPECT_FALSE(DLL_tex2label_GetLabelLineData(0, &a, &b, &c));
  EXPECT_EQ(a + b + c + d, 36);
}

}  // namespace
