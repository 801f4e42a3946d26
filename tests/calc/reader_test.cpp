// Reading TeX lines into code strings: commands, the result mark, subscripts
// and numbers, and the cutting of equation chains. Lines are shown with their
// codes spelled out: <=> for the result mark, <sin> for a command, <n3> for
// the number in slot 3 and <f1> for fragment 1.
#include "calc/reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/commands.h"
#include "calc/line_builder.h"
#include "calc/random_lines.h"
#include "calc/scan.h"
#include "support/utf.h"

namespace calc {
namespace {

// Each UTF-16 unit becomes one code, so a character beyond U+FFFF would arrive as two. Private use
// codes up there, such as 0xF0150, must therefore be given as a CodeString instead.
CodeString FromUtf8(const std::string& text) {
  const std::u16string units = testsupport::FromUtf8(text);
  return CodeString(units.begin(), units.end());
}

// The cast keeps only the low 16 bits of a code. Show spells out marks, commands and references
// before it gets here, so what is left is plain text.
std::string ToUtf8(const CodeString& codes) {
  std::u16string units;
  for (char32_t c : codes) units.push_back(static_cast<char16_t>(c));
  return testsupport::ToUtf8(units);
}

// Drops the first character of the classic name, the backslash. A code in the command range
// without a row in the table gives "cmd?", as 0xF0150 does in a test below.
std::string CommandName(char32_t c) {
  const CommandRow* row = FindCommand(c);
  return row ? ToUtf8(CodeString(row->classic.substr(1))) : "cmd?";
}

// Works on one code at a time and prints references as their distance from the base, whether or
// not the slot or fragment exists: 0xF0405 shows as <f5>.
std::string Show(const CodeString& codes) {
  std::string out;
  for (char32_t c : codes) {
    if (c == kResultMark) {
      out += "<=>";
    } else if (IsCommandCode(c)) {
      out += "<" + CommandName(c) + ">";
    } else if (IsNumberRef(c)) {
      out += "<n" + std::to_string(c - kNumberRefBase) + ">";
    } else if (IsFragmentRef(c)) {
      out += "<f" + std::to_string(c - kFragmentRefBase) + ">";
    } else {
      out += ToUtf8(CodeString(1, c));
    }
  }
  return out;
}

// Each test gets a fresh context. Within a test, numbers and fragments of all lines pile up in it
// until Reset, so slot numbers depend on what was read before.
class Reading : public testing::Test {
 protected:
  // The line is built on the address of context_, so it must not outlive the fixture.
  CTString Line(const std::string& text) { return CTString(&context_, FromUtf8(text)); }
  CTString Line(const CodeString& codes) { return CTString(&context_, codes); }

  // ReadLine changes the line in place and leaves its numbers and fragments in context_, where
  // Numbers and Fragments find them afterwards.
  std::string Read(const std::string& text) {
    CTString line = Line(text);
    ReadLine(line);
    return Show(line);
  }

  // Walks the slots in the order they were appended, so an expected list also fixes the order in
  // which the reader stores numbers.
  std::vector<std::string> Numbers() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < context_->NumberCount(); ++i) {
      out.push_back(FixedText(*context_->NumberSlot(kNumberRefBase + static_cast<char32_t>(i)), 3));
    }
    return out;
  }

  std::vector<std::string> Fragments() const {
    std::vector<std::string> out;
    for (const CodeString& text : context_->Fragments()) out.push_back(Show(text));
    return out;
  }

  std::unique_ptr<CalcContext> context_ = std::make_unique<CalcContext>();
};

struct ReadCase {
  const char* input;
  const char* read;
  std::vector<std::string> numbers;  // slot values in slot order, three digits
  std::vector<std::string> fragments;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.input; }

class ReadingLines : public Reading, public testing::WithParamInterface<ReadCase> {};

// Read has to run first: it fills the context that the other two expectations look at.
TEST_P(ReadingLines, GivesCodesNumbersAndFragments) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(Read(c.input), c.read) << c.input;
  EXPECT_EQ(Numbers(), c.numbers) << c.input;
  EXPECT_EQ(Fragments(), c.fragments) << c.input;
}

