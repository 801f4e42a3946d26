// The texcalc tool from the outside: each test runs the built tool with
// arguments and standard input, and checks what it prints and how it exits.
// Standard input here is a file, never a terminal, so no interactive sheet
// starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "texcalc2.h"
#include "tool_runner.h"

namespace {

using tooltest::RunSettings;
using tooltest::RunTool;
using tooltest::ToolRun;

ToolRun RunTool(const std::vector<std::string>& args, const std::string& input,
                int interruptAfterMs = 0) {
  RunSettings settings;
  settings.input = input;
  settings.interruptAfterMs = interruptAfterMs;
  return tooltest::RunTool(args, settings);
}

struct ToolCase {
  std::vector<std::string> args;
  std::string input;
  std::string out;
};

// Test names show the arguments and the input.
void PrintTo(const std::vector<std::string>& args, const std::string& input, std::ostream* os) {
  for (const std::string& a : args) *os << "[" << a << "] ";
  if (!input.empty()) *os << "<" << input.substr(0, 20) << ">";
}

void PrintTo(const ToolCase& c, std::ostream* os) { PrintTo(c.args, c.input, os); }

class Calculates : public testing::TestWithParam<ToolCase> {};

TEST_P(Calculates, PrintsTheResultAndANewline) {
  const ToolRun run = RunTool(GetParam().args, GetParam().input);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, GetParam().out);
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Tool, Calculates,
    testing::Values(
        ToolCase{{"1+2="}, "", "1+2= 3\n"},
        // Several arguments are the lines of one calculation; a line is
        // printed as typed with its result after the equals sign.
        ToolCase{{"x = 2", "x + 1 ="}, "", "x = 2\nx + 1 = 3\n"},
        // Standard input is one calculation; CR LF and a final newline are
        // what a file from any editor holds.
        ToolCase{{}, "x = 2\r\nx + 1 =\n", "x = 2\nx + 1 = 3\n"},
        ToolCase{{"--drop-definitions"}, "x = 2\nx + 1 =\n", "x + 1 = 3\n"},
        ToolCase{{"1\u00F73="}, "", "1\u00F73= 0.3333333333\n"},
        ToolCase{{"--digits", "3", "1\u00F73="}, "", "1\u00F73= 0.333\n"},
        ToolCase{{"--digits=3", "1\u00F73="}, "", "1\u00F73= 0.333\n"},
        ToolCase{{"e="}, "", "e= 2.7182818285\n"},
        ToolCase{{"\u03C0="}, "", "\u03C0= 3.1415926536\n"},
        ToolCase{{"--", "-2+3="}, "", "-2+3= 1\n"}, ToolCase{{"-2+3="}, "", "-2+3= 1\n"},
        // Full-width digits and signs stay as they were typed.
        ToolCase{{"\uFF12\uFF0B\uFF13\uFF1D"}, "", "\uFF12\uFF0B\uFF13\uFF1D 5\n"},
        // What the calculator derives is shown beside what was typed.
        ToolCase{{"2x = 6"}, "", "2x = 6 \\quad\\Rightarrow\\quad x = 3\n"},
        ToolCase{{"\\int_0^1 x\\,dx="}, "", "\\int_0^1 x\\,dx= 0.5 \\quad(\\approx)\n"},
        // The classic style rewrites the whole line: a substituted value
        // keeps its braces, the copy of the left side its blank, and
        // full-width characters become plain ones.
        ToolCase{{"--style", "classic", "x = 2", "x + 1 ="}, "", "x = 2\nx + 1 = {3} \n"},
        ToolCase{{"--style=classic", "e="}, "", "e= {2.7182818285}\n"},
        ToolCase{{"--style=classic", "\uFF12\uFF0B\uFF13\uFF1D"}, "", "2\uFF0B3= 5\n"},
        ToolCase{{"--style=classic", "2x = 6"}, "", "{x} = 3\n"},
        ToolCase{{"--style=classic", "--style=standard", "e="}, "", "e= 2.7182818285\n"},
        ToolCase{{""}, "", "\n"}));

