// texcalc render from the outside: the picture written for good input, a
// clear message and exit status for bad input, and nothing left behind then.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/tool_runner.h"

namespace {

namespace fs = std::filesystem;
using tooltest::RunTool;
using tooltest::Slurp;
using tooltest::TempFolder;
using tooltest::ToolRun;

// Takes the arguments by value, so putting the subcommand in front leaves the caller's list
// unchanged.
ToolRun Render(std::vector<std::string> args) {
  args.insert(args.begin(), "render");
  return RunTool(args);
}

TEST(RenderTool, WritesEachFormatByTheFilesExtension) {
  const TempFolder folder;
  // The capital extension shows that the format is chosen without regard to case.
  for (const char* name : {"f.svg", "f.png", "f.PDF"}) {
    const ToolRun run = Render({"-o", folder / name, "\\frac{1}{2}"});
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_GT(fs::file_size(folder / name), 100u) << name;
  }
  EXPECT_EQ(Slurp(folder / "f.svg").substr(0, 5), "<?xml");
  // The PNG signature starts with a byte that is not a letter, so the name is read from offset 1.
  EXPECT_EQ(Slurp(folder / "f.png").substr(1, 3), "PNG");
  EXPECT_EQ(Slurp(folder / "f.PDF").substr(0, 5), "%PDF-");
}

TEST(RenderTool, ReadsTheTexFromStandardInput) {
  const TempFolder folder;
  tooltest::RunSettings settings;
  settings.input = "x^{2}\ny";
  // With no TeX argument the tool reads standard input. Comparing whole files only works while the
  // same formula gives the same bytes on every run, so nothing that varies may enter the SVG.
  ASSERT_EQ(RunTool({"render", "-o", folder / "in.svg"}, settings).status, 0);
  ASSERT_EQ(Render({"-o", folder / "arg.svg", "x^{2}\ny"}).status, 0);
  EXPECT_EQ(Slurp(folder / "in.svg"), Slurp(folder / "arg.svg"));
}

TEST(RenderTool, DrawsTheCalculatedLineWithCalculate) {
  const TempFolder folder;
  ASSERT_EQ(Render({"--calculate", "-o", folder / "calculated.svg", "1+2="}).status, 0);
  // The expected picture comes from typing the worksheet line with its result already after the
  // equals sign.
  ASSERT_EQ(Render({"-o", folder / "typed.svg", "1+2= 3"}).status, 0);
  EXPECT_EQ(Slurp(folder / "calculated.svg"), Slurp(folder / "typed.svg"));
}

// The standard style is drawn: the typed line, its result, and what the
// calculator derived beside it. An approximate result is drawn without the
// marker; a carriage return ends a worksheet line as a line feed does.
TEST(RenderTool, DrawsCalculatedWorksheetsWithoutTheApproximationMarker) {
  const TempFolder folder;
  struct Case {
    const char* worksheet;
    const char* calculated;
  };
  // The third worksheet does not end in an equals sign: it is an equation, and its solution is
  // drawn beside it. In the second, only the line asking for a value gains one.
  for (const Case& c : {Case{"\\int_{0}^{1}{x^2}{dx}=", "\\int_{0}^{1}{x^2}{dx}= 0.3333333333"},
                        Case{"x=2\rx^{2}=", "x=2\nx^{2}= 4"},
                        Case{"2x = 6", "2x = 6 \\quad\\Rightarrow\\quad x = 3"}}) {
    // Both files are overwritten for each case, so the status is asserted before comparing;
    // otherwise a failed run could leave the previous case's picture to be compared.
    ASSERT_EQ(Render({"--calculate", "-o", folder / "calculated.svg", c.worksheet}).status, 0);
    ASSERT_EQ(Render({"-o", folder / "typed.svg", c.calculated}).status, 0);
    EXPECT_EQ(Slurp(folder / "calculated.svg"), Slurp(folder / "typed.svg")) << c.worksheet;
  }
}

TEST(RenderTool, RefusesTextWithNothingToDrawWithStatusTwoAndNoFile) {
  const TempFolder folder;
  for (const char* tex : {"", "   ", "\n"}) {
    // The double dash ends the options, so the blank text after it is taken as the TeX argument.
    const ToolRun run = Render({"-o", folder / "empty.png", "--", tex});
    EXPECT_EQ(run.status, 2);
    // The message is the layout's own error text behind the tool's prefix, so rewording it there
    // breaks this test too.
    EXPECT_EQ(run.err, "texcalc render: nothing to draw: the TeX text has no label\n");
    EXPECT_FALSE(fs::exists(folder / "empty.png"));
  }
}

TEST(RenderTool, NamesTheFileItCannotWriteOrRead) {
  const TempFolder folder;
  // The folder inside the path is never created, so the output cannot be opened. Failures with
  // files give status 1, unlike the 2 for bad arguments or blank text.
  const std::string unwritable = folder / "missing-dir/x.svg";
  ToolRun run = Render({"-o", unwritable, "x"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write " + unwritable), std::string::npos) << run.err;

  const std::string font = folder / "no-such-font.otf";
  run = Render({"--font", font, "-o", folder / "x.svg", "x"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(font), std::string::npos) << run.err;
  // The output path is writable here, so this shows that a font failure leaves no picture behind.
  EXPECT_FALSE(fs::exists(folder / "x.svg"));
}

TEST(RenderTool, RefusesBadArgumentsWithStatusTwo) {
  const TempFolder folder;
  // Nearly all cases share this path and none may create it, so a file left by one case makes the
  // later ones fail as well.
  const std::string out = folder / "x.png";
  const std::vector<std::vector<std::string>> cases = {
      {"x"},                                // no output named
      {"-o", folder / "x.gif", "x"},        // no known format
      {"--size", "2001", "-o", out, "x"},   // past the limit stated in the help
      {"--size", "0", "-o", out, "x"},
      {"--size", "big", "-o", out, "x"},
      {"--color", "red", "-o", out, "x"},
      {"--margin", "-1", "-o", out, "x"},
      {"--frobnicate", "-o", out, "x"},
      {"-o", out, "x", "y"},
      {"-o"},
  };
  for (const std::vector<std::string>& args : cases) {
    const ToolRun run = Render(args);
    EXPECT_EQ(run.status, 2) << args.front() << " " << args.back();
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(run.err.rfind("texcalc render: ", 0), 0u) << run.err;
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST(RenderTool, StatesItsLimitsInTheHelp) {
  // Help is a success: it goes to standard output with status 0. The limits are matched as literal
  // text, so changing one means changing this test.
  const ToolRun run = Render({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("at most 2000"), std::string::npos);
  EXPECT_NE(run.out.find("32000 points"), std::string::npos);
  EXPECT_NE(run.out.find("67108864"), std::string::npos);
}

}  // namespace
