// texcalc render from the outside: the picture written for good input, a
// clear message and exit status for bad input, and nothing left behind then.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ToolResult {
  int status = -1;
  std::string err;
};

std::string Quoted(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RenderTool : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(testing::TempDir()) / (std::string("texcalc_render_tool_") + test->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path File(const std::string& name) const { return dir_ / name; }

  // texcalc render with the arguments, standard input from /dev/null.
  ToolResult Render(const std::vector<std::string>& args) const {
    std::string command = Quoted(TEXCALC_TOOL) + " render";
    for (const std::string& arg : args) command += " " + Quoted(arg);
    const fs::path err = File("stderr");
    command += " </dev/null 2>" + Quoted(err.string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(err)};
  }

 private:
  fs::path dir_;
};

TEST_F(RenderTool, WritesEachFormatByTheFilesExtension) {
  for (const char* name : {"f.svg", "f.png", "f.PDF"}) {
    const ToolResult run = Render({"-o", File(name).string(), "\\frac{1}{2}"});
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_GT(fs::file_size(File(name)), 100u) << name;
  }
  EXPECT_EQ(Slurp(File("f.svg")).substr(0, 5), "<?xml");
  EXPECT_EQ(Slurp(File("f.png")).substr(1, 3), "PNG");
  EXPECT_EQ(Slurp(File("f.PDF")).substr(0, 5), "%PDF-");
}

TEST_F(RenderTool, DrawsTheCalculatedLineWithCalculate) {
  ASSERT_EQ(Render({"--calculate", "-o", File("calculated.svg").string(), "1+2="}).status, 0);
  ASSERT_EQ(Render({"-o", File("typed.svg").string(), "1+2= 3"}).status, 0);
  EXPECT_EQ(Slurp(File("calculated.svg")), Slurp(File("typed.svg")));
}

TEST_F(RenderTool, RefusesTextWithNothingToDrawWithStatusTwoAndNoFile) {
  for (const char* tex : {"", "   ", "\n"}) {
    const ToolResult run = Render({"-o", File("empty.png").string(), tex});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "texcalc render: nothing to draw: the TeX text has no label\n");
    EXPECT_FALSE(fs::exists(File("empty.png")));
  }
}

TEST_F(RenderTool, NamesTheFileItCannotWriteOrRead) {
  const std::string unwritable = File("missing-dir/x.svg").string();
  ToolResult run = Render({"-o", unwritable, "x"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write " + unwritable), std::string::npos) << run.err;

  const std::string font = File("no-such-font.otf").string();
  run = Render({"--font", font, "-o", File("x.svg").string(), "x"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(font), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(File("x.svg")));
}

TEST_F(RenderTool, RefusesBadArgumentsWithStatusTwo) {
  const std::string out = File("x.png").string();
  const std::vector<std::vector<std::string>> cases = {
      {"x"},                              // no output named
      {"-o", File("x.gif").string(), "x"},  // no known format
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
    const ToolResult run = Render(args);
    EXPECT_EQ(run.status, 2) << args.front() << " " << args.back();
    EXPECT_EQ(run.err.rfind("texcalc render: ", 0), 0u) << run.err;
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(RenderTool, StatesItsLimitsInTheHelp) {
  const std::string help = File("help.txt").string();
  ASSERT_EQ(std::system((Quoted(TEXCALC_TOOL) + " render --help >" + Quoted(help)).c_str()), 0);
  const std::string text = Slurp(help);
  EXPECT_NE(text.find("at most 2000"), std::string::npos);
  EXPECT_NE(text.find("32000 points"), std::string::npos);
}

}  // namespace
