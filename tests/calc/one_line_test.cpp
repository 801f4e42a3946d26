// One line end to end: read, evaluated from the result mark, and written back.
// Numbers are written with ten digits after the point, plainly from 10^-10 up
// to 10^15.
#include "calc/one_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calc/codes.h"
#include "support/utf.h"

namespace calc {
namespace {

// Checks CalculateOneLine in two ways: against exact expected text for chosen lines, and against
// loose rules for thousands of generated ones. The exact cases pass through UTF-8 helpers so that
// inputs and results read as plain text. The generated lines come from deep nesting, a seeded
// generator and mutations of valid formulas, and are judged on codes rather than text. Nearly all
// calls share this one number format, so the expected strings depend on its values.
constexpr NumberFormat kFormat{10, 15, 10};

// Each UTF-16 unit becomes one code, so a character beyond U+FFFF would arrive as two surrogate
// codes and not as one code point.
std::u32string Widen(const std::string& utf8) {
  const std::u16string units = testsupport::FromUtf8(utf8);
  return std::u32string(units.begin(), units.end());
}

// The cast keeps the low 16 bits, so only codes up to U+FFFF survive: U+1F600 comes out as U+F600.
// That is enough for the expected texts and for failure messages, but a search for the
// calculator's own codes has to look at the unconverted line.
std::string Narrow(const std::u32string& codes) {
  std::u16string units;
  for (char32_t c : codes) units.push_back(static_cast<char16_t>(c));
  return testsupport::ToUtf8(units);
}

struct LineCase {
  const char* input;
  const char* output;
};

// GoogleTest finds this overload by argument type and names a failing case by its input.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.input; }

class CalculatingOneLine : public testing::TestWithParam<LineCase> {};

TEST_P(CalculatingOneLine, WritesTheResultAfterTheMark) {
  const LineCase& c = GetParam();
  EXPECT_EQ(Narrow(CalculateOneLine(Widen(c.input), kFormat)), c.output) << c.input;
}

// Rank decides several of these values. Power and factorial fold from the left, so 2^3! is 8! =
// 40320, while a leading sign waits for the power, so -3^2 is -9. Braces in an expected text
// enclose an operation that was refused or a monomial that was formed.
INSTANTIATE_TEST_SUITE_P(
    Lines, CalculatingOneLine,
    testing::Values(LineCase{"1+2=", "1+2= 3"}, LineCase{"2+3×4=", "2+3×4= 14"},
                    LineCase{"(2+3)×4=", "(2+3)×4= 20"}, LineCase{"2^3!=", "2^3!= 40320"},
                    LineCase{"-3^2=", "-3^2= -9"}, LineCase{"10-10.5=", "10-10.5= -0.5"},
                    LineCase{"0.1+0.2-0.3=", "0.1+0.2-0.3= 0"},
                    // Nothing applies the slash; what cannot be computed is printed as typed.
                    LineCase{"6/3", "6/3"}, LineCase{"2+x=", "2+x= {2+x}"},
                    LineCase{"1÷0=", "1÷0= {1÷0}"},
                    LineCase{"x_{n} + x_{n}=", "x_{n} + x_{n}= {x_{n} + x_{n}}"},
                    // The coefficient moves to the right side; {x} prints as x.
                    LineCase{"2x = 6", "{x} = 3"},
                    // Group separators and blanks inside numbers; both sides are numbers
                    // and are written back as such.
                    LineCase{"1,000 + 1=", "1000 + 1= 1001"},
                    LineCase{"1 000 + 1=", "1000 + 1= 1001"}, LineCase{"１＋２＝", "1＋2= 3"},
                    LineCase{"１２．５×２=", "12.5×2= 25"}));

// The middle value is the power of ten from which a number is written in scientific form: 12345 is
// above 10^4 but well below 10^15. Neither input has an equals sign, so the format applies to
// plain numbers too.
TEST(CalculatingOneLine, StoresTheNumberFormat) {
  EXPECT_EQ(Narrow(CalculateOneLine(Widen("12345"), {5, 4, 3})), "{1.2345×10^{4}}");
  EXPECT_EQ(Narrow(CalculateOneLine(Widen("12345"), kFormat)), "12345");
}

TEST(CalculatingOneLine, TakesUtf16UnitsOneByOne) {
  // Surrogate halves stay two code points; a square-bracket group is never evaluated.
  const std::u16string input = {u'1', u'+', u'2', u'=', u'[', 0xD83D, 0xDE00, u']'};
  // The result goes directly behind the mark, ahead of the bracket group that already followed it.
  const std::u16string written = {u'1', u'+', u'2', u'=', u' ', u'3', u'[', 0xD83D, 0xDE00, u']'};
  EXPECT_EQ(CalculateOneLine(input, kFormat), written);
}

// Random and mutated lines: each call returns, gives a line back when the
// input has something in it, and leaves none of the calculator's own codes in
// a line that had none.
class LineGenerator {
 public:
  explicit LineGenerator(uint32_t seed) : state_(seed) {}

