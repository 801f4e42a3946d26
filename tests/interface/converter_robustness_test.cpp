// Thousands of random and mutated texts through the exported functions. Every
// call must return, Convert must report success, and each line's TeX must
// stay within a fixed multiple of its length: each rewrite consumes the sign,
// name or operator it converts and adds a bounded number of units. Run under
// the sanitizer build, the same inputs check that nothing reads or writes out
// of bounds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/converter_client.h"
#include "texcalc.h"

namespace {

// A line of n units gives at most kGrowth * n + kSlack units of TeX. The
// largest single rewrite, an integral sign with all its groups, turns one unit
// into 16.
constexpr size_t kGrowth = 20;
constexpr size_t kSlack = 16;

const std::vector<std::u16string>& Pieces() {
  static const std::vector<std::u16string> pieces = {
      u"a",      u"x",      u"d",      u"dx",     u"i=1",
      u"12",     u" ",      u"  ",     u"      ", u"\t",
      u"\r",     u"\x3000", u"/",      u"^",      u"_",
      u"\u221A", u"*",      u"\u03A3", u"\u222B", u"(",
      u")",      u"{",      u"}",      u"[",      u"]",
      u"=",      u"\xFF1D", u"\u2252", u"+",      u"-",
      u"sin",    u"asin",   u"arccos", u"sinh",   u"ln",
      u"log",    u"\xE000", u"\xE00D", u"\xE00E", u"\xE061",
      u"\xF8FF", u"\xFFFF", u"\xD800", u"\xDC00", std::u16string(1, u'\0'),
      u"\n"};
  return pieces;
}

const std::vector<std::u16string>& Seeds() {
  static const std::vector<std::u16string> seeds = {u"a/b",
                                                    u"1 + 2/3",
                                                    u"a / b",
                                                    u"(a+b)/(c+d)",
                                                    u"x^2 +1",
                                                    u"x ^ 2",
                                                    u"\u221A(x+1)",
                                                    u"2 * 3",
                                                    u"sin x+1",
                                                    u"2sin x",
                                                    u"\u03A3 i=1 n i^2",
                                                    u"\u222B 0 1 x^2 dx",
                                                    u"\u222B 0 1 x",
                                                    u"\u03A3 \u222B 0 1 x dx n \u03A3 i=1 n i"};
  return seeds;
}

std::u16string RandomText(std::mt19937& rng) {
  std::u16string text;
  for (auto n = rng() % 24; n > 0; --n) text += Pieces()[rng() % Pieces().size()];
  return text;
}

// A seed line with a few units inserted, removed or replaced.
std::u16string MutatedText(std::mt19937& rng) {
  std::u16string text = Seeds()[rng() % Seeds().size()];
  for (auto edits = 1 + rng() % 4; edits > 0; --edits) {
    const std::u16string& piece = Pieces()[rng() % Pieces().size()];
    const size_t at = text.empty() ? 0 : rng() % text.size();
    switch (rng() % 3) {
      case 0:
        text.insert(at, piece);
        break;
      case 1:
        if (!text.empty()) text.erase(at, 1);
        break;
      default:
        if (!text.empty()) text.replace(at, 1, piece);
        break;
    }
  }
  return text;
}

// Splits at line feeds, as the converter does.
std::vector<std::u16string> Lines(const std::u16string& text) {
  std::vector<std::u16string> lines(1);
  for (const char16_t u : text) {
    if (u == u'\n') {
      lines.emplace_back();
    } else {
      lines.back() += u;
    }
  }
  return lines;
}

void ExpectBoundedConversion(const std::u16string& text) {
  ASSERT_NE(DLL_text2tex_Init(), nullptr);
  testsupport::FeedConverter(text);
  ASSERT_TRUE(DLL_text2tex_Convert());
  const int32_t size = DLL_text2tex_GetResultCodeSize();
  const std::u16string tex = testsupport::DrainConverter();
  ASSERT_EQ(static_cast<size_t>(size), tex.size());
  const std::vector<std::u16string> in = Lines(text);
  const std::vector<std::u16string> out = Lines(tex);
  ASSERT_EQ(in.size(), out.size());
  for (size_t i = 0; i < in.size(); ++i) {
    EXPECT_LE(out[i].size(), kGrowth * in[i].size() + kSlack) << "line " << i;
  }
}

TEST(ConverterRobustness, RandomTextsEndWithinABoundedLength) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE(round);
    ExpectBoundedConversion(RandomText(rng));
    if (HasFatalFailure()) return;
  }
}

TEST(ConverterRobustness, MutatedFormulasEndWithinABoundedLength) {
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE(round);
    ExpectBoundedConversion(MutatedText(rng));
    if (HasFatalFailure()) return;
  }
}

// Inputs that repeat one construct many times, where a conversion that does
// not make progress, or makes a group per unit, would show at once.
TEST(ConverterRobustness, LongRepetitiveLinesEnd) {
  const std::vector<std::u16string> units = {u"/",       u"^",    u"\u221A", u"\u03A3 ",
                                             u"\u222B ", u"sin ", u"(",      u")",
                                             u"a/ ",     u"x^  ", u"{",      u"\xE000"};
  for (const std::u16string& unit : units) {
    std::u16string text;
    for (int i = 0; i < 2000; ++i) text += unit;
    ExpectBoundedConversion(text);
  }
  ExpectBoundedConversion(u"x^" + std::u16string(20000, u' ') + u"2");
}

}  // namespace
