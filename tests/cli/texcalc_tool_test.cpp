// The texcalc tool from the outside: each test runs the built tool with
// arguments and standard input, and checks what it prints and how it exits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ToolRun {
  int status = -1;  // exit code, or -1 when the tool did not exit normally
  std::string out;
  std::string err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A temporary file holding `text`; removed by the destructor.
class TempFile {
 public:
  explicit TempFile(const std::string& text) {
    char name[] = "/tmp/texcalc_tool_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) {
      path_ = name;
      if (!text.empty() && write(fd, text.data(), text.size()) < 0) path_.clear();
      close(fd);
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Runs the tool with the arguments and the standard input given; with a
// positive `interruptAfterMs`, sends it SIGINT (Ctrl-C) after that long.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = "",
                int interruptAfterMs = 0) {
  TempFile in(input), out(""), err("");
  ToolRun run;
  if (in.Path().empty() || out.Path().empty() || err.Path().empty()) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(open(in.Path().c_str(), O_RDONLY), 0);
    dup2(open(out.Path().c_str(), O_WRONLY | O_TRUNC), 1);
    dup2(open(err.Path().c_str(), O_WRONLY | O_TRUNC), 2);
    std::vector<char*> argv{const_cast<char*>(TEXCALC_TOOL)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TEXCALC_TOOL, argv.data());
    _exit(127);
  }
  if (pid > 0 && interruptAfterMs > 0) {
    usleep(static_cast<useconds_t>(interruptAfterMs) * 1000);
    kill(pid, SIGINT);
  }
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  }
  run.out = Slurp(out.Path());
  run.err = Slurp(err.Path());
  return run;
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
        // Several arguments are the lines of one calculation. A substituted
        // value keeps its braces, and the copy of the left side its blank.
        ToolCase{{"x = 2", "x + 1 ="}, "", "x = 2\nx + 1 = {3} \n"},
        // Standard input is one calculation; CR LF and a final newline are
        // what a file from any editor holds.
        ToolCase{{}, "x = 2\r\nx + 1 =\n", "x = 2\nx + 1 = {3} \n"},
        ToolCase{{"--drop-definitions"}, "x = 2\nx + 1 =\n", "x + 1 = {3} \n"},
        ToolCase{{"1\u00F73="}, "", "1\u00F73= 0.3333333333\n"},
        ToolCase{{"--digits", "3", "1\u00F73="}, "", "1\u00F73= 0.333\n"},
        ToolCase{{"--digits=3", "1\u00F73="}, "", "1\u00F73= 0.333\n"},
        ToolCase{{"e="}, "", "e= {2.7182818285}\n"}, ToolCase{{"--letter-e", "e="}, "", "e= e\n"},
        ToolCase{{"\u03C0="}, "", "\u03C0= {3.1415926536}\n"},
        ToolCase{{"--", "-2+3="}, "", "-2+3= 1\n"}, ToolCase{{"-2+3="}, "", "-2+3= 1\n"},
        ToolCase{{"\uFF12\uFF0B\uFF13\uFF1D"}, "", "2\uFF0B3= 5\n"}, ToolCase{{""}, "", "\n"}));

TEST(Tool, HelpListsEveryOptionWithItsDefault) {
  const ToolRun run = RunTool({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* flag : {"--digits", "--large-exponent", "--small-exponent", "--napier-e",
                           "--letter-e", "--keep-definitions", "--drop-definitions", "--rule",
                           "--steps", "--mark-approximate", "--no-mark-approximate", "--timeout"}) {
    EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
  }
  EXPECT_NE(run.out.find("[1000]"), std::string::npos);
}

struct RefusalCase {
  std::vector<std::string> args;
  std::string input;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { PrintTo(c.args, c.input, os); }

class Refuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refuses, WithOneLineOnStandardErrorAndStatusTwo) {
  const ToolRun run = RunTool(GetParam().args, GetParam().input);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.rfind("texcalc: ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Tool, Refuses,
                         testing::Values(RefusalCase{{"--frob"}, ""}, RefusalCase{{"--digits"}, ""},
                                         RefusalCase{{"--digits", "-1", "1="}, ""},
                                         RefusalCase{{"--digits", "12x", "1="}, ""},
                                         RefusalCase{{"--digits", "99999999999", "1="}, ""},
                                         RefusalCase{{"--steps", "0", "1="}, ""},
                                         RefusalCase{{"--rule", "midpoint", "1="}, ""},
                                         RefusalCase{{"--timeout", "soon", "1="}, ""},
                                         RefusalCase{{"--help=yes"}, ""},
                                         RefusalCase{{}, "1+\xff="}, RefusalCase{{"\xc0\xaf"}, ""},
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