  // The length is 1 to 60 atoms, not codes, since an atom such as \arcsin adds several codes at
  // once.
  std::u32string RandomLine() {
    std::u32string line;
    const uint32_t atoms = 1 + Below(60);
    for (uint32_t i = 0; i < atoms; ++i) line += Atom();
    return line;
  }

  // Makes 1 to 5 edits, each at a position drawn afresh because the previous edit may have changed
  // the length. An empty line stays valid input: position 0 is used, the insertions still work,
  // and the erase and the swap are skipped.
  std::u32string Mutated(std::u32string line) {
    const uint32_t edits = 1 + Below(5);
    for (uint32_t i = 0; i < edits; ++i) {
      const size_t at = line.empty() ? 0 : Below(static_cast<uint32_t>(line.size()));
      switch (Below(4)) {
        case 0:
          line.insert(at, Atom());
          break;
        case 1:
          if (!line.empty()) line.erase(at, 1);
          break;
        case 2:
          // Doubles up to seven codes in place; substr stops at the line's end by itself. With
          // position 1 and length 2, 1+2= becomes 1+2+2=.
          line.insert(at, line.substr(at, Below(8)));
          break;
        default:
          if (!line.empty()) std::swap(line[at], line[Below(static_cast<uint32_t>(line.size()))]);
      }
    }
    return line;
  }

  // Returns 0 to n - 1 by scaling the upper 24 bits of the state, since the low bits of such a
  // generator repeat after short periods. With those bits at half their range, 0x800000, and n =
  // 60 the result is 30. The product needs at most 56 bits, so it cannot overflow, and n = 0 gives
  // 0.
  uint32_t Below(uint32_t n) {
    state_ = state_ * 1664525u + 1013904223u;  // the same sequence on every platform
    return static_cast<uint32_t>((static_cast<uint64_t>(state_ >> 8) * n) >> 24);
  }

 private:
  // Seven draws in eight take a piece of text, the eighth one of the calculator's own codes. The
  // index is scaled by the table's size, so adding or removing an entry changes the lines that a
  // given seed produces.
  std::u32string Atom() {
    static const std::vector<std::u32string> kAtoms = {U"0",         U"1",
                                                       U"2",         U"7",
                                                       U"9",         U".",
                                                       U",",         U"１",
                                                       U"．",        U" ",
                                                       U"　",        U"+",
                                                       U"-",         U"×",
                                                       U"÷",         U"*",
                                                       U"/",         U"^",
                                                       U"_",         U"!",
                                                       U"=",         U"＝",
                                                       U"<",         U"(",
                                                       U")",         U"{",
                                                       U"}",         U"[",
                                                       U"]",         U"x",
                                                       U"y",         U"π",
                                                       U"°",         U"e",
                                                       U"\\",        U"\\frac",
                                                       U"\\sqrt",    U"\\sin",
                                                       U"\\cos",     U"\\tan",
                                                       U"\\arcsin",  U"\\arccos",
                                                       U"\\arctan",  U"\\sinh",
                                                       U"\\cosh",    U"\\tanh",
                                                       U"\\log",     U"\\ln",
                                                       U"\\sum",     U"\\int",
                                                       U"\\left",    U"\\cdot",
                                                       U"\\asin",    U"dx",
                                                       U"\r",        U"\n",
                                                       U"\t",        std::u32string(1, U'\0'),
                                                       U"\uE000",    U"\uFFFF",
                                                       U"\U0001F600"};
    static const std::vector<char32_t> kCodeBases = {kResultMark, kCommandBase, kFragmentRefBase,
                                                     kNameRefBase, kNumberRefBase};
    if (Below(8) != 0) return kAtoms[Below(static_cast<uint32_t>(kAtoms.size()))];
    const char32_t base = kCodeBases[Below(static_cast<uint32_t>(kCodeBases.size()))];
    // The mark is a single code and is used as it is; the other bases get an offset of 0 to 39,
    // whether or not the line has anything stored under that reference.
    return std::u32string(1, base == kResultMark ? base : base + Below(40));
  }

