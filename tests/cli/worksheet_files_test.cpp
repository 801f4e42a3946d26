// Worksheet files given to the tool: read whatever their line endings, each
// calculated on its own, and with --in-place written back whole or not at
// all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>
#include <vector>

#include "tool_runner.h"

namespace {

using tooltest::FolderNames;
using tooltest::RunSettings;
using tooltest::RunTool;
using tooltest::Slurp;
using tooltest::TempFolder;
using tooltest::ToolRun;
using tooltest::WriteFile;

// Printed output and the written file are held apart because they follow different rules: printing
// normalises the text, writing keeps the file's own shape.
struct FileCase {
  std::string name;
  std::string content;  // the file as saved by some editor
  std::string printed;  // what texcalc FILE prints
  std::string written;  // the file after texcalc --in-place FILE
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// FileCase. It keeps control characters and whole sheets out of failure messages.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Printing always uses LF, drops the byte order mark and ends with a newline, while the written
// file keeps its line endings, mark and missing final newline: "1+2=" prints as "1+2= 3\n" but is
// written as "1+2= 3". An empty file prints one newline and stays empty. A hex escape takes every
// hex digit after it, so a sheet starting with a digit or a to f would need its literal split
// after \xBF.
const FileCase kFileCases[] = {
    {"Lf", "x = 2\nx + 1 =\n", "x = 2\nx + 1 = 3\n", "x = 2\nx + 1 = 3\n"},
    {"CrLf", "x = 2\r\nx + 1 =\r\n", "x = 2\nx + 1 = 3\n", "x = 2\r\nx + 1 = 3\r\n"},
    {"Cr", "x = 2\rx + 1 =\r", "x = 2\nx + 1 = 3\n", "x = 2\rx + 1 = 3\r"},
    {"ByteOrderMark", "\xEF\xBB\xBFx = 2\r\nx + 1 =\r\n", "x = 2\nx + 1 = 3\n",
     "\xEF\xBB\xBFx = 2\r\nx + 1 = 3\r\n"},
    {"NoFinalNewline", "1+2=", "1+2= 3\n", "1+2= 3"},
    // The calculator leaves blank lines out; the file keeps them.
    {"BlankLines", "\n1+2=\n\nx = 1\n\n", "1+2= 3\nx = 1\n", "\n1+2= 3\n\nx = 1\n\n"},
    {"Empty", "", "\n", ""},
};

class WorksheetFile : public testing::TestWithParam<FileCase> {};

// Printing is tested first, while the file still has its original content; the --in-place run then
// replaces it.
TEST_P(WorksheetFile, IsCalculatedAndWrittenBackInItsOwnShape) {
  TempFolder folder;
  const std::string path = folder / "sheet.tex";
  WriteFile(path, GetParam().content);
  const ToolRun printed = RunTool({path});
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(printed.out, GetParam().printed);
  EXPECT_EQ(Slurp(path), GetParam().content) << "printing changed the file";

  const ToolRun inPlace = RunTool({"--in-place", path});
  EXPECT_EQ(inPlace.status, 0) << inPlace.err;
  EXPECT_EQ(inPlace.out, "");
  EXPECT_EQ(Slurp(path), GetParam().written);
  // Catches a temporary file left beside the sheet after a successful write.
  EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"sheet.tex"});