// An equals sign becomes the mark only at the top level and when nothing or a square bracket
// follows. So "2 = 3" and "(1=" keep theirs, and in "1)=" the stray bracket ends the expression
// before the sign. Fragment texts show commands as codes but digits as typed, as in "x_<sqrt>{2}",
// so commands are read before subscripts and numbers after them.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadingLines,
    testing::Values(
        // The result mark and the copy of the left side, with numbers of their own.
        ReadCase{"1+2=", "<n0>+<n1><=> <n2>+<n3>", {"1.000", "2.000", "1.000", "2.000"}, {}},
        ReadCase{"x＝", "x<=> x", {}, {}}, ReadCase{"2 = 3", "<n0> = <n1>", {"2.000", "3.000"}, {}},
        ReadCase{"x = [m]", "x <=> x  [m]", {}, {}}, ReadCase{"{a=} =", "{a=} <=> {a=} ", {}, {}},
        ReadCase{"(1=", "(<n0>=", {"1.000"}, {}}, ReadCase{"1)=", "<n0>)=", {"1.000"}, {}},
        // Commands: longer names first, nothing required after the name.
        ReadCase{"\\sinh x", "<sinh> x", {}, {}}, ReadCase{"\\sin x", "<sin> x", {}, {}},
        ReadCase{"\\sinx", "<sin>x", {}, {}},
        ReadCase{"\\arcsin{1}\\arccos\\arctan", "<asin>{<n0>}<acos><atan>", {"1.000"}, {}},
        ReadCase{"\\frac\\sqrt\\cosh\\tanh\\cos\\tan\\log\\ln\\int",
                 "<frac><sqrt><cosh><tanh><cos><tan><log><ln><int>",
                 {},
                 {}},
        // TeX's operators, brackets, spacing and degrees become the calculator's.
        ReadCase{"\\left(x\\right)\\cdot\\sin", "(x)\u00d7<sin>", {}, {}},
        ReadCase{"a\\times b\\div c\\ast d", "a\u00d7 b\u00f7 c* d", {}, {}},
        ReadCase{"\\bigl[x\\Bigr]\\,\\quad~", "[x]   ", {}, {}},
        ReadCase{"\\sin 30^\\circ", "<sin>{<n0>\u00b0}", {"30.000"}, {}},
        ReadCase{"\\cos 30^{\\circ}", "<cos>{<n0>\u00b0}", {"30.000"}, {}},
        ReadCase{"1{,}000", "<n0>", {"1000.000"}, {}},
        // Unknown commands become fragments of their text, so their letters
        // are never names; lone backslashes stay, and reading goes on.
        ReadCase{"\\asin x", "<f0> x", {}, {"\\asin"}}, ReadCase{"\\\\sin", "\\<sin>", {}, {}},
        ReadCase{"x\\", "x\\", {}, {}}, ReadCase{"\\s", "<f0>", {}, {"\\s"}},
        ReadCase{"\\sec e+\\sec", "<f0> e+<f0>", {}, {"\\sec"}},
        // Numbers: group separators and blanks inside a number.
        ReadCase{"12 345", "<n0>", {"12345.000"}, {}},
        ReadCase{"12,345", "<n0>", {"12345.000"}, {}}, ReadCase{"3 . 5", "<n0>", {"3.500"}, {}},
        ReadCase{"1　000", "<n0>", {"1000.000"}, {}},
        ReadCase{"12 + 3", "<n0> + <n1>", {"12.000", "3.000"}, {}},
        ReadCase{"12 ", "<n0> ", {"12.000"}, {}}, ReadCase{"１２．５", "<n0>", {"12.500"}, {}},
        ReadCase{"１ ２", "<n0>", {"12.000"}, {}},
        ReadCase{"１ ．５", "<n0> <n1>", {"1.000", "0.500"}, {}},
        // Rejected texts stay, made ASCII; a lone stop is no number.
        ReadCase{"1.2.3", "1.2.3", {}, {}}, ReadCase{"１．２．３", "1.2.3", {}, {}},
        ReadCase{"a . b", "a . b", {}, {}}, ReadCase{", 1", "<n0>", {"1.000"}, {}},
        // Texts after shorter readings and rejected ones keep their place.
        ReadCase{"\\sin 1.2.3+１．２．３+45", "<sin> 1.2.3+1.2.3+<n0>", {"45.000"}, {}},
        ReadCase{"\\foo\\sin x\\bar 12", "<f0><sin> x<f1> <n0>", {"12.000"}, {"\\foo", "\\bar"}},
        // Subscripts: one operand on each side of "_", without the blanks.
        ReadCase{"x_{n} + x_{n}", "<f0> + <f0>", {}, {"x_{n}"}},
        ReadCase{"x _ 1+x_ 1", "<f0>+<f0>", {}, {"x_1"}},
        ReadCase{"x_1_2", "<f0>_<n0>", {"2.000"}, {"x_1"}}, ReadCase{"2_3", "<f0>", {}, {"2_3"}},
        ReadCase{"{a}_2", "<f0>", {}, {"{a}_2"}},
        ReadCase{"x_\\sqrt{2}", "<f0>", {}, {"x_<sqrt>{2}"}}, ReadCase{"x_", "x_", {}, {}},
        ReadCase{"\\sum_{k=1}^{n}{k}", "<sum>_{k=<n0>}^{n}{k}", {"1.000"}, {}},
        ReadCase{"x_1=", "<f0><=> <f0>", {}, {"x_1"}}));