TEST(Tool, HelpListsEveryOptionWithItsDefault) {
  const ToolRun run = RunTool({"--help"}, "");
  EXPECT_EQ(run.status, 0);
  for (const char* flag :
       {"--digits", "--large-exponent", "--small-exponent", "--napier-e", "--letter-e",
        "--keep-definitions", "--drop-definitions", "--rule", "--steps", "--mark-approximate",
        "--no-mark-approximate", "--style", "--timeout", "--in-place", "--strict", "--json",
        "--color", "--version", "existing file"}) {
    EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
  }
  EXPECT_NE(run.out.find("[1000]"), std::string::npos);
  EXPECT_NE(run.out.find("[standard]"), std::string::npos);
  EXPECT_EQ(RunTool({"-h"}, "").out, run.out);
  EXPECT_EQ(RunTool({"help"}, "").out, run.out);
}

// Every option --help lists ("  --digits N   ...", "  -h, --help  ...").
std::vector<std::string> ListedOptions() {
  const std::string help = RunTool({"--help"}, "").out;
  std::vector<std::string> options;
  for (size_t at = help.find("\n  -"); at != std::string::npos; at = help.find("\n  -", at + 1)) {
    size_t start = help.find("--", at);
    if (start == std::string::npos) break;
    const size_t end = help.find_first_of(" =\n", start);
    options.push_back(help.substr(start, end - start));
  }
  return options;
}

// The man page writes a dash as \-; the guide writes options in backticks.
TEST(Tool, TheManPageAndTheGuideDescribeEveryOptionAndExitStatus) {
  std::string man = tooltest::Slurp(TEXCALC_DOCS_DIR "/texcalc.1");
  for (size_t at = man.find("\\-"); at != std::string::npos; at = man.find("\\-", at)) {
    man.erase(at, 1);
  }
  const std::string guide = tooltest::Slurp(TEXCALC_DOCS_DIR "/calculator.md");
  ASSERT_FALSE(man.empty());
  ASSERT_FALSE(guide.empty());
  const std::vector<std::string> options = ListedOptions();
  EXPECT_GT(options.size(), 15u);
  for (const std::string& option : options) {
    EXPECT_NE(man.find(option), std::string::npos) << option << " is not in the man page";
    EXPECT_NE(guide.find("`" + option), std::string::npos) << option << " is not in the guide";
  }
  for (const char* status : {"0", "1", "2", "3", "124", "130"}) {
    EXPECT_NE(man.find(std::string(".B ") + status + "\n"), std::string::npos) << status;
    EXPECT_NE(guide.find(std::string("| ") + status + " |"), std::string::npos) << status;
  }
}

// The subcommands named in --help, each on a line "  texcalc NAME  summary".
std::vector<std::string> ListedSubcommands() {
  const std::string help = RunTool({"--help"}, "").out;
  std::vector<std::string> names;
  for (size_t at = help.find("\n  texcalc "); at != std::string::npos;
       at = help.find("\n  texcalc ", at + 1)) {
    const size_t start = at + 11;
    names.push_back(help.substr(start, help.find(' ', start) - start));
  }
  return names;
}