  // The input comes from the case and not from the file, which by now holds results. Standard
  // input must print the same as the file did.
  RunSettings standardInput;
  standardInput.input = GetParam().content;
  EXPECT_EQ(RunTool({"-"}, standardInput).out, GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(Tool, WorksheetFile, testing::ValuesIn(kFileCases), tooltest::CaseName());

// Outputs are joined in argument order with nothing between them. The last line gets no value
// because x is defined only in the other sheet.
TEST(WorksheetFiles, AreCalculatedEachOnItsOwnAndInOrder) {
  TempFolder folder;
  WriteFile(folder / "a.tex", "x = 2\nx + 1 =\n");
  WriteFile(folder / "b.tex", "x =\n");
  const ToolRun run = RunTool({folder / "a.tex", folder / "b.tex"});
  EXPECT_EQ(run.status, 0) << run.err;
  // b.tex does not see the x of a.tex.
  EXPECT_EQ(run.out, "x = 2\nx + 1 = 3\nx =\n");
}

// The file's name and its content are different formulas, so the output tells which one was
// calculated.
TEST(WorksheetFiles, AnExistingFileWinsOverTexAndDashDashMakesItTex) {
  TempFolder folder;
  const std::string path = folder / "1+2=";
  WriteFile(path, "2+2=\n");
  EXPECT_EQ(RunTool({path}).out, "2+2= 4\n");
  // After -- the path itself is the formula. It holds a random folder name, so the test checks
  // only that the file's content was not used.
  const ToolRun tex = RunTool({"--", path});
  EXPECT_EQ(tex.status, 0);
  EXPECT_EQ(tex.out.find("2+2"), std::string::npos) << tex.out;
}

TEST(WorksheetFiles, AnUnreadableFileIsNamedAndTheOthersStillRun) {
  TempFolder folder;
  WriteFile(folder / "good.tex", "1+2=\n");
  // The readable file stands between a folder and a missing file, which shows that a failure on
  // either side does not stop it. The status is still 2, and the messages keep the argument order.
  const ToolRun run = RunTool({folder.Path(), folder / "good.tex", folder / "missing.tex"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "1+2= 3\n");
  EXPECT_EQ(run.err, "texcalc: " + folder.Path() + ": cannot read: Is a directory\n" + "texcalc: " +
                         folder / "missing.tex" + ": cannot read: No such file or directory\n");
}

// A refused write must leave the file byte for byte as it was and no
// temporary file beside it.
void ExpectRefusedWrite(const ToolRun& run, const TempFolder& folder, const std::string& path,
                        const std::string& content) {
  // Status 1 is for a result that could not be written; unreadable files give 2.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  // Only the start of the message and the closing assurance are checked, because the system's
  // reason between them differs from caller to caller.
  EXPECT_EQ(run.err.rfind("texcalc: " + path + ": cannot write: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("the file is unchanged"), std::string::npos) << run.err;
  EXPECT_EQ(Slurp(path), content);
  // Callers must name their worksheet sheet.tex and keep nothing else in the folder.
  EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"sheet.tex"});
}

TEST(InPlace, KeepsTheDefinitionsThatThePrintedResultLeavesOut) {
  TempFolder folder;
  const std::string path = folder / "sheet.tex";
  WriteFile(path, "x = 2\r\nx + 1 =\r\n");
  // This run only prints, so the file still has both lines when the next one rewrites it.
  EXPECT_EQ(RunTool({"--drop-definitions", path}).out, "x + 1 = 3\n");
  // With --in-place the option must not delete the user's definition from the file, although the
  // same option hides it in print.
  ASSERT_EQ(RunTool({"--drop-definitions", "--in-place", path}).status, 0);
  EXPECT_EQ(Slurp(path), "x = 2\r\nx + 1 = 3\r\n");
}

// What a calculation derived is written anew by the next one, so a worksheet
// can be calculated in place again, and again after an edit.
TEST(InPlace, CalculatesTheWrittenWorksheetAgain) {
  TempFolder folder;
  const std::string path = folder / "sheet.tex";
  WriteFile(path, "x = 2\n2y = 6\nb = x + 1\nb + y =\n");
  const std::string once = "x = 2\n2y = 6 \\quad\\Rightarrow\\quad y = 3\n"
                           "b = x + 1 \\quad\\Rightarrow\\quad b = 3\nb + y = 6\n";
  // The first run computes y = 6 / 2 = 3 and b = 2 + 1 = 3, and appends them after the arrows.
  ASSERT_EQ(RunTool({"--in-place", path}).status, 0);
  EXPECT_EQ(Slurp(path), once);
  ASSERT_EQ(RunTool({"--in-place", path}).status, 0);
  // The second run reads its own output. The bytes must not change, so earlier results and arrows
  // are replaced, not added to.
  EXPECT_EQ(Slurp(path), once);
  // Swaps the first line and keeps the rest, with the results of the earlier run still in it, as
  // an edit by hand would.
  WriteFile(path, "x = 5\n" + once.substr(once.find('\n') + 1));
  ASSERT_EQ(RunTool({"--in-place", path}).status, 0);
  EXPECT_EQ(Slurp(path), "x = 5\n2y = 6 \\quad\\Rightarrow\\quad y = 3\n"
                         "b = x + 1 \\quad\\Rightarrow\\quad b = 6\nb + y = 6\n");
}

TEST(InPlace, WritesTheClassicStyleWhenAskedFor) {
  TempFolder folder;
  const std::string path = folder / "sheet.tex";
  WriteFile(path, "x = 2\r\nx + 1 =\r\n");
  ASSERT_EQ(RunTool({"--style", "classic", "--in-place", path}).status, 0);
  // The blank that the classic style leaves after {3} stays in front of the CR LF.
  EXPECT_EQ(Slurp(path), "x = 2\r\nx + 1 = {3} \r\n");
}

TEST(InPlace, RefusesAReadOnlyFile) {
  TempFolder folder;
  const std::string path = folder / "sheet.tex";
  WriteFile(path, "1+2=\n");
  // The folder stays writable, so renaming a new file over this one would be allowed by the
  // system; the tool has to respect the file's own mode.
  chmod(path.c_str(), 0444);
  ExpectRefusedWrite(RunTool({"--in-place", path}), folder, path, "1+2=\n");
}

TEST(InPlace, LosesNothingWhenTheDiskFills) {
  TempFolder folder;
  const std::string path = folder / "sheet.tex";
  // The result is longer than the input, and the limit lies between them.
  std::string content;
  // Each line is 13 bytes, so the sheet has 2600 and the limit is 2700. A blank and a single digit
  // on each of 200 lines would already add 400, so the result cannot fit.
  for (int i = 0; i < 200; ++i) content += "\\frac{1}{7}=\n";
  WriteFile(path, content);
  RunSettings full;
  full.fileSizeLimit = static_cast<long>(content.size()) + 100;
  ExpectRefusedWrite(RunTool({"--in-place", path}, full), folder, path, content);
  // With room enough the same run succeeds.
  EXPECT_EQ(RunTool({"--in-place", path}).status, 0);
  // Shows that the limit caused the refusal above, and that the sheet does change when written.
  EXPECT_NE(Slurp(path), content);
}

TEST(InPlace, KeepsTheFilePermissions) {
  TempFolder folder;
  const std::string path = folder / "sheet.tex";
  WriteFile(path, "1+2=\n");
  // 0640 differs from 0600 and 0644, the modes a newly created file commonly gets, so a
  // replacement that did not copy the mode would show.
  chmod(path.c_str(), 0640);
  ASSERT_EQ(RunTool({"--in-place", path}).status, 0);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask drops the file type and keeps the permission, set-ID and sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Slurp(path), "1+2= 3\n");
}

TEST(InPlace, WritesTheOtherFilesWhenOneFails) {
  TempFolder folder;
  WriteFile(folder / "a.tex", "1+2=\n");
  // The missing file comes first, so a.tex is written only if the tool carries on after a failure.
  const ToolRun run = RunTool({"--in-place", folder / "missing.tex", folder / "a.tex"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(Slurp(folder / "a.tex"), "1+2= 3\n");
}

}  // namespace