// With every slot taken, neither number can be stored, and each becomes a question mark while the
// operator stays.
TEST_F(Reading, FullNumberTablePutsQuestionMarks) {
  for (uint32_t i = 0; i < kNumberSlots; ++i) context_->AppendNumber(Decimal(i));
  EXPECT_EQ(Read("1+2.5"), "?+?");
}

// "y_1" takes index 0 and the loop fills the remaining ones, so the list is exactly full when the
// line is read. The subscript of x_1 then stays in the line, where its 1 is read as an ordinary
// number.
TEST_F(Reading, FullFragmentListLeavesSubscriptsAsTyped) {
  context_->FindOrAppendFragment(U"y_1");
  for (uint32_t i = 1; i < kFragmentCapacity; ++i) {
    // The letter gives i % 26 and the count of z gives i / 26, so no two texts are equal; 27 gives
    // "fbz". A repeated text would reuse its code and leave room in the list.
    context_->FindOrAppendFragment(U"f" + CodeString(1, U'a' + (i % 26)) +
                                   CodeString(i / 26, U'z'));
  }
  // A text already in the list still gets its code.
  EXPECT_EQ(Read("x_{n}+y_1+x_1"), "x_{n}+<f0>+x_<n0>");
  // Reset empties the list, so the same subscript now gets the first index.
  context_->Reset();
  EXPECT_EQ(Read("x_{n}"), "<f0>");
}

TEST_F(Reading, TypedPrivateUseCodesStayAsCodes) {
  // The typed fragment code 0xF0405 serves as the left operand of "_2" and ends up inside a new
  // fragment, which takes index 0. The last code shows as a number reference although no such slot
  // was filled.
  const CodeString typed = {U'1', kResultMark, U'+', 0xF0150, U'x', 0xF0405, U'_', U'2', 0xFFFFF};
  CTString line = Line(typed);
  ReadLine(line);
  EXPECT_EQ(Show(line), "<n0><=>+<cmd?>x<f0><n62463>");
  EXPECT_EQ(Fragments(), std::vector<std::string>{"<f5>_2"});
}

// Lines whose brackets do not balance, or that nest very deeply: reading ends
// and keeps every bracket, in the line or in a fragment.
TEST_F(Reading, EndsOnMalformedAndDeepBrackets) {
  struct Case {
    std::string input;
    std::vector<std::string> fragments;
  };
  // Inputs with an equals sign have brackets before it that keep it from the top level. A result
  // mark would copy the left side and double its brackets, so the counts below also show that none
  // was placed.
  const std::vector<Case> cases = {
      {std::string(100000, '{') + "x_1=", {"x_1"}},
      {std::string(100000, '(') + "x)_1 (y)_2", {"(x)_1", "(y)_2"}},
      {std::string(3000, '(') + "1" + std::string(3000, ']') + "_2=", {}},
      {"}{)(][=" + std::string(50000, '}') + "_{", {}},
      {"(]_1 [)_2 {)_3 {(})_4 =", {"{(})_4"}},
  };
  for (const Case& c : cases) {
    // Without this, fragments of earlier cases would be compared and counted again.
    context_->Reset();
    CTString line = Line(c.input);
    ReadLine(line);
    EXPECT_EQ(Fragments(), c.fragments) << c.input.substr(0, 40);
    // A subscript moves its operands' brackets out of the line into the fragment list, so only
    // both together can match the input.
    CodeString kept = line;
    for (const CodeString& fragment : context_->Fragments()) kept += fragment;
    for (char32_t bracket : {U'{', U'}', U'(', U')', U'[', U']'}) {
      EXPECT_EQ(std::count(kept.begin(), kept.end(), bracket),
                std::count(c.input.begin(), c.input.end(), static_cast<char>(bracket)))
          << c.input.substr(0, 40);
    }
  }
}

