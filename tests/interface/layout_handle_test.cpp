// The label layout behind a handle (texcalc2.h), through its exported
// functions: the same labels and positions as the DLL_tex2label_* protocol,
// UTF-8 texts and lines, statuses for misuse, and handles that share nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/label_client.h"
#include "texcalc2.h"

namespace {

using testsupport::LabelInfo;
using testsupport::LabelLayout;
using testsupport::LabelMeasure;
using testsupport::Measure;
using testsupport::PlacedLabel;
using testsupport::RuleLine;

// Owns a layout handle for one test.
class Handle {
 public:
  // Creation may fail, so the status is kept for the test to check. The text goes in with its
  // length, because a string_view need not end in a zero byte.
  explicit Handle(std::string_view tex) {
    status_ = texcalc_layout_create(tex.data(), tex.size(), &layout_);
  }
  // Also runs after a failed creation, when layout_ is null; freeing null is allowed.
  ~Handle() { texcalc_layout_free(layout_); }
  // A copy would free the same layout a second time.
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  texcalc_layout* get() const { return layout_; }
  texcalc_status status() const { return status_; }

 private:
  texcalc_layout* layout_ = nullptr;
  texcalc_status status_;
};

// A function that returns a value cannot use ASSERT, so a failure is recorded and the count stays
// 0, which keeps the callers' loops from running.
size_t LabelCount(const texcalc_layout* layout) {
  size_t count = 0;
  EXPECT_EQ(texcalc_layout_label_count(layout, &count), TEXCALC_OK);
  return count;
}

// The label is zeroed first, so a failed read gives zeros instead of stray values.
texcalc_label LabelAt(const texcalc_layout* layout, size_t i) {
  texcalc_label label{};
  EXPECT_EQ(texcalc_layout_label(layout, i, &label), TEXCALC_OK);
  return label;
}

// Built from the length and not from the terminator, since a label's text may itself contain zero
// bytes.
LabelInfo Info(const texcalc_label& label) {
  return {std::string(label.text, label.length), label.superscript_depth, label.subscript_depth};
}

// Bridges the C callback to a C++ function object: userData must point to a Measure, which gets
// the label as a LabelInfo. Returning 0 tells the layout that the size is valid.
int MeasureThrough(void* userData, const texcalc_label* label, int32_t* width, int32_t* height) {
  const LabelMeasure size = (*static_cast<const Measure*>(userData))(Info(*label));
  *width = size.width;
  *height = size.height;
  return 0;
}

// The whole handle protocol on one text: measure, construct, read everything.
LabelLayout LayOutHandle(std::string_view tex, const Measure& measure) {
  Handle handle(tex);
  LabelLayout out;
  EXPECT_EQ(handle.status(), TEXCALC_OK);
  // The callback takes its data as a plain void*, hence the const_cast; MeasureThrough casts back
  // to a const Measure, so the object is not changed.
  const texcalc_status status = texcalc_layout_measure(
      handle.get(), MeasureThrough, const_cast<Measure*>(&measure), &out.width, &out.height);
  out.constructed = status == TEXCALC_OK;
  // Without a layout there are no positions to read, and asking for the rules would be out of
  // order.
  if (!out.constructed) return out;
  for (size_t i = 0; i < LabelCount(handle.get()); ++i) {
    const texcalc_label label = LabelAt(handle.get(), i);
    // Put in the order width, height, x, y, so that the result compares directly with the one from
    // the DLL functions.
    out.labels.push_back({label.width, label.height, label.x, label.y});
  }
  size_t rules = 0;
  EXPECT_EQ(texcalc_layout_rule_count(handle.get(), &rules), TEXCALC_OK);
  for (size_t i = 0; i < rules; ++i) {
    texcalc_rule rule{};
    EXPECT_EQ(texcalc_layout_rule(handle.get(), i, &rule), TEXCALC_OK);
    out.lines.push_back({rule.x, rule.y, rule.length});
  }
  return out;
}

// Sizes that differ by text and depth, so that a label given another's size
// moves something: 7 per byte wide, 20 high less 6 per script level.
LabelMeasure ByTextAndDepth(const LabelInfo& label) {
  // Counts UTF-8 bytes, so "alpha" at the base is 7 * 5 + 3 = 38 wide and 20 high, and "2" in one
  // script is 10 x 14. The height is 2 at three levels and turns negative at four, which measuring
  // refuses, so texts used with this must not nest scripts deeper than three.
  const auto bytes = static_cast<int32_t>(label.text.size());
  return {7 * bytes + 3, 20 - 6 * (label.superscriptDepth + label.subscriptDepth)};
}

class LayoutHandleMatchesProtocol : public testing::TestWithParam<const char*> {};

TEST_P(LayoutHandleMatchesProtocol, GivesTheSamePositionsAsTheDllFunctions) {
  const LabelLayout expected = testsupport::LayOut(GetParam(), ByTextAndDepth);
  // Without this, two failed layouts could compare equal and the case would pass without having
  // tested anything.
  ASSERT_TRUE(expected.constructed);
  EXPECT_EQ(LayOutHandle(GetParam(), ByTextAndDepth), expected);
}

// Besides plain formulas the list has the cases where a token is placed twice, an unmatched brace,
// a fraction without denominator, CR LF line ends, and characters that take four bytes in UTF-8
// and two units in UTF-16.
INSTANTIATE_TEST_SUITE_P(Formulas, LayoutHandleMatchesProtocol,
                         testing::Values("x", "a\nb", "a\n\nb", "\n\na\n\n", "x^{2}", "{x}^{2}",
                                         "x_{i}^{2}", "x_{1}_{2}", "\\frac{1}{2}", "\\frac{ab}{c}",
                                         "\\sqrt{x}", "\\sqrt{\\frac{1}{2}}", "\\sum_{k}^{n}",
                                         "\\int_{0}^{1}{x^2}{dx}", "a}b", "\\frac{1}",
                                         "\\alpha^{2}", "x^\\alpha y", "\\sqrt\\beta x",
                                         "\\sqrt{\\sqrt{\\frac{a+b}{c}}}\n\\sum_{i=1}^{n}{i^2}=",
                                         "\xF0\x9D\x91\xA5^{\xF0\x9D\x9F\x90}\r\n\xE2\x88\x9A"));

// Labels not named in the map are 10 x 20.
TEST(LayoutHandle, PlacesTheDocumentedExamples) {
  const auto sizes = [](std::map<std::string, LabelMeasure> m) {
    return testsupport::SizesByText(std::move(m));
  };
  EXPECT_EQ(LayOutHandle("\\frac{1}{2}", sizes({{"1", {8, 20}}, {"2", {8, 20}}})),
            (LabelLayout{true, 12, 50, {{8, 20, 2, 5}, {8, 20, 2, 30}}, {{2, 27, 8}}}));
  // The root sign is reported at the size it is placed at, stretched.
  EXPECT_EQ(LayOutHandle("\\sqrt{\\frac{1}{2}}", sizes({})),
            (LabelLayout{true,
                         36,
                         52,
                         {{22, 44, 0, 7}, {10, 20, 24, 7}, {10, 20, 24, 32}},
                         {{24, 29, 10}, {17, 6, 19}}}));
  // The sum sign is enlarged from 10 x 20 to 15 x 30, so both limits start at x 15. The lower one
  // ends level with the sign: 25 + 10 = 5 + 30.
  EXPECT_EQ(LayOutHandle("\\sum_{k}^{n}", sizes({{"k", {5, 10}}, {"n", {5, 10}}})),
            (LabelLayout{true, 20, 35, {{15, 30, 0, 5}, {5, 10, 15, 25}, {5, 10, 15, 5}}, {}}));
}

TEST(LayoutHandle, GivesLabelTextsAsUtf8WithDepthsAndLines) {
  // 𝔸 (U+1D538) and ∫ beside plain text; an unmatched brace does not start a
  // line of its own in the count, only LFs do.
  Handle handle(
      "\\sqrt{\xF0\x9D\x94\xB8"
      "b}\n\\alpha_{i}^{2}\n\n\\int}c");
  ASSERT_EQ(handle.status(), TEXCALC_OK);
  ASSERT_EQ(LabelCount(handle.get()), 7u);
  struct Expected {
    const char* text;
    int32_t super, sub, line, command;
  };
  const Expected expected[] = {{"\xE2\x88\x9A", 0, 0, 0, 1},
                               {"\xF0\x9D\x94\xB8"
                                "b",
                                0, 0, 0, 0},
                               {"alpha", 0, 0, 1, 1},
                               {"i", 0, 1, 1, 0},
                               {"2", 1, 0, 1, 0},
                               {"\xE2\x88\xAB", 0, 0, 3, 1},
                               {"c", 0, 0, 3, 0}};
  for (size_t i = 0; i < 7; ++i) {
    const texcalc_label label = LabelAt(handle.get(), i);
    EXPECT_EQ(std::string(label.text, label.length), expected[i].text) << i;
    EXPECT_EQ(label.text[label.length], '\0') << i;
    EXPECT_EQ(label.superscript_depth, expected[i].super) << i;
    EXPECT_EQ(label.subscript_depth, expected[i].sub) << i;
    EXPECT_EQ(label.line, expected[i].line) << i;
    EXPECT_EQ(label.command, expected[i].command) << i;
    // No size was set and nothing constructed, so positions and sizes read as 0.
    EXPECT_EQ(label.x, 0) << i;
    EXPECT_EQ(label.width, 0) << i;
  }
}

TEST(LayoutHandle, TakesTextWithZeroBytesByItsLength) {
  // The explicit 5 is needed; built from the literal alone, the string would end at the zero byte.
  const std::string tex("a\0b c", 5);
  Handle handle(tex);
  ASSERT_EQ(handle.status(), TEXCALC_OK);
  ASSERT_EQ(LabelCount(handle.get()), 2u);
  const texcalc_label first = LabelAt(handle.get(), 0);
  EXPECT_EQ(std::string(first.text, first.length), std::string("a\0b", 3));
}

TEST(LayoutHandle, RefusesInvalidUtf8AndStoresNoHandle) {
  for (const char* bad :
       {"\x80", "a\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "x^{\xE2\x82", "\xFF"}) {
    // Starts as some non-null address, never dereferenced, so that the null stored on failure can
    // be told from an output left untouched.
    texcalc_layout* layout = reinterpret_cast<texcalc_layout*>(&bad);
    EXPECT_EQ(texcalc_layout_create(bad, std::string_view(bad).size(), &layout),
              TEXCALC_ERROR_INVALID_UTF8)
        << bad;
    EXPECT_EQ(layout, nullptr);
  }
}

TEST(LayoutHandle, TextWithoutLabelsGivesAHandleThatDoesNotConstruct) {
  // The last two texts do have tokens, but none that becomes a label. The handle refuses to
  // construct them, whereas the DLL functions go by tokens and construct a text of braces alone.
  for (const char* tex : {"", " \r\n ", "{}^_", "\\"}) {
    Handle handle(tex);
    ASSERT_EQ(handle.status(), TEXCALC_OK) << tex;
    EXPECT_EQ(LabelCount(handle.get()), 0u);
    int32_t width = 9;
    EXPECT_EQ(texcalc_layout_construct(handle.get(), &width, nullptr), TEXCALC_ERROR_EMPTY);
    EXPECT_EQ(width, 9);
    // MeasureThrough would dereference its null userData, so this also relies on the callback not
    // being called when there is no label.
    EXPECT_EQ(texcalc_layout_measure(handle.get(), MeasureThrough, nullptr, nullptr, nullptr),
              TEXCALC_ERROR_EMPTY);
  }
  texcalc_layout* layout = nullptr;
  // Null text with length 0 is the empty text, not a null argument error.
  ASSERT_EQ(texcalc_layout_create(nullptr, 0, &layout), TEXCALC_OK);
  EXPECT_EQ(LabelCount(layout), 0u);
  texcalc_layout_free(layout);
}

TEST(LayoutHandle, RefusesNullArguments) {
  Handle handle("x");
  texcalc_layout* layout = nullptr;
  size_t count = 0;
  texcalc_label label{};
  texcalc_rule rule{};
  EXPECT_EQ(texcalc_layout_create("x", 1, nullptr), TEXCALC_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(texcalc_layout_create(nullptr, 1, &layout), TEXCALC_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(layout, nullptr);
  EXPECT_EQ(texcalc_layout_label_count(nullptr, &count), TEXCALC_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(texcalc_layout_label_count(handle.get(), nullptr), TEXCALC_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(texcalc_layout_label(nullptr, 0, &label), TEXCALC_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(texcalc_layout_label(handle.get(), 0, nullptr), TEXCALC_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(texcalc_layout_set_size(nullptr, 0, 1, 1), TEXCALC_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(texcalc_layout_construct(nullptr, nullptr, nullptr), TEXCALC_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(texcalc_layout_measure(nullptr, MeasureThrough, nullptr, nullptr, nullptr),
            TEXCALC_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(texcalc_layout_measure(handle.get(), nullptr, nullptr, nullptr, nullptr),
            TEXCALC_ERROR_NULL_ARGUMENT);
  // Constructed first, so that the null arguments below are the only thing wrong with the calls
  // and the status cannot be the one for a wrong order.
  ASSERT_EQ(texcalc_layout_construct(handle.get(), nullptr, nullptr), TEXCALC_OK);
  EXPECT_EQ(texcalc_layout_rule_count(nullptr, &count), TEXCALC_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(texcalc_layout_rule_count(handle.get(), nullptr), TEXCALC_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(texcalc_layout_rule(nullptr, 0, &rule), TEXCALC_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(texcalc_layout_rule(handle.get(), 0, nullptr), TEXCALC_ERROR_NULL_ARGUMENT);
  texcalc_layout_free(nullptr);
}

TEST(LayoutHandle, RefusesSizesOutsideTheRangeAndIndicesPastTheCount) {
  Handle handle("a b");
  constexpr int32_t kLimit = 1 << 24;
  // The limit itself is already outside: each side must be at least 0 and below 2^24.
  for (auto [w, h] : {std::pair{-1, 1}, {1, -1}, {kLimit, 1}, {1, kLimit}, {INT32_MIN, 0}}) {
    EXPECT_EQ(texcalc_layout_set_size(handle.get(), 0, w, h), TEXCALC_ERROR_INVALID_ARGUMENT)
        << w << " x " << h;
  }
  EXPECT_EQ(texcalc_layout_label(handle.get(), 0, nullptr), TEXCALC_ERROR_NULL_ARGUMENT);
  // The refused sizes left the label as it was.
  EXPECT_EQ(LabelAt(handle.get(), 0).width, 0);
  EXPECT_EQ(texcalc_layout_set_size(handle.get(), 0, kLimit - 1, kLimit - 1), TEXCALC_OK);
  EXPECT_EQ(texcalc_layout_set_size(handle.get(), 2, 1, 1), TEXCALC_ERROR_OUT_OF_RANGE);
  // The largest index would wrap to 0 if 1 were added to it, so a bounds check must compare the
  // index itself.
  EXPECT_EQ(texcalc_layout_set_size(handle.get(), SIZE_MAX, 1, 1), TEXCALC_ERROR_OUT_OF_RANGE);
  texcalc_label label{};
  EXPECT_EQ(texcalc_layout_label(handle.get(), 2, &label), TEXCALC_ERROR_OUT_OF_RANGE);
  int32_t width = 0;
  ASSERT_EQ(texcalc_layout_construct(handle.get(), &width, nullptr), TEXCALC_OK);
  // The second label was never given a size and adds nothing to the width.
  EXPECT_EQ(width, kLimit - 1);
  texcalc_rule rule{};
  // A layout stands, so the status is about the index: this text draws no rule at all.
  EXPECT_EQ(texcalc_layout_rule(handle.get(), 0, &rule), TEXCALC_ERROR_OUT_OF_RANGE);
}

TEST(LayoutHandle, RulesAreReadOnlyWhileALayoutStands) {
  Handle handle("\\frac{1}{2}");
  size_t count = 7;
  texcalc_rule rule{};
  EXPECT_EQ(texcalc_layout_rule_count(handle.get(), &count), TEXCALC_ERROR_WRONG_ORDER);
  EXPECT_EQ(texcalc_layout_rule(handle.get(), 0, &rule), TEXCALC_ERROR_WRONG_ORDER);
  // The refused call did not write its output.
  EXPECT_EQ(count, 7u);
  ASSERT_EQ(texcalc_layout_construct(handle.get(), nullptr, nullptr), TEXCALC_OK);
  EXPECT_EQ(texcalc_layout_rule_count(handle.get(), &count), TEXCALC_OK);
  EXPECT_EQ(count, 1u);
  // A new size forgets the layout until the next construction.
  ASSERT_EQ(texcalc_layout_set_size(handle.get(), 0, 8, 20), TEXCALC_OK);
  EXPECT_EQ(texcalc_layout_rule_count(handle.get(), &count), TEXCALC_ERROR_WRONG_ORDER);
  // This label's size was not touched, yet its position is gone too: a layout is dropped as a
  // whole.
  EXPECT_EQ(LabelAt(handle.get(), 1).y, 0);
  ASSERT_EQ(texcalc_layout_construct(handle.get(), nullptr, nullptr), TEXCALC_OK);
  EXPECT_EQ(texcalc_layout_rule(handle.get(), 0, &rule), TEXCALC_OK);
  // The bar is as long as the wider part. The numerator was set to 8 and the denominator is still
  // 0 wide.
  EXPECT_EQ(rule.length, 8);
}

TEST(LayoutHandle, RepeatedConstructionGivesTheSameLayout) {
  // Combines a stretched root with enlarged operators. If construction wrote the changed sizes
  // over the ones that were set, the second run would enlarge them again and the comparison below
  // would fail.
  Handle handle("\\sqrt{\\frac{1}{2}}\\sum_{k}\\int x");
  for (size_t i = 0; i < LabelCount(handle.get()); ++i) {
    ASSERT_EQ(texcalc_layout_set_size(handle.get(), i, 10, 20), TEXCALC_OK);
  }
  int32_t width1 = 0, height1 = 0, width2 = 0, height2 = 0;
  ASSERT_EQ(texcalc_layout_construct(handle.get(), &width1, &height1), TEXCALC_OK);
  std::vector<texcalc_label> first;
  for (size_t i = 0; i < LabelCount(handle.get()); ++i) first.push_back(LabelAt(handle.get(), i));
  ASSERT_EQ(texcalc_layout_construct(handle.get(), &width2, &height2), TEXCALC_OK);
  EXPECT_EQ(width1, width2);
  EXPECT_EQ(height1, height2);
  size_t rules = 0;
  ASSERT_EQ(texcalc_layout_rule_count(handle.get(), &rules), TEXCALC_OK);
  // The bar of the fraction and the overline of the root.
  EXPECT_EQ(rules, 2u);
  for (size_t i = 0; i < first.size(); ++i) {
    const texcalc_label again = LabelAt(handle.get(), i);
    EXPECT_EQ((std::vector{again.width, again.height, again.x, again.y}),
              (std::vector{first[i].width, first[i].height, first[i].x, first[i].y}))
        << i;
  }
}

// A host whose measuring fails or gives a size out of range part of the way.
struct FailingHost {
  // Zero-based index of the label at which the measuring goes wrong.
  size_t failAt;
  bool refuse;  // true: return nonzero; false: report a negative width
  // Texts in the order in which they were asked for, copied out of the labels.
  std::vector<std::string> seen;
};

int MeasureOrFail(void* userData, const texcalc_label* label, int32_t* width, int32_t* height) {
  auto& host = *static_cast<FailingHost*>(userData);
  // Recorded before the comparisons, so at label failAt the list already holds failAt + 1 texts.
  // With failAt 1 it is the second call that fails.
  host.seen.emplace_back(label->text, label->length);
  *width = host.seen.size() == host.failAt + 1 && !host.refuse ? -5 : 10;
  *height = 20;
  return host.seen.size() == host.failAt + 1 && host.refuse ? 1 : 0;
}

TEST(LayoutHandle, FailedMeasuringStopsAndLeavesTheLayoutAsItWas) {
  for (const bool refuse : {true, false}) {
    Handle handle("a b c");
    // Sizes unlike the 10 x 20 of the callback, so that a size taken over from the failed
    // measuring would show.
    ASSERT_EQ(texcalc_layout_set_size(handle.get(), 0, 3, 4), TEXCALC_OK);
    ASSERT_EQ(texcalc_layout_construct(handle.get(), nullptr, nullptr), TEXCALC_OK);
    FailingHost host{1, refuse, {}};
    int32_t width = 9;
    EXPECT_EQ(texcalc_layout_measure(handle.get(), MeasureOrFail, &host, &width, nullptr),
              refuse ? TEXCALC_ERROR_CALLBACK : TEXCALC_ERROR_INVALID_ARGUMENT);
    // The third label is not asked for once the second has failed.
    EXPECT_EQ(host.seen, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(width, 9);
    const texcalc_label first = LabelAt(handle.get(), 0);
    // The callback did give a width of 10 for this label before the failure. It must not be kept,
    // so measured sizes may be taken over only once all labels have good ones.
    EXPECT_EQ(first.width, 3);
    EXPECT_EQ(first.y, 5);  // still placed: x and y are 0 only when no layout stands
    // The second label still follows the old width 3 of the first.
    EXPECT_EQ(LabelAt(handle.get(), 1).x, 3);
    size_t rules = 1;
    EXPECT_EQ(texcalc_layout_rule_count(handle.get(), &rules), TEXCALC_OK);
  }
}

TEST(LayoutHandle, HandlesOnManyThreadsLayOutAtOnce) {
  const char* tex = "\\sqrt{\\frac{x^{2}+1}{\\sum_{i=1}^{n}{i}}}\n\\int_{0}^{1}{x}{dx}";
  const LabelLayout expected = LayOutHandle(tex, ByTextAndDepth);
  // One counter for each thread, with the vector not resized while they run, so no two threads
  // write the same element.
  std::vector<int> matches(8, 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < matches.size(); ++t) {
    // t is captured by value because the loop goes on changing it while the thread runs.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        matches[t] += LayOutHandle(tex, ByTextAndDepth) == expected ? 1 : 0;
      }
    });
  }
  // All threads must have ended before the counters are read, and before the locals they refer to
  // go away.
  for (std::thread& thread : threads) thread.join();
  // Each thread must have matched in all 50 rounds, each with a handle of its own.
  EXPECT_EQ(matches, std::vector<int>(8, 50));
}

}  // namespace