TEST(Tool, HelpListsTheSubcommandsAndEachHasItsOwnHelp) {
  const std::vector<std::string> names = ListedSubcommands();
  for (const char* expected : {"tex", "layout", "help"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  for (const std::string& name : names) {
    const ToolRun help = RunTool({"help", name}, "");
    EXPECT_EQ(help.status, 0) << name << help.err;
    EXPECT_NE(help.out.find("usage: texcalc " + name), std::string::npos) << name << help.out;
    if (name != "help") {
      EXPECT_EQ(RunTool({name, "--help"}, "").out, help.out) << name;
    }
  }
  const ToolRun unknown = RunTool({"help", "frobnicate"}, "");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("frobnicate"), std::string::npos);
}

TEST(Tool, VersionComesFromTheLibrary) {
  const ToolRun run = RunTool({"--version"}, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string("texcalc ") + TEXCALC_VERSION_STRING + "\n");
}

struct RefusalCase {
  std::vector<std::string> args;
  std::string input;
  std::string named = "";  // the message names this
};

void PrintTo(const RefusalCase& c, std::ostream* os) { PrintTo(c.args, c.input, os); }

class Refuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refuses, WithOneLineOnStandardErrorAndStatusTwo) {
  const ToolRun run = RunTool(GetParam().args, GetParam().input);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.rfind("texcalc", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(": "), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_NE(run.err.find(GetParam().named), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Tool, Refuses,
    testing::Values(
        RefusalCase{{"--frob"}, "", "--frob"}, RefusalCase{{"-v"}, "", "-v"},
        RefusalCase{{"-d", "3", "1="}, "", "-d"}, RefusalCase{{"-x"}, "", "-x"},
        RefusalCase{{"--version=2"}, "", "--version"},
        RefusalCase{{"--color", "sometimes", "1="}, "", "sometimes"},
        RefusalCase{{"--in-place", "1="}, "", "--in-place"},
        RefusalCase{{"--in-place", "-"}, "", "standard input"},
        RefusalCase{{"no-such-sheet.tex"}, "", "no-such-sheet.tex"},
        RefusalCase{{"1=", "no-such-sheet.tex"}, "", "not both"},
        RefusalCase{{"tex", "--frob"}, "", "--frob"},
        RefusalCase{{"layout", "--frob"}, "", "--frob"}, RefusalCase{{"--digits"}, ""},
        RefusalCase{{"--digits", "-1", "1="}, ""}, RefusalCase{{"--digits", "12x", "1="}, ""},
        RefusalCase{{"--digits", "99999999999", "1="}, ""},
        RefusalCase{{"--digits", "1001", "1="}, "", "--digits"},
        RefusalCase{{"--steps", "0", "1="}, ""}, RefusalCase{{"--rule", "midpoint", "1="}, ""},
        RefusalCase{{"--style", "plain", "1="}, "", "--style"},
        RefusalCase{{"--style"}, "", "--style"}, RefusalCase{{"--timeout", "soon", "1="}, ""},
        RefusalCase{{"--help=yes"}, ""}, RefusalCase{{}, "1+\xff="}, RefusalCase{{"\xc0\xaf"}, ""},
        RefusalCase{{}, "\xed\xa0\x80"}));

// Factorials of 100000 take a good while each, so this input runs far longer
// than the timeout.
std::string LongCalculation() {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "100000!=\n";
  return text;
}

TEST(Tool, TimeoutCancelsALongCalculation) {
  const ToolRun run = RunTool({"--timeout", "0.3"}, LongCalculation());
  EXPECT_EQ(run.status, 124);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("cancelled"), std::string::npos) << run.err;
}

TEST(Tool, CtrlCCancelsALongCalculation) {
  const ToolRun run = RunTool({}, LongCalculation(), 300);
  EXPECT_EQ(run.status, 130);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("cancelled"), std::string::npos) << run.err;
}

TEST(Tool, TimeoutThatDoesNotPassChangesNothing) {
  const ToolRun run = RunTool({"--timeout", "60", "1+2="});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "1+2= 3\n");
}

}  // namespace

namespace {

INSTANTIATE_TEST_SUITE_P(
    Converter, Calculates,
    testing::Values(ToolCase{{"tex", "a/b + \u221A2"}, "", "\\frac{a}{b}+ \\sqrt{2}\n"},
                    ToolCase{{"tex", "x^2 +1"}, "", "x^{2}+1\n"},
                    ToolCase{{"tex", "a/b\nc/d"}, "", "\\frac{a}{b}\n\\frac{c}{d}\n"},
                    ToolCase{{"tex", "--", "-a/b"}, "", "\\frac{-a}{b}\n"},
                    ToolCase{{"tex"}, "sin x\r\nx^2\n", "\\sin{x}\nx^{2}\n"},
                    ToolCase{{"tex", ""}, "", "\n"}));

TEST(Converter, RefusesInvalidUtf8) {
  const ToolRun run = RunTool({"tex", "a/\xff"}, "");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "texcalc tex: the input is not valid UTF-8\n");
}

}  // namespace

namespace {

TEST(Tool, AResultThatCannotBeWrittenIsStatusOne) {
  RunSettings full;
  // Standard output and error get 40 bytes each before the disk is full:
  // room for the message, not for the result.
  full.fileSizeLimit = 40;
  full.input = "1+2=\n\\frac{1}{7}=\n\\frac{2}{7}=\n";
  const ToolRun run = tooltest::RunTool({}, full);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.size(), 40u) << run.out;
  EXPECT_EQ(run.err, "texcalc: cannot write the result\n");
}

}  // namespace
