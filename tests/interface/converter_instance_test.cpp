// The converter instance through the exported functions: lines, the joined
// result, its streaming, and calls with no instance.
#include <gtest/gtest.h>

#include <string>

#include "support/converter_client.h"
#include "support/utf.h"
#include "texcalc.h"

namespace {

using testsupport::ConvertText;
using testsupport::DrainConverter;
using testsupport::FeedConverter;
using testsupport::ToUtf8;

// CTest runs every test in a process of its own, so this one sees a library
// whose converter has never been created.
TEST(ConverterBeforeInit, CallsAreHarmless) {
  EXPECT_FALSE(DLL_text2tex_SetCode('x'));
  EXPECT_FALSE(DLL_text2tex_Convert());
  EXPECT_EQ(DLL_text2tex_GetResultCodeSize(), 0);
  EXPECT_EQ(DLL_text2tex_GetResultCode(), 0);
}

TEST(ConverterInstance, InitReturnsAnInstance) { EXPECT_NE(DLL_text2tex_Init(), nullptr); }

TEST(ConverterInstance, NoUnitsGiveAnEmptyResult) {
  DLL_text2tex_Init();
  EXPECT_TRUE(DLL_text2tex_Convert());
  EXPECT_EQ(DLL_text2tex_GetResultCodeSize(), 0);
  EXPECT_EQ(DLL_text2tex_GetResultCode(), 0);
}

TEST(ConverterInstance, LinesAreConvertedSeparatelyAndJoinedByLineFeeds) {
  EXPECT_EQ(ConvertText("a/b\nx^2"), "\\frac{a}{b}\nx^{2}");
  // A line feed ends the operand of the line before it: no group crosses it.
  EXPECT_EQ(ConvertText("x^2\n+1"), "x^{2}\n+1");
}

TEST(ConverterInstance, TrailingLineFeedEndsTheResult) {
  EXPECT_EQ(ConvertText("a/b\n"), "\\frac{a}{b}\n");
  EXPECT_EQ(ConvertText("\n\n"), "\n\n");
}

TEST(ConverterInstance, CarriageReturnStaysAndActsAsABlank) {
  EXPECT_EQ(ConvertText("x^2\r\na/b\r"), "x^{2}\r\n\\frac{a}{b}\r");
  EXPECT_EQ(ConvertText("sin\rx"), "\\sin{x}");
}

TEST(ConverterInstance, SecondConvertWithoutInitGivesAnEmptyResult) {
  DLL_text2tex_Init();
  FeedConverter(u"a/b");
  ASSERT_TRUE(DLL_text2tex_Convert());
  EXPECT_EQ(ToUtf8(DrainConverter()), "\\frac{a}{b}");
  EXPECT_TRUE(DLL_text2tex_Convert());
  EXPECT_EQ(DLL_text2tex_GetResultCodeSize(), 0);
}

// Units entered after a Convert start again as in a new instance.
TEST(ConverterInstance, UnitsAfterConvertStartNewLines) {
  DLL_text2tex_Init();
  FeedConverter(u"x");
  ASSERT_TRUE(DLL_text2tex_Convert());
  DrainConverter();
  FeedConverter(u"\na/b");
  ASSERT_TRUE(DLL_text2tex_Convert());
  EXPECT_EQ(ToUtf8(DrainConverter()), "\n\\frac{a}{b}");
}

TEST(ConverterInstance, SecondInitDiscardsLinesAndResult) {
  DLL_text2tex_Init();
  FeedConverter(u"abc");
  ASSERT_TRUE(DLL_text2tex_Convert());
  DLL_text2tex_Init();
  EXPECT_EQ(DLL_text2tex_GetResultCodeSize(), 0);
  FeedConverter(u"x");
  ASSERT_TRUE(DLL_text2tex_Convert());
  EXPECT_EQ(ToUtf8(DrainConverter()), "x");
}

TEST(ConverterStreaming, SizeCountsDownAndTheResultIsReadOnce) {
  DLL_text2tex_Init();
  FeedConverter(u"√2");
  ASSERT_TRUE(DLL_text2tex_Convert());
  ASSERT_EQ(DLL_text2tex_GetResultCodeSize(), 8);
  EXPECT_EQ(DLL_text2tex_GetResultCode(), u'\\');
  EXPECT_EQ(DLL_text2tex_GetResultCodeSize(), 7);
  EXPECT_EQ(ToUtf8(DrainConverter()), "sqrt{2}");
  EXPECT_EQ(DLL_text2tex_GetResultCodeSize(), 0);
  EXPECT_EQ(DLL_text2tex_GetResultCode(), 0);
  EXPECT_EQ(DLL_text2tex_GetResultCode(), 0);
}

// Convert replaces the result but not the read index: a host that stopped
// reading part-way resumes at the same index in the new result.
TEST(ConverterStreaming, ConvertKeepsTheReadIndex) {
  DLL_text2tex_Init();
  FeedConverter(u"abc");
  ASSERT_TRUE(DLL_text2tex_Convert());
  DLL_text2tex_GetResultCode();
  FeedConverter(u"xyz");
  ASSERT_TRUE(DLL_text2tex_Convert());
  EXPECT_EQ(DLL_text2tex_GetResultCodeSize(), 2);
  EXPECT_EQ(ToUtf8(DrainConverter()), "yz");
}

TEST(ConverterStreaming, ZeroUnitIsReadAsAUnit) {
  DLL_text2tex_Init();
  DLL_text2tex_SetCode(0);
  ASSERT_TRUE(DLL_text2tex_Convert());
  EXPECT_EQ(DLL_text2tex_GetResultCodeSize(), 1);
  EXPECT_EQ(DLL_text2tex_GetResultCode(), 0);
  EXPECT_EQ(DLL_text2tex_GetResultCodeSize(), 0);
}

TEST(ConverterStreaming, HighBitsOfUnitsAreIgnored) {
  DLL_text2tex_Init();
  EXPECT_TRUE(DLL_text2tex_SetCode(0x10000u + 'q'));
  EXPECT_TRUE(DLL_text2tex_SetCode(0xFFFF000Au));
  EXPECT_TRUE(DLL_text2tex_SetCode('r'));
  ASSERT_TRUE(DLL_text2tex_Convert());
  EXPECT_EQ(ToUtf8(DrainConverter()), "q\nr");
}

}  // namespace