  // Unsigned, so the multiplication in Below wraps modulo 2^32 by definition.
  uint32_t state_;
};

// Tests one continuous range, which relies on the result mark being the lowest of the calculator's
// codes.
bool HasCalculatorCode(const std::u32string& s) {
  for (char32_t c : s) {
    if (c >= kResultMark && c <= 0xFFFFF) return true;
  }
  return false;
}

// Tabs and null characters count as content here, so a line holding just a tab must still give
// something back. U+3000 is the ideographic space.
bool HasNonBlank(const std::u32string& s) {
  for (char32_t c : s) {
    if (c != U' ' && c != U'\n' && c != U'\r' && c != 0x3000) return true;
  }
  return false;
}

// Covers groups that are closed, left open, closed too often and closed by the wrong bracket, as
// well as long chains without brackets. Runaway recursion or endless rescanning would show here as
// a crash or a hang, not as a failed expectation.
std::vector<std::u32string> NestedLines() {
  std::vector<std::u32string> lines;
  for (const size_t depth : {1000u, 3000u}) {
    const std::u32string open(depth, U'{'), close(depth, U'}');
    lines.push_back(open + U"1+2" + close + U"=");
    lines.push_back(std::u32string(depth, U'(') + U"2" + std::u32string(depth, U')') + U"×3=");
    lines.push_back(open + U"1+2=");
    lines.push_back(U"1+2" + close + U"=");
    lines.push_back(std::u32string(depth, U'(') + U"1" + std::u32string(depth, U']') + U"=");
    std::u32string mixed;
    // Repeats {([ without ever closing any of them.
    for (size_t i = 0; i < depth; ++i) mixed += i % 3 == 0 ? U"{" : i % 3 == 1 ? U"(" : U"[";
    lines.push_back(mixed + U"x_1+2=");
    std::u32string fractions, roots, signs, powers;
    for (size_t i = 0; i < depth; ++i) {
      // At depth 2 the finished line would be \frac{1}{\frac{1}{2}}=, each fraction sitting in the
      // denominator of the one before.
      fractions += U"\\frac{1}{";
      roots += U"\\sqrt{";
      signs += U"-";
      // Folded from the left the value squares at each step, 4, 16, 256, so the chain outgrows the
      // number range long before its end.
      powers += U"2^";
    }
    lines.push_back(fractions + U"2" + close + U"=");
    lines.push_back(roots + U"2" + close + U"=");
    lines.push_back(signs + U"2=");
    lines.push_back(powers + U"2=");
  }
  return lines;
}

TEST(CalculatingOneLine, EndsOnRandomMutatedAndDeeplyNestedLines) {
  const std::vector<std::u32string> seeds = {U"1+2=",
                                             U"\\frac{1+2}{3}=",
                                             U"\\sum_{k=1}^{10}{k^2}=",
                                             U"\\int_{0}^{1}{x^2}{dx}=",
                                             U"2x = 6",
                                             U"x_{n} + x_{n}=",
                                             U"\\sin{30°}=",
                                             U"(2+3)×4=",
                                             U"\\sqrt{2}^{2}= [m]",
                                             U"-3^2 = y = 2"};
  // A fixed seed makes a failure repeatable. Both loops below draw from this one generator, so
  // changing the number of random lines also changes every mutated line after them.
  LineGenerator generator(20240611);
  std::vector<std::u32string> lines = NestedLines();
  for (int32_t i = 0; i < 2000; ++i) lines.push_back(generator.RandomLine());
  for (int32_t i = 0; i < 1500; ++i) {
    lines.push_back(generator.Mutated(seeds[generator.Below(static_cast<uint32_t>(seeds.size()))]));
  }
  for (const std::u32string& line : lines) {
    const std::u32string written = CalculateOneLine(line, kFormat);
    // Cut to 60 codes because the nested lines run to thousands.
    const std::string shown = Narrow(line.substr(0, 60));
    // Blank lines are still calculated, but they may come back empty.
    if (HasNonBlank(line)) {
      EXPECT_FALSE(written.empty()) << shown;
    }
    // A line that already carried such codes may hand them back, so it proves nothing about leaks.
    if (!HasCalculatorCode(line)) {
      EXPECT_FALSE(HasCalculatorCode(written)) << shown;
    }
  }
}

}  // namespace
}  // namespace calc
