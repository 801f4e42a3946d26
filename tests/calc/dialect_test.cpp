// The TeX that people write: the dialect reader on its own (typed text in,
// the forms the reader reads out), and whole worksheets read in the wide
// dialect and written in the standard style, next to the classic style of
// the same worksheet.
#include "calc/dialect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "calc/zod_ezod.h"
#include "support/utf.h"

namespace calc {
namespace {

std::u32string Widen(const std::string& utf8) {
  const std::u16string units = testsupport::FromUtf8(utf8);
  return std::u32string(units.begin(), units.end());
}

// The codes the dialect reader makes show as <abs>, <root> and <logb>.
std::string Show(const std::u32string& codes) {
  std::string out;
  for (const char32_t c : codes) {
    if (c == CommandCode(Command::kAbs)) {
      out += "<abs>";
    } else if (c == CommandCode(Command::kRoot)) {
      out += "<root>";
    } else if (c == CommandCode(Command::kLogBase)) {
      out += "<logb>";
    } else {
      out += testsupport::ToUtf8(std::u16string(1, static_cast<char16_t>(c)));
    }
  }
  return out;
}

struct DialectCase {
  const char* typed;
  const char* own;   // read in the calculator's own dialect
  const char* wide;  // read in the wide dialect
};

void PrintTo(const DialectCase& c, std::ostream* os) { *os << c.typed; }

class ReadingTheDialect : public testing::TestWithParam<DialectCase> {};

TEST_P(ReadingTheDialect, GivesTheReadersForms) {
  const DialectCase& c = GetParam();
  EXPECT_EQ(Show(ReadDialect(Widen(c.typed), false)), c.own);
  EXPECT_EQ(Show(ReadDialect(Widen(c.typed), true)), c.wide);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReadingTheDialect,
    testing::Values(
        // Operators, delimiters, spacing, degrees and separators: both dialects.
        DialectCase{"3 \\times 4 \\cdot 5", "3 × 4 × 5", "3 × 4 × 5"},
        DialectCase{"7 \\div 2 \\ast 3", "7 ÷ 2 * 3", "7 ÷ 2 * 3"},
        DialectCase{"\\left( 1 \\right) \\Bigl(2\\Bigr) \\bigl[3\\bigr]", "( 1 ) (2) [3]",
                    "( 1 ) (2) (3)"},
        DialectCase{"\\left.x\\right)", "x)", "x)"},
        DialectCase{"1\\,2\\;3\\:4\\!5\\quad6\\qquad7~8", "1 2 3 4 5 6 7 8", "1 2 3 4 5 6 7 8"},
        DialectCase{"30^\\circ + 40^{\\circ} + 50^\\circle", "30° + 40° + 50^\\circle",
                    "30° + 40° + 50^\\circle"},
        DialectCase{"\\sin 30° + \\cos 60^\\circ", "\\sin{30°} + \\cos{60°}",
                    "\\sin{30°} + \\cos{60°}"},
        DialectCase{"1{,}000{,}000", "1,000,000", "1,000,000"},
        // A sizer with nothing to size stays as typed.
        DialectCase{"\\left", "\\left", "\\left"},
        DialectCase{"\\bigl\\{", "\\bigl\\{", "\\bigl\\{"},
        // The wide dialect only.
        DialectCase{"\\pi r + \\mathrm{e} + \\mathrm{x}", "\\pi r + \\mathrm{e} + \\mathrm{x}",
                    "π r + e + \\mathrm{x}"},
        DialectCase{"\\frac12 + \\frac{1}2 + \\frac\\pi 2", "\\frac12 + \\frac{1}2 + \\frac\\pi 2",
                    "\\frac{1}{2} + \\frac{1}{2} + \\frac{π}{2}"},
        DialectCase{"\\dfrac{a}{b}\\binom52", "\\dfrac{a}{b}\\binom52",
                    "\\dfrac{a}{b}\\binom{5}{2}"},
        DialectCase{"\\sqrt2 + \\sqrt[3]{8}", "\\sqrt2 + \\sqrt[3]{8}", "\\sqrt{2} + <root>{3}{8}"},
        DialectCase{"|x| + \\left|y\\right| + \\lvert z \\rvert", "|x| + |y| + \\lvert z \\rvert",
                    "<abs>{x} + <abs>{y} + <abs>{ z }"},
        DialectCase{"|x", "|x", "|x"},
        DialectCase{"\\sin^2 x + \\sin^{-1}(y)", "\\sin^2 x + \\sin^{-1}(y)",
                    "{\\sin{x}}^{2} + \\arcsin{(y)}"},
        DialectCase{"\\log_2 8 + \\log_{10}(x)", "\\log_2 8 + \\log_{10}(x)",
                    "<logb>{2}{8} + <logb>{10}{(x)}"},
        DialectCase{"\\sin\\left(x\\right)", "\\sin(x)", "\\sin{(x)}"},
        // What TeX users mean by a function's argument without braces.
        DialectCase{"\\sin 2x + \\ln x^2 + \\sin\\frac{\\pi}{6} + \\ln\\mathrm{e}^2",
                    "\\sin 2x + \\ln x^2 + \\sin\\frac{\\pi}{6} + \\ln\\mathrm{e}^2",
                    "\\sin{2x} + \\ln{x^2} + \\sin{\\frac{π}{6}} + \\ln{e^2}"},
        DialectCase{"\\sum_{i=1}^{n} i^2 + 1", "\\sum_{i=1}^{n} i^2 + 1",
                    "\\sum_{i=1}^{n}{i^2 }+ 1"},
        DialectCase{"\\sum\\limits^{9}_{k=0} \\frac{1}{k!}",
                    "\\sum\\limits^{9}_{k=0} \\frac{1}{k!}", "\\sum_{k=0}^{9}{\\frac{1}{k!}}"},
        DialectCase{"\\sum_{i=1}^{3}{i}", "\\sum_{i=1}^{3}{i}", "\\sum_{i=1}^{3}{i}"},
        DialectCase{"\\int_0^1 x^2\\,dx", "\\int_0^1 x^2 dx", "\\int_{0}^{1}{x^2 }{dx}"},
        DialectCase{"\\int_0^1 t\\,\\mathrm{d}t", "\\int_0^1 t \\mathrm{d}t",
                    "\\int_{0}^{1}{t }{dt}"},
        DialectCase{"\\int_0^1\\int_0^2 x y\\,dx\\,dy", "\\int_0^1\\int_0^2 x y dx dy",
                    "\\int_{0}^{1}{\\int_{0}^{2}{x y }{dx} }{dy}"},
        DialectCase{"\\int_0^1 x", "\\int_0^1 x", "\\int_0^1 x"},
        DialectCase{"x := 2, y \\coloneqq 6/3", "x := 2, y \\coloneqq 6/3", "x = 2, y = 6÷3"}));

// The first bracket without a partner of its own kind, for the reason a line
// is handed back with.
TEST(ReadingTheDialect, FindsTheFirstUnbalancedBracket) {
  EXPECT_EQ(UnbalancedBracket(U"(1+2)*[3]{4}"), std::nullopt);
  EXPECT_EQ(UnbalancedBracket(U"\\{1+2"), std::nullopt);
  EXPECT_EQ(UnbalancedBracket(U"1+(2"), 2u);
  EXPECT_EQ(UnbalancedBracket(U"1+2)+(3"), 3u);
  EXPECT_EQ(UnbalancedBracket(U"(1]"), 0u);
  EXPECT_EQ(UnbalancedBracket(U"{(}"), 1u);
  EXPECT_EQ(UnbalancedBracket(U"(1)+(2"), 4u);
  EXPECT_EQ(UnbalancedBracket(U"((1)+(2)"), 0u);
  EXPECT_EQ(UnbalancedBracket(U"[(1)]{2}(3)}"), 11u);
}

// The first unbalanced bracket as a stack of openers per kind finds it.
std::optional<size_t> UnbalancedBracketByStacks(const std::u32string& typed) {
  const std::u32string openers = U"{([", closers = U"})]";
  std::array<std::vector<size_t>, 3> open;
  std::optional<size_t> first;
  const auto note = [&first](size_t p) { first = std::min(first.value_or(p), p); };
  for (size_t p = 0; p < typed.size(); ++p) {
    if (typed[p] == U'\\') {
      ++p;
    } else if (const size_t k = openers.find(typed[p]); k != std::u32string::npos) {
      open[k].push_back(p);
    } else if (const size_t j = closers.find(typed[p]); j != std::u32string::npos) {
      if (open[j].empty()) note(p);
      if (!open[j].empty()) open[j].pop_back();
    }
  }
  for (const auto& stack : open) {
    if (!stack.empty()) note(stack.front());
  }
  return first;
}

TEST(ReadingTheDialect, FindsTheUnbalancedBracketAStackOfOpenersFinds) {
  std::mt19937 random(14);
  const std::u32string alphabet = U"{}()[]\\x";
  for (int round = 0; round < 5000; ++round) {
    std::u32string typed(random() % 24, U'x');
    for (char32_t& c : typed) c = alphabet[random() % alphabet.size()];
    EXPECT_EQ(UnbalancedBracket(typed), UnbalancedBracketByStacks(typed)) << round;
  }
}

TEST(ReadingTheDialect, TellsLettersFromCommands) {
  EXPECT_TRUE(IsLetterCommand(U"alpha"));
  EXPECT_TRUE(IsLetterCommand(U"Omega"));
  EXPECT_FALSE(IsLetterCommand(U"foo"));
  EXPECT_FALSE(IsLetterCommand(U"sec"));
}

// Nesting deeper than the reader descends is copied as typed, and reading
// ends on long and deep texts.
TEST(ReadingTheDialect, CopiesTooDeepArgumentsAsTyped) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "\\sqrt{";
  deep += "2";
  for (int i = 0; i < 100000; ++i) deep += "}";
  const std::u32string read = ReadDialect(Widen(deep), true);
  EXPECT_EQ(read.size(), Widen(deep).size());
  std::string bars(200000, '|');
  EXPECT_FALSE(ReadDialect(Widen(bars), true).empty());
  std::string open;
  for (int i = 0; i < 50000; ++i) open += "\\int_0^1 {|x";
  EXPECT_FALSE(ReadDialect(Widen(open), true).empty());
}

// A worksheet calculated with ten digits after the point, e as Napier's
// constant, definitions kept and approximations marked.
std::string Calculate(const std::string& worksheet, bool wide, OutputStyle style) {
  ZodEzod calculator;
  calculator.reading.wide = wide;
  calculator.style = style;
  for (const char16_t unit : testsupport::FromUtf8(worksheet)) calculator.AppendUnit(unit);
  EXPECT_TRUE(calculator.Convert(10, 15, 10, 1, 1, 2, 1000, 1));
  return testsupport::ToUtf8(calculator.result.Units());
}

struct WorksheetCase {
  const char* worksheet;
  const char* standard;  // wide dialect, standard style
  const char* classic;   // own dialect, classic style
};

void PrintTo(const WorksheetCase& c, std::ostream* os) { *os << c.worksheet; }

class StandardStyle : public testing::TestWithParam<WorksheetCase> {};

TEST_P(StandardStyle, KeepsTheTypedTextAndWritesOnlyTheResult) {
  const WorksheetCase& c = GetParam();
  EXPECT_EQ(Calculate(c.worksheet, true, OutputStyle::kStandard), c.standard);
  EXPECT_EQ(Calculate(c.worksheet, false, OutputStyle::kClassic), c.classic);
}

// The standard style's output calculated again comes back unchanged: results
// stand after their equals signs as typed text, and what was derived is
// written anew.
TEST_P(StandardStyle, GivesItsOwnOutputBackUnchanged) {
  const WorksheetCase& c = GetParam();
  EXPECT_EQ(Calculate(c.standard, true, OutputStyle::kStandard), c.standard);
}

INSTANTIATE_TEST_SUITE_P(
    Worksheets, StandardStyle,
    testing::Values(
        WorksheetCase{"3 \\times 4 =", "3 \\times 4 = 12", "3 × 4 = 12 "},
        WorksheetCase{"\\left(1+2\\right)^2=", "\\left(1+2\\right)^2= 9", "(1+2)^2= 9"},
        WorksheetCase{"\\arcsin{0.5}=", "\\arcsin{0.5}= 0.5235987756", "\\asin{0.5}= 0.5235987756"},
        WorksheetCase{"3.14159265358979=", "3.14159265358979= 3.1415926536",
                      "3.1415926536= 3.1415926536"},
        // Definitions keep their formula; the value derived from one is shown
        // beside it.
        WorksheetCase{"r = 2\nh = 5\nV = \\pi r^{2} h",
                      "r = 2\nh = 5\nV = \\pi r^{2} h \\quad\\Rightarrow\\quad V = 62.8318530718",
                      "r = 2\nh = 5\nV = {20\\pi}"},
        WorksheetCase{"x = 3\ny \\coloneqq 4\nz := 5", "x = 3\ny \\coloneqq 4\nz := 5",
                      "x = 3\n{4y\\coloneqq}\n{z:}= 5"},
        WorksheetCase{"2x = 6", "2x = 6 \\quad\\Rightarrow\\quad x = 3", "{x} = 3"},
        WorksheetCase{"x = 2\ny = x + 1", "x = 2\ny = x + 1 \\quad\\Rightarrow\\quad y = 3",
                      "x = 2\ny = {3}"},
        // A line without a result mark comes back as typed.
        WorksheetCase{"1 + 2", "1 + 2", "3"},
        // Numbers with a power of ten, and approximations.
        WorksheetCase{"6.022 \\cdot 10^{23}=", "6.022 \\cdot 10^{23}= 6.022 \\times 10^{23}",
                      "6.022 × 10^{23}= {6.022×10^{23}}"},
        WorksheetCase{"\\int_0^1 x^2\\,dx=", "\\int_0^1 x^2\\,dx= 0.3333333333 \\quad(\\approx)",
                      "\\int_0^1 x^2 dx= {{{\\int_0^1 x^}2} {dx}}"},
        // A result not given leaves the line as typed.
        WorksheetCase{"\\foo{2}=", "\\foo{2}=", "\\foo{2}= {2\\foo}"},
        WorksheetCase{"\\sqrt{-4}=", "\\sqrt{-4}=", "\\sqrt{-4}= {\\sqrt{-4}}"},
        WorksheetCase{"x = [m]", "x = [m]", "x = x  [m]"},
        WorksheetCase{"1+2 = [m]", "1+2 = 3 [m]", "1+2 = 3  [m]"},
        // The quotient that the own dialect keeps as typed.
        WorksheetCase{"6/3=", "6/3= 2", "6/3= 6/3"}));

// Random texts of the dialect's pieces end and give a result, in both styles.
TEST(StandardStyle, EndsOnRandomTextsOfTheDialectsPieces) {
  const std::vector<std::string> pieces = {
      "\\frac", "\\sqrt", "[", "]", "{", "}", "(", ")", "|", "\\left", "\\right", "\\lvert",
      "\\rvert", "\\sin", "^", "_", "\\circ", "°", "\\log", "\\sum", "\\int", "\\limits", "d",
      "x", "\\mathrm{d}", "2", "3.5", "{,}", "\\times", "\\cdot", "\\div", "/", ":=", "=", "+",
      "-", "\\pi", "\\mathrm{e}", "\\binom", "\\exp", "\\,", "~", " ", "\\foo", "\\", "\n"};
  uint32_t state = 12345;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(state % 40);
    for (int i = 0; i < count; ++i) {
      state = state * 1664525u + 1013904223u;
      text += pieces[(state >> 8) % pieces.size()];
    }
    text += "=";
    Calculate(text, true, OutputStyle::kStandard);
    Calculate(text, false, OutputStyle::kClassic);
  }
}

}  // namespace
}  // namespace calc
