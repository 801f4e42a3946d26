// Reasons for results that were not computed: one diagnostic per line on
// standard error, where the reason lies, and the exit status they give with
// and without --strict.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tool_runner.h"

namespace {

using tooltest::RunSettings;
using tooltest::RunTool;
using tooltest::TempFolder;
using tooltest::TerminalSession;
using tooltest::ToolRun;
using tooltest::WriteFile;

// One run of the tool and what it must print. The same row serves with and without --strict, so
// there is no status field: the expected status is derived from whether err is empty.
struct DiagnosticCase {
  std::string name;
  std::vector<std::string> args;
  // Filled just in the row without arguments, where the diagnostics put "standard input" before
  // the line number.
  std::string input;  // standard input
  std::string out;    // the result, printed whatever the reasons
  std::string err;    // the diagnostics
};

// GoogleTest finds this overload by argument-dependent lookup and shows the name in place of the
// raw members when a case fails.
void PrintTo(const DiagnosticCase& c, std::ostream* os) { *os << c.name; }

const DiagnosticCase kDiagnosticCases[] = {
    {"Computed", {"1+2="}, "", "1+2= 3\n", ""},
    {"AsTyped", {"x = 3"}, "", "x = 3\n", ""},
    {"Approximate",
     {"\\int_{0}^{1}{x^2}{dx}="},
     "",
     "\\int_{0}^{1}{x^2}{dx}= 0.3333333333 \\quad(\\approx)\n",
     ""},
    {"NameWithoutValue",
     {"y + 1 ="},
     "",
     "y + 1 =\n",
     "texcalc: line 1, column 1: y has no value\n"},
    {"NameFurtherIn",
     {"x = 2", "\u03C0 + x y ="},
     "",
     "x = 2\n\u03C0 + x y =\n",
     "texcalc: line 2, column 7: y has no value\n"},
    {"LetterE", {"--letter-e", "e="}, "", "e=\n", "texcalc: line 1, column 1: e has no value\n"},
    {"DivisionByZero",
     {"\\frac{1}{0}="},
     "",
     "\\frac{1}{0}=\n",
     "texcalc: line 1, column 1: division by zero\n"},
    {"Domain",
     {"\\sqrt{-4}="},
     "",
     "\\sqrt{-4}=\n",
     "texcalc: line 1, column 1: outside the domain of the function\n"},
    {"TooManyTerms",
     {"\\sum_{i=1}^{20000}{i}="},
     "",
     "\\sum_{i=1}^{20000}{i}=\n",
     "texcalc: line 1, column 1: a sum of more than 10000 terms\n"},
    {"OneLinePerReason",
     {},
     "1+2=\n\n\\frac{1}{0}=\nb=\n",
     "1+2= 3\n\\frac{1}{0}=\nb=\n",
     "texcalc: standard input, line 3, column 1: division by zero\n"
     "texcalc: standard input, line 4, column 1: b has no value\n"},
};

class Diagnostics : public testing::TestWithParam<DiagnosticCase> {};

TEST_P(Diagnostics, FollowTheResultAndSetTheStatusOnlyWhenStrict) {
  const DiagnosticCase& c = GetParam();
  RunSettings settings;
  settings.input = c.input;
  const ToolRun run = RunTool(c.args, settings);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);

  // The option goes in front of the row's own arguments, and the same settings supply the same
  // input again, so the status is the one thing that may differ from the first run.
  std::vector<std::string> strict{"--strict"};
  strict.insert(strict.end(), c.args.begin(), c.args.end());
  const ToolRun strictRun = RunTool(strict, settings);
  // A row that expects diagnostics must give 3, one without must still give 0: strictness alone
  // doesn't change the status of a computed result.
  EXPECT_EQ(strictRun.status, c.err.empty() ? 0 : 3);
  EXPECT_EQ(strictRun.out, c.out);
  EXPECT_EQ(strictRun.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(Tool, Diagnostics, testing::ValuesIn(kDiagnosticCases),
                         tooltest::CaseName());

// The failing file comes first, so a status taken from the last file alone would give 0 and be
// noticed.
TEST(DiagnosticsOfFiles, NameTheFileAndTheStatusIsTheWorst) {
  TempFolder folder;
  WriteFile(folder / "good.tex", "1+2=\n");
  WriteFile(folder / "bad.tex", "x = 2\n\ny + x =\n");
  const ToolRun run = RunTool({"--strict", folder / "bad.tex", folder / "good.tex"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "x = 2\ny + x =\n1+2= 3\n");
  EXPECT_EQ(run.err, "texcalc: " + folder / "bad.tex" + ", line 3, column 1: y has no value\n");
  // A file that cannot be read outranks a result not computed.
  EXPECT_EQ(RunTool({"--strict", folder / "bad.tex", folder / "missing.tex"}).status, 2);
}

// The arguments and environment variables of one run, and whether its output must hold an escape
// sequence.
struct ColorCase {
  std::vector<std::string> args;
  std::map<std::string, std::string> environment;
  bool coloured;
};

// The last row shows that an explicit "always" outranks NO_COLOR, and passes the value as a
// separate argument instead of after an equals sign.
TEST(DiagnosticsColour, FollowsColorAndTheEnvironmentWhenPiped) {
  const ColorCase cases[] = {
      {{"y="}, {}, false},
      {{"--color=auto", "y="}, {}, false},
      {{"--color=never", "y="}, {}, false},
      {{"--color=always", "y="}, {}, true},
      {{"--color", "always", "y="}, {{"NO_COLOR", "1"}}, true},
  };
  for (const ColorCase& c : cases) {
    RunSettings settings;
    settings.environment = c.environment;
    const ToolRun run = RunTool(c.args, settings);
    // Comparing two booleans checks both directions: an escape byte must be present in coloured
    // rows and absent in the others.
    EXPECT_EQ(run.err.find('\x1b') != std::string::npos, c.coloured) << c.args[0] << run.err;
    EXPECT_NE(run.err.find("y has no value"), std::string::npos) << run.err;
  }
}

// The defaults turn round here: "y=" alone is coloured, and NO_COLOR, a dumb terminal or "never"
// each suffice to stop it.
TEST(DiagnosticsColour, AreColouredAtATerminalUnlessSaidOtherwise) {
  const ColorCase cases[] = {
      {{"y="}, {}, true},
      {{"y="}, {{"NO_COLOR", "1"}}, false},
      {{"y="}, {{"TERM", "dumb"}}, false},
      {{"--color=never", "y="}, {}, false},
  };
  for (const ColorCase& c : cases) {
    TerminalSession session(c.args, c.environment);
    ASSERT_EQ(session.Finish(), 0) << session.Screen();
    // Checked before the colour, since a screen without the diagnostic would pass the uncoloured
    // rows for the wrong reason.
    ASSERT_NE(session.Screen().find("has no value"), std::string::npos) << session.Screen();
    EXPECT_EQ(session.Screen().find("\x1b[") != std::string::npos, c.coloured)
        << c.args[0] << session.Screen();
  }
}

}  // namespace
