// The interactive sheet, typed into through a pseudo-terminal as a person
// types: each line is added to the sheet and the whole sheet is shown again.
#include <gtest/gtest.h>

#include <string>

#include "tool_runner.h"

namespace {

using tooltest::Slurp;
using tooltest::TempFolder;
using tooltest::TerminalSession;

constexpr const char* kPrompt = "texcalc> ";
constexpr const char* kKillLine = "\x15";   // Ctrl-U
constexpr const char* kInterrupt = "\x03";  // Ctrl-C
constexpr const char* kEnd = "\x04";        // Ctrl-D
constexpr const char* kUp = "\x1b[A";

// A sheet with its history in a folder of its own.
class Sheet : public testing::Test {
 protected:
  TerminalSession Start() { return TerminalSession({}, {{"XDG_STATE_HOME", state_.Path()}}); }
  // Types a line and waits for the sheet to show `shown`.
  static void Enter(TerminalSession& session, const std::string& line, const std::string& shown) {
    ASSERT_TRUE(session.WaitFor(kPrompt)) << session.Screen();
    session.Type(line + "\r");
    ASSERT_TRUE(session.WaitFor(shown)) << "after " << line << ":\n" << session.Screen();
  }
  // Waits for the prompt and types `keys` at once: once the prompt shows,
  // every key, control keys included, is the line editor's.
  static void TypeAtPrompt(TerminalSession& session, const std::string& keys,
                           const std::string& prompt = kPrompt) {
    ASSERT_TRUE(session.WaitFor(prompt)) << session.Screen();
    session.Type(keys);
  }
  static void Quit(TerminalSession& session) {
    TypeAtPrompt(session, kEnd);
    EXPECT_EQ(session.Finish(), 0) << session.Screen();
  }

  TempFolder state_;
  TempFolder files_;
};

TEST_F(Sheet, ChangingADefinitionRecalculatesEveryLineThatUsesIt) {
  TerminalSession session = Start();
  Enter(session, "x = 2", "  1  x = 2");
  Enter(session, "x + 1 =", "  2  x + 1 = 3");
  Enter(session, "2 x =", "  3  2 x = 4");
  Enter(session, ":edit 1", "");
  TypeAtPrompt(session, std::string(kKillLine) + "x = 5\r", "edit 1> ");
  ASSERT_TRUE(session.WaitFor("  1  x = 5")) << session.Screen();
  ASSERT_TRUE(session.WaitFor("  2  x + 1 = 6")) << session.Screen();
  ASSERT_TRUE(session.WaitFor("  3  2 x = 10")) << session.Screen();
  // The classic style writes the substituted values in braces.
  Enter(session, ":style classic", "  3  2 x = {10} ");
  Enter(session, ":options", "style classic,");
  Quit(session);
}

TEST_F(Sheet, CtrlCStopsTheCalculationAndKeepsTheSheet) {
  TerminalSession session = Start();
  Enter(session, ":steps 100000000", "");
  Enter(session, "1+2=", "  1  1+2= 3");
  ASSERT_TRUE(session.WaitFor(kPrompt)) << session.Screen();
  session.Type("\\int_{0}^{1}{x^2}{dx}=\r");
  ASSERT_FALSE(session.WaitFor(kPrompt, 0.5)) << "the integral ended too soon";
  session.Type(kInterrupt);
  ASSERT_TRUE(session.WaitFor("cancelled; the sheet is as it was", 10)) << session.Screen();
  Enter(session, ":list", "  1  1+2=");
  EXPECT_EQ(session.Screen().find("  2  ", session.Screen().rfind(":list")), std::string::npos)
      << session.Screen();
  Enter(session, "2+2=", "  2  2+2= 4");
  // Ctrl-C at the prompt only gives a new prompt.
  TypeAtPrompt(session, std::string("1-") + kInterrupt);
  Enter(session, "3+3=", "  3  3+3= 6");
  Quit(session);
}

TEST_F(Sheet, CommandsListDeleteSaveClearAndSetOptions) {
  TerminalSession session = Start();
  const std::string saved = files_ / "saved.tex";
  Enter(session, "a = 1", "  1  a = 1");
  Enter(session, "1\u00F73=", "  2  1\u00F73= 0.3333333333");
  Enter(session, ":digits 3", "  2  1\u00F73= 0.333");
  Enter(session, ":options", "digits 3,");
  ASSERT_TRUE(session.WaitFor("style standard,")) << session.Screen();
  Enter(session, ":delete 1", "  1  1\u00F73= 0.333");
  Enter(session, ":save " + saved, "saved 1 lines to " + saved);
  EXPECT_EQ(Slurp(saved), "1\u00F73=\n");
  Enter(session, ":delete 7", "give a line number from 1 to 1");
  Enter(session, ":frobnicate", "unknown command :frobnicate");
  Enter(session, ":digits lots", "invalid value 'lots' for --digits");
  Enter(session, ":clear", "");
  Enter(session, ":list", "the sheet has no lines");
  Enter(session, ":open " + saved, "  1  1\u00F73= 0.333");
  Enter(session, ":help", ":edit N");
  Enter(session, ":quit", "");
  EXPECT_EQ(session.Finish(), 0) << session.Screen();
}

TEST_F(Sheet, KeepsItsHistoryBetweenSessions) {
  if (!TEXCALC_TOOL_HAS_LIBEDIT) GTEST_SKIP() << "built without libedit: no history";
  {
    TerminalSession first = Start();
    Enter(first, "7*6=", "7*6= 42");
    Quit(first);
  }
  EXPECT_NE(Slurp(state_ / "texcalc/history").find("7*6="), std::string::npos);
  TerminalSession second = Start();
  TypeAtPrompt(second, std::string(kUp) + "\r");
  ASSERT_TRUE(second.WaitFor("  1  7*6= 42")) << second.Screen();
  Quit(second);
}

}  // namespace