// The subscript rule applied literally: an edit in place and a fresh operand
// scan at every position.
void ReadSubscriptsInPlace(CTString& line) {
  // a is the left operand, u the one after it and g the one after that. For "x _ 1" they stand on
  // x, "_" and 1. After a replacement the scan goes on behind the new code, so "x_1_2" gives one
  // fragment followed by "_2", not a nested one.
  for (uint32_t a = Next(line, 0); a < line.Length(); a = After(line, a)) {
    const uint32_t u = NextOperand(line, a);
    const uint32_t g = NextOperand(line, u);
    // The length test comes first, so line[u] is read only when an operand follows it. A command
    // is no left operand, which leaves the limits of a sum in the line.
    if (g >= line.Length() || IsCommandCode(line[a]) || line[u] != U'_') continue;
    // Copying only the two operands and a bare "_" drops the blanks between them, so "x _ 1" and
    // "x_ 1" share one fragment.
    CodeString text = line.substr(a, OperandEnd(line, a) - a) + U"_";
    text += line.substr(g, OperandEnd(line, g) - g);
    const std::optional<char32_t> code = line.Context().FindOrAppendFragment(text);
    // No code means the list is full; the subscript then stays as typed.
    if (code) line.replace(a, OperandEnd(line, g) - a, 1, *code);
  }
}

TEST_F(Reading, SubscriptsOfAnyBracketsAsAScanAtEveryPosition) {
  // The underscore stands twice, so that subscripts come up more often.
  const std::vector<char32_t> alphabet = {U'{',
                                          U'}',
                                          U'(',
                                          U')',
                                          U'[',
                                          U']',
                                          U'_',
                                          U'_',
                                          U'x',
                                          U'1',
                                          U' ',
                                          CommandCode(Command::kSqrt),
                                          CommandCode(Command::kFrac),
                                          CommandCode(Command::kSum)};
  // A fixed start value gives the same lines on every run, so a failure can be repeated.
  uint32_t state = 7;
  for (uint32_t round = 0; round < 3000; ++round) {
    CodeString codes;
    const uint32_t length = 1 + round % 40;
    for (uint32_t i = 0; i < length; ++i) {
      // Unsigned overflow wraps by definition. The index is taken from the upper half because the
      // low bits of such a generator repeat after very few steps.
      state = state * 1664525u + 1013904223u;
      codes.push_back(alphabet[(state >> 16) % alphabet.size()]);
    }
    // Both routines start from an empty list, so equal subscripts get equal codes and the shown
    // lines can be compared.
    context_->Reset();
    CTString expected = Line(codes);
    ReadSubscriptsInPlace(expected);
    // This has to be a copy, since the Reset below clears the list it came from.
    const std::vector<CodeString> expectedFragments = context_->Fragments();
    context_->Reset();
    CTString line = Line(codes);
    ReadSubscripts(line);
    ASSERT_EQ(Show(line), Show(expected)) << Show(codes);
    ASSERT_EQ(context_->Fragments(), expectedFragments) << Show(codes);
  }
}

// line is what SplitChain leaves in place and rest what it returns. The term between the two signs
// belongs to both.
struct ChainCase {
  const char* input;
  const char* line;
  const char* rest;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.input; }

class SplittingChains : public Reading, public testing::WithParamInterface<ChainCase> {};

// For "a = b = c" the line keeps "a = b " and the rest is "b = c", starting behind the first sign
// without its blanks. An empty rest means that nothing was cut.
TEST_P(SplittingChains, CutsBeforeTheSecondTopLevelEqualsSign) {
  const ChainCase& c = GetParam();
  CTString line = Line(c.input);
  const CodeString rest = SplitChain(line);
  EXPECT_EQ(Show(line), c.line);
  EXPECT_EQ(Show(rest), c.rest);
}

