// The progress line of a long calculation: on standard error at a terminal
// only, and cleared when the calculation ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_runner.h"

namespace {

using tooltest::RunTool;
using tooltest::TerminalSession;
using tooltest::ToolRun;

// Runs for a second or more, far past the half second before progress shows.
const std::vector<std::string> kLongIntegral{"--steps", "1000000", "\\int_{0}^{1}{x^2}{dx}="};
constexpr const char* kProgress = "texcalc: calculating, ";
constexpr const char* kClearLine = "\r\x1b[K";

TEST(Progress, IsShownAtATerminalAndClearedBeforeTheResult) {
  TerminalSession session(kLongIntegral);
  ASSERT_EQ(session.Finish(60), 0) << session.Screen();
  const std::string& screen = session.Screen();
  const size_t shown = screen.find(kProgress);
  ASSERT_NE(shown, std::string::npos) << screen;
  EXPECT_NE(screen.find("% done", shown), std::string::npos) << screen;
  const size_t cleared = screen.find(kClearLine, screen.rfind(kProgress));
  const size_t result = screen.find("\\int_{0}^{1}{x^2}{dx}= 0.3333333333");
  ASSERT_NE(result, std::string::npos) << screen;
  EXPECT_LT(cleared, result) << "the last progress line was not cleared: " << screen;
}

TEST(Progress, IsNeverWrittenIntoAFileOrAPipe) {
  const ToolRun run = RunTool(kLongIntegral);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.find(kProgress), std::string::npos);
}

TEST(Progress, StaysAwayFromAShortCalculation) {
  TerminalSession session({"1+2="});
  ASSERT_EQ(session.Finish(), 0) << session.Screen();
  EXPECT_EQ(session.Screen(), "1+2= 3\r\n");
}

}  // namespace
