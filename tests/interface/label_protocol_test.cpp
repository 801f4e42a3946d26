// Random and mutated TeX texts with random sizes through the whole label
// protocol, including the calls a careful host does not make: indices out of
// range, short and empty buffers, null pointers, a repeated layout. Every call
// must return with a result in its documented range; under the sanitizer
// build nothing may be reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/label_client.h"
#include "texcalc.h"

namespace {

using testsupport::Construct;
using testsupport::LabelLayout;

// Two loops with fixed seeds build a text, either from kPieces or by mutating a kSeeds formula,
// and hand it to RunProtocol. That enters the text unit by unit, splits it, reads and sizes the
// labels, constructs and reads the layout, in that order. The functions take no handle, so their
// state carries over from one text to the next until the Init that starts each run. One generator
// is passed by reference through all helpers, so adding or removing a single draw changes every
// later case of its loop.
const std::u16string kPieces[] = {
    u"x",       u"12",     u"a+b",    u"\\frac", u"\\sqrt", u"\\sum", u"\\int", u"\\times",
    u"\\alpha", u"\\",     u"{",      u"}",      u"^",      u"_",     u" ",     u"\n",
    u"\r",      u"\t",     u"\u03B1", u"\u3000", u"\\{",    u"frac",  u"{}",    u"\\\\",
    u"\xD800",  u"\xDC00", u"\\}",    u"^{",     u"_{",     u"}{",    u"\n\n",  u"\\sqrt{"};

const std::u16string kSeeds[] = {
    u"\\frac{1}{2}", u"\\sqrt{\\frac{a}{b}}",   u"\\sum_{k=1}^{n}{k^{2}}",
    u"x_{i}^{2}+y",  u"\\int_{0}^{1}{x^2}{dx}", u"a\n\nb}c",
    u"{x}^{2}",      u"x^{a^{b^{c}}}"};

// Of eight draws, one on average picks an extreme, one any 32-bit value, negatives included, and
// six a plain size from 0 to 59.
int32_t RandomSize(std::mt19937& random) {
  static const int32_t kExtremes[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
  switch (random() % 8) {
    case 0:
      return kExtremes[random() % std::size(kExtremes)];
    case 1:
      return static_cast<int32_t>(random());
    default:
      return static_cast<int32_t>(random() % 60);
  }
}

std::u16string RandomText(std::mt19937& random) {
  std::u16string tex;
  const auto pieces = random() % 40;
  for (unsigned i = 0; i < pieces; ++i) tex += kPieces[random() % std::size(kPieces)];
  if (random() % 16 == 0) {
    // An unclosed tail of 150 to 299 nested groups, to drive the nesting far deeper than the
    // pieces alone would.
    const auto depth = 150 + random() % 150;
    for (unsigned i = 0; i < depth; ++i) tex += random() % 2 ? u"\\sqrt{" : u"^{";
  }
  return tex;
}

// A seed formula with units inserted, deleted, replaced and spans repeated.
std::u16string MutatedText(std::mt19937& random) {
  std::u16string tex = kSeeds[random() % std::size(kSeeds)];
  const auto edits = 1 + random() % 6;
  for (unsigned e = 0; e < edits; ++e) {
    // Below the size, so erase and replace have a unit to work on; an earlier edit may have
    // emptied the text, and a modulo by 0 must be avoided.
    const size_t at = tex.empty() ? 0 : random() % tex.size();
    switch (random() % 4) {
      case 0:
        tex.insert(at, kPieces[random() % std::size(kPieces)]);
        break;
      case 1:
        if (!tex.empty()) tex.erase(at, 1 + random() % 3);
        break;
      case 2:
        if (!tex.empty()) tex[at] = static_cast<char16_t>(random() % 0x80);
        break;
      default:
        // Doubles up to 7 units in place: "ab^2" at 1 with 2 units becomes "ab^b^2".
        tex.insert(at, tex.substr(at, random() % 8));
        break;
    }
  }
  return tex;
}

// The condition under which construction must succeed. A tab or a lone brace is a token here, even
// though "{}" gives no label.
bool HasToken(const std::u16string& tex) {
  return tex.find_first_not_of(u" \n\r") != std::u16string::npos;
}

void ReadAndSizeLabels(std::mt19937& random) {
  const int32_t count = DLL_tex2label_GetLabelNum();
  ASSERT_GE(count, 0);
  for (int32_t i = -2; i < count + 2; ++i) {
    const int32_t lengths[] = {-1, 0, 1, 2, 64};
    const int32_t length = lengths[random() % std::size(lengths)];
    // A guard unit on each side of the 64 that the longest length may fill: the text goes to
    // buffer + 1, so length 64 ends at index 64 and index 65 must keep its mark.
    uint16_t buffer[66];
    std::fill(std::begin(buffer), std::end(buffer), uint16_t{0xBEEF});
    int32_t super = -5, sub = -5;
    const int32_t written = DLL_tex2label_GetLabelText(
        i, random() % 8 ? buffer + 1 : nullptr, length, &super, random() % 2 ? &sub : nullptr);
    const bool inRange = i >= 0 && i < count;
    ASSERT_EQ(written == -1, !inRange) << i;
    ASSERT_LE(written, std::max(length, 0));
    ASSERT_EQ(buffer[0], 0xBEEF);
    if (length >= 0) {
      ASSERT_EQ(buffer[length + 1], 0xBEEF);
    }
    // The start value -5 must be overwritten for refused indices too.
    ASSERT_GE(super, 0);
    ASSERT_EQ(DLL_tex2label_SetLabelSize(i, RandomSize(random), RandomSize(random)), inRange);
  }
}

void ReadLayout(const LabelLayout& layout, std::mt19937& random) {
  const auto count = static_cast<int32_t>(layout.labels.size());
  int32_t a = 0, b = 0, c = 0, d = 0;
  EXPECT_FALSE(DLL_tex2label_GetLabelData(count, &a, &b, &c, &d));
  EXPECT_FALSE(DLL_tex2label_GetLabelData(-1 - static_cast<int32_t>(random() % 5), &a, &b, &c, &d));
  const int32_t lines = DLL_tex2label_GetLabelLineNum();
  EXPECT_FALSE(DLL_tex2label_GetLabelLineData(lines, &a, &b, &c));
  EXPECT_FALSE(DLL_tex2label_GetLabelLineData(INT32_MIN, &a, &b, &c));
  if (lines > 0) {
    EXPECT_TRUE(DLL_tex2label_GetLabelLineData(0, nullptr, nullptr, nullptr));
  }
}

void RunProtocol(const std::u16string& tex, std::mt19937& random) {
  ASSERT_NE(DLL_tex2label_Init(), nullptr);
  for (char16_t unit : tex) ASSERT_TRUE(DLL_tex2label_SetCode(unit));
  ASSERT_TRUE(DLL_tex2label_InitLabel());
  ReadAndSizeLabels(random);
  const LabelLayout first = Construct();
  ASSERT_EQ(first.constructed, HasToken(tex));
  ReadLayout(first, random);
  // Constructing again from unchanged sizes must start from the sizes set, not from what the first
  // construction made of them.
  ASSERT_EQ(Construct(), first);
  if (random() % 4 == 0) {
    ASSERT_TRUE(DLL_tex2label_InitLabel());
    ReadAndSizeLabels(random);
    ASSERT_EQ(Construct().constructed, HasToken(tex));
  }
}

TEST(LabelProtocol, RandomTextsAndSizesGoThroughEveryCall) {
  std::mt19937 random(20240607);
  for (int i = 0; i < 2000; ++i) {
    const std::u16string tex = RandomText(random);
    SCOPED_TRACE(testing::Message() << "random text " << i);
    RunProtocol(tex, random);
    // A failed ASSERT leaves only the helper it stands in, so the loop has to stop itself at the
    // first bad text.
    if (HasFatalFailure()) return;
  }
}

TEST(LabelProtocol, MutatedFormulasAndRandomSizesGoThroughEveryCall) {
  std::mt19937 random(777);
  for (int i = 0; i < 2000; ++i) {
    const std::u16string tex = MutatedText(random);
    SCOPED_TRACE(testing::Message() << "mutated text " << i);
    RunProtocol(tex, random);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