// The rest may itself be a chain, as "b ＝ c = d" is. Signs inside brackets do not count, and a
// stray closing bracket ends the search, so "a = b) = c" stays whole.
INSTANTIATE_TEST_SUITE_P(
    Chains, SplittingChains,
    testing::Values(ChainCase{"x = y + 1 =", "x = y + 1 ", "y + 1 ="},
                    ChainCase{"a = b = c", "a = b ", "b = c"},
                    ChainCase{"a = b ＝ c = d", "a = b ", "b ＝ c = d"},
                    ChainCase{"a = (b = c) = d", "a = (b = c) ", "(b = c) = d"},
                    ChainCase{"a = b", "a = b", ""}, ChainCase{"{a = b = c}", "{a = b = c}", ""},
                    ChainCase{"a = b) = c", "a = b) = c", ""}, ChainCase{"", "", ""}));

class ChainPiecesOfALine : public Reading, public testing::WithParamInterface<const char*> {};

// The pieces found in one scan are the lines that cutting the line and then
// every rest in turn gives.
TEST_P(ChainPiecesOfALine, AreTheLinesOfRepeatedSplitting) {
  CTString line = Line(GetParam());
  std::vector<std::string> pieces;
  // Pieces are half-open ranges that overlap in the shared term: "a = b = c" gives 0 to 6 and 4 to
  // 9.
  for (const auto& [start, end] : ChainPieces(line)) {
    pieces.push_back(Show(line.substr(start, end - start)));
  }
  std::vector<std::string> repeated;
  CTString current = line;
  for (;;) {
    const CodeString rest = SplitChain(current);
    // Stored before the test for an empty rest, so the last piece, or the only one of an unchained
    // line, is included.
    repeated.push_back(Show(current));
    if (rest.empty()) break;
    current = Line(rest);
  }
  EXPECT_EQ(pieces, repeated);
}

INSTANTIATE_TEST_SUITE_P(Chains, ChainPiecesOfALine,
                         testing::Values("a = b = c = d = e", "x = y + 1 =", "====",
                                         "a ＝ b = c ＝ d", "a = (b = c) = d = [e = f]",
                                         "a = b) = c = d", "{a = b} = c = d", "a=b=c", "= a = = b",
                                         "a = b", "", "1 = 2 = 3 = ", "a + b", "{a = b}",
                                         "a = b)"));


// The result mark as the plain rule places it: the level's end found first,
// then the first top-level equals sign before it that is last or followed by
// a square bracket.
void PlainMarkResult(CTString& line) {
  // The end is taken from the unchanged line, so signs behind a stray closing bracket are not
  // considered.
  const uint32_t end = ExpressionEnd(line, 0);
  // The step of at least one code keeps the loop moving even where NextOperand does not advance.
  for (uint32_t b = Next(line, 0); b < end; b = std::max(NextOperand(line, b), b + 1)) {
    if (!IsEqualsSign(line[b])) continue;
    const uint32_t n = NextOperand(line, b);
    // A sign with something else behind it is passed over and the search goes on, so in "a = b ="
    // the second sign is taken and the copied left side contains the first.
    if (n < line.Length() && line[n] != U'[') continue;
    // Builds left side, mark, blank, left side again, then what followed the sign. "x = [m]"
    // becomes "x <=> x  [m]": one of the two blanks ends the copied left side, the other stood
    // behind the sign.
    CodeString marked = line.substr(0, b);
    marked.push_back(kResultMark);
    marked.push_back(U' ');
    marked += line.substr(0, b);
    marked += line.substr(b + 1);
    line.Codes() = marked;
    return;
  }
}

TEST(MarkingTheResult, PlacesTheMarkAsThePlainRuleOnRandomLines) {
  // The fixed seed makes all rounds repeatable.
  test::RandomLines lines(20261224);
  test::TwinLines twins;
  for (int round = 0; round < 20000; ++round) {
    // The lengths are upper bounds, so short and empty lines occur as well; every eighth round
    // allows up to 80 codes.
    const std::u32string text = lines.Text(round % 8 == 0 ? 80 : 20);
    // Each twin has its own freshly reset context, so the same text gets the same number codes in
    // both lines and the codes can be compared directly.
    auto [fast, plain] = twins.Build(text);
    MarkResult(fast);
    PlainMarkResult(plain);
    ASSERT_EQ(fast.Codes(), plain.Codes()) << test::Utf8(text);
  }
}

}  // namespace
}  // namespace calc
