// The text-to-TeX converter at its edges, through the exported functions:
// deep nesting of every construct it rewrites and lines of up to 100000 units.
// Each must finish, and where the shape of the result is known, give it.
#include <gtest/gtest.h>

#include <string>

#include "support/converter_client.h"
#include "support/utf.h"
#include "support/long_text.h"
#include "texcalc.h"

namespace {

using testsupport::Repeat;
using testsupport::ConvertText;

size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(ConverterLimits, LongChainOfFractionsNestsToTheRight) {
  // a/a/.../a with 5000 slashes, every slash a fraction.
  const std::string out = ConvertText("a" + Repeat("/a", 5000));
  EXPECT_EQ(out.substr(0, 20), "\\frac{a}{\\frac{a}{\\f");
  EXPECT_EQ(Count(out, "\\frac"), 5000u);
}

void ExpectConverted(const std::string& line) {
  DLL_text2tex_Init();
  testsupport::FeedConverter(testsupport::FromUtf8(line));
  EXPECT_TRUE(DLL_text2tex_Convert()) << line.substr(0, 12);
  EXPECT_GT(DLL_text2tex_GetResultCodeSize(), 0) << line.substr(0, 12);
  testsupport::DrainConverter();
}

TEST(ConverterLimits, LongLinesFinish) {
  for (const std::string& line :
       {Repeat("a+", 50000), Repeat("x ", 50000), Repeat("sin ", 25000), Repeat("x^2 ", 25000),
        Repeat("*", 100000), Repeat("(", 50000) + Repeat(")", 50000), Repeat(")", 100000),
        Repeat("sin", 33333), Repeat("Σ i=1 n ", 12500)}) {
    ExpectConverted(line);
  }
}

// A sum or an integral walks the rest of the line for its parts and matches
// groups that reach to its end, and a root or function whose operand closes
// its brackets only at the end of the line (√(√(x)), or holds the "{" of an
// inner root, rescans it; their cost grows with the square of the length, so
// they are checked at a tenth of the length above. Operands that run through
// unclosed brackets are checked at full length below.
TEST(ConverterLimits, LongLinesOfNestingRewritesFinish) {
  for (const std::string& line :
       {Repeat("Σ ", 5000), Repeat("∫ ", 5000), Repeat("_", 10000), Repeat("a_b", 3333),
        Repeat("√(", 5000) + "x" + Repeat(")", 5000), Repeat("√(sin(", 1666)}) {
    ExpectConverted(line);
  }
}

// Roots and function arguments nested through brackets that never close:
// every operand reaches the end of the line.
TEST(ConverterLimits, LongLinesThroughUnclosedBracketsFinish) {
  const std::string roots = ConvertText(Repeat("√(", 50000) + "x");
  EXPECT_EQ(Count(roots, "\\sqrt{("), 50000u);
  const std::string functions = ConvertText(Repeat("sin(", 25000));
  EXPECT_EQ(Count(functions, "\\sin{("), 25000u);
  for (const std::string& line : {Repeat("(a ", 33333), Repeat("log [", 20000)}) {
    ExpectConverted(line);
  }
}

// Chains of one operator nest every operand inside the one before; at full
// length they must still finish.
TEST(ConverterLimits, LongOperatorChainsFinish) {
  const std::string fractions = ConvertText("a" + Repeat("/a", 50000));
  EXPECT_EQ(Count(fractions, "\\frac{"), 50000u);
  const std::string scripts = ConvertText(Repeat("_", 100000));
  EXPECT_EQ(Count(scripts, "_{"), 100000u);
  const std::string roots = ConvertText(Repeat("√", 100000) + "x");
  EXPECT_EQ(Count(roots, "\\sqrt{"), 100000u);
}

TEST(ConverterLimits, DeepRootsAndPowersNest) {
  const std::string roots = ConvertText(Repeat("√(", 5000) + "x" + Repeat(")", 5000));
  EXPECT_EQ(Count(roots, "\\sqrt{"), 5000u);
  const std::string powers = ConvertText("x" + Repeat("^x", 5000));
  EXPECT_EQ(Count(powers, "^{"), 5000u);
}

TEST(ConverterLimits, DeepSumsAndIntegralsFinish) {
  EXPECT_NE(ConvertText(Repeat("Σ i=1 n ", 2000) + "i").find("\\sum_{i=1}^{n}"), std::string::npos);
  EXPECT_NE(ConvertText(Repeat("∫ 0 1 ", 2000) + "x dx").find("\\int_{0}^{1}"), std::string::npos);
}

TEST(ConverterLimits, ManyLinesAreJoinedWithOneLineFeedEach) {
  const std::string out = ConvertText(Repeat("a/b\n", 20000) + "a/b");
  EXPECT_EQ(Count(out, "\n"), 20000u);
  EXPECT_EQ(Count(out, "\\frac{a}{b}"), 20001u);
}

}  // namespace
