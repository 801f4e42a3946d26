// The evaluator. A level is evaluated inside out: first every bracket group
// of the level (each its own level, recursively), then the eight passes over
// the level in their fixed order, which gives the precedence: brackets,
// commands, factorial and power, coefficients, signs, implicit products,
// explicit products and quotients, sums and differences, equations.
// Square-bracket groups are annotations and never evaluated.
//
// The recursion is bounded: a group nested more than kMaxNestingDepth levels
// below the start is left as written, like any part that cannot be computed,
// so that no input can exhaust the stack. The depth counts on through the
// copies that command handlers evaluate (a sum inside a sum's body), which
// call Evaluate from inside a level. Once a line has reached the bound, the
// handlers' copies on it are no longer evaluated: a copy holding the same deep
// nest would fail again, and every enclosing command would try it once more,
// so the work would double with every level of the nest.
#include "calc/evaluate.h"

#include <array>
#include <optional>

#include "calc/cancel.h"
#include "calc/command_pass.h"
#include "calc/derivatives.h"
#include "calc/held_tail.h"
#include "calc/level_end.h"
#include "calc/level_survey.h"
#include "calc/passes.h"
#include "calc/scan.h"
#include "text/bracket_depths.h"
#include "text/debug_assert.h"

namespace calc {

namespace {

using Pass = bool (*)(CTString&, uint32_t, FoundEnd);
// Whether the survey of a level leaves room for the pass to change it.
using PassNeeded = bool (*)(const LevelSurvey&);

struct PassRow {
  Pass pass;
  PassNeeded needed;
};

constexpr std::array<PassRow, 8> kPasses = {{
    {CommandPass, [](const LevelSurvey& s) { return s.MayHaveCommands(); }},
    {PostfixPowerPass, [](const LevelSurvey& s) { return s.MayHavePowers(); }},
    {MonomialPass, [](const LevelSurvey& s) { return s.MayHaveMonomials(); }},
    {SignPass, [](const LevelSurvey& s) { return s.MayHaveSigns(); }},
    {JuxtapositionPass, [](const LevelSurvey& s) { return s.MayHaveJuxtaposition(); }},
    {ProductPass, [](const LevelSurvey& s) { return s.MayHaveProducts(); }},
    {AdditivePass, [](const LevelSurvey& s) { return s.MayHaveSums(); }},
    {EquationPass, [](const LevelSurvey& s) { return s.MayHaveEquations(); }},
}};

// Marks a level of the evaluator open on the line for as long as it runs.
class OpenLevel {
 public:
  OpenLevel(CTString& line, int32_t depth) : line_(line), saved_(line.openLevels) {
    line.openLevels = depth + 1;
  }
  OpenLevel(const OpenLevel&) = delete;
  OpenLevel& operator=(const OpenLevel&) = delete;
  ~OpenLevel() { line_.openLevels = saved_; }

 private:
  CTString& line_;
  int32_t saved_;
};

void ReachNestingBound(CTString& line) {
  line.nestingBoundReached = 1;
  NoteRefusal(line, Reason::kTooDeep);
}

#ifdef TEXCALC_ASSERTIONS
// Whether the pass leaves the level at `start` as it is, tried on a copy of
// the line: what every pass the survey passes over must do. Only short lines
// are tried, so that checking keeps the evaluation linear. Compiled with the
// assertions alone, since nothing else calls it.
bool LeavesLevel(const CTString& line, uint32_t start, Pass pass) {
  if (line.Length() > text::kRescanCheckLength) return true;
  CTString copy = line;
  pass(copy, start, FindLevelEnd(copy, start));
  return copy.Codes() == line.Codes() && copy.note.reason == line.note.reason;
}
#endif

// Runs the passes over the level at `start`, which ends at `end`, passing over
// those the level's survey shows to have nothing to do. The survey is taken
// again after every pass that ran, since that pass may have changed the
// level. A pass that reshaped nothing kept its level's end by the change in
// length, exact up to blanks, which the survey passes over, and kept the
// depths there; after one that reshaped the line the end is found again. Each
// pass is handed the end made exact. A level that opens with a command, after
// the result mark when it begins with one, has the command pass run without a
// survey: the survey would find the command.
void RunPasses(CTString& line, uint32_t start, FoundEnd found, bool opensWithCommand,
               bool& reshaped) {
  std::optional<LevelSurvey> survey;
  uint32_t& end = found.at;
  for (const PassRow& row : kPasses) {
    TEXCALC_ASSERT(line.Length() > text::kRescanCheckLength ||
                   Next(line, end) == Next(line, ExpressionEnd(line, start)));
    const bool surelyNeeded = opensWithCommand && row.pass == CommandPass;
    TEXCALC_ASSERT(!surelyNeeded || LevelSurvey(line, start, end).MayHaveCommands());
    if (!surelyNeeded) {
      if (!survey) survey.emplace(line, start, end);
      if (!row.needed(*survey)) {
#ifdef TEXCALC_ASSERTIONS
        TEXCALC_ASSERT(LeavesLevel(line, start, row.pass));
#endif
        continue;
      }
    }
    // Polled before each pass that runs: one passed over changes nothing.
    if (CancelRequested(line)) break;
    const uint32_t length = line.Length();
    if (row.pass(line, start, ExactLevelEnd(line, start, found))) {
      reshaped = true;
      found = FindLevelEnd(line, start);
    } else {
      end = static_cast<uint32_t>(static_cast<int64_t>(end) + static_cast<int64_t>(line.Length()) -
                                  static_cast<int64_t>(length));
    }
    survey.reset();
  }
}

// The end of a level that its caller has not found.
constexpr uint32_t kEndUnknown = UINT32_MAX;

// `end`: the level's end, when the caller has found it.
bool EvaluateLevel(CTString& line, uint32_t start, int32_t depth, uint32_t end = kEndUnknown);

// Whether the content of a group, from its first token `inner` on, is at most
// one token that is neither a bracket nor a command: its level would be left
// as it is, so it need not be opened. The group {3} of a nest is the commonest.
bool HoldsOneToken(const CTString& line, uint32_t inner) {
  const char32_t first = line.At(inner);
  if (IsClosingBracket(first)) return true;
  if (IsBracket(first) || IsCommandCode(first) || inner >= line.Length()) return false;
  return IsClosingBracket(line.At(Next(line, line.TokenEnd(inner))));
}

// Where the level's walk stands after EvaluateGroups.
struct Walked {
  bool done = false;      // every group evaluated, or the walk stopped
  bool stopped = false;   // the walk met a group whose content begins at the level's end
  uint32_t resume = 0;    // else: where the plain walk goes on
  uint32_t firstEnd = 0;  // where the first operand ends, when it is a group evaluated
  bool reshaped = false;
};

// Evaluates the level's groups in turn as the plain walk would, holding the
// codes after each nesting group aside while it is evaluated. A group that
// reshapes the line, or no longer ends where it did, hands the walk back to
// the plain one after it.
Walked EvaluateGroups(CTString& line, uint32_t start, int32_t depth, LevelEnd& level,
                      uint32_t first) {
  Walked walked;
  const GroupList groups = FindGroups(line, start, level.Get(), walked.stopped);
  HeldTail tail(line);
  int64_t shift = 0;  // how far the codes not walked yet have moved
  for (size_t i = 0; i < groups.size(); ++i) {
    const Group& found = groups[i];
    const Group g{static_cast<uint32_t>(found.at + shift),
                  static_cast<uint32_t>(found.end + shift), found.closed};
    if (depth >= kMaxNestingDepth) ReachNestingBound(line);
    uint32_t end = g.end;
    if (depth < kMaxNestingDepth) {
      const bool held = tail.HoldAfter(g.at, g.end);
      const uint32_t length = line.Length();
      const bool reshaped =
          EvaluateLevel(line, After(line, g.at), depth + 1, g.closed ? g.end - 1 : kEndUnknown);
      const int64_t delta = static_cast<int64_t>(line.Length()) - static_cast<int64_t>(length);
      end = static_cast<uint32_t>(g.end + delta);
      shift += delta;
      // A group that closed its content's level still ends after its closer,
      // as far on as the line grew, unless its level reshaped the line.
      TEXCALC_ASSERT(reshaped || !g.closed || line.Length() > text::kRescanCheckLength ||
                     OperandEnd(line, g.at) == end);
      // A held group that still nests ends where the line does, as it would
      // with the codes after it in place.
      if (reshaped || (!g.closed && OperandEnd(line, g.at) != end) ||
          (held && !text::BracketsNested(line, g.at, end))) {
        tail.RestoreAll();
        if (reshaped) {
          walked.reshaped = true;
          level.Rescan();
        } else {
          level.Shift(shift);
        }
        walked.resume = NextOperand(line, g.at);
        if (g.at == first) walked.firstEnd = OperandEnd(line, g.at);
        return walked;
      }
    }
    if (g.at == first) walked.firstEnd = end;
  }
  tail.RestoreAll();
  level.Shift(shift);
  walked.done = true;
  return walked;
}

// Evaluates the group that opens at `at`, its content from `inner` on, in
// the level's plain walk; returns where the group ends then. A group that
// closes its content's level with its own closer hands that end down, and
// ends after it as far on as the line grew, unless its level reshaped the
// line.
uint32_t EvaluateGroup(CTString& line, uint32_t at, uint32_t inner, int32_t depth,
                       LevelEnd& level, bool& reshaped) {
  const GroupSpan group = ScanGroup(line, at);
  if (depth >= kMaxNestingDepth || HoldsOneToken(line, inner)) return group.end;
  const uint32_t length = line.Length();
  if (EvaluateLevel(line, inner, depth + 1, group.closed ? group.end - 1 : kEndUnknown)) {
    reshaped = true;
    level.Rescan();
    return OperandEnd(line, at);
  }
  const int64_t delta = static_cast<int64_t>(line.Length()) - static_cast<int64_t>(length);
  level.Shift(delta);
  if (!group.closed) return OperandEnd(line, at);
  const auto end = static_cast<uint32_t>(static_cast<int64_t>(group.end) + delta);
  TEXCALC_ASSERT(line.Length() > text::kRescanCheckLength || end == OperandEnd(line, at));
  return end;
}

// Evaluates the groups of the level at `start`, then runs its passes. A level
// that holds one operand other than a command is left to itself after its
// groups: every pass would leave it as it is, and walking a deep nest of
// single groups eight more times at each of its levels would only cost time.
// Returns true when an edit reshaped the brackets beyond its span, so that the
// caller must find its own level's end again.
bool EvaluateLevel(CTString& line, uint32_t start, int32_t depth, uint32_t end) {
  if (CancelRequested(line)) return false;
  const OpenLevel open(line, depth);
  // A fraction computed ahead of its groups shortens the level: its end is
  // then found again.
  const bool computedAhead = DifferenceQuotientAhead(line, start);
  // A level that ends at its group's own closer closes its brackets there.
  LevelEnd level(line, start,
                 end != kEndUnknown && !computedAhead ? FoundEnd{end, true}
                                                      : FindLevelEnd(line, start));
  const uint32_t first = Next(line, start);
  Walked walked;
  walked.resume = start;
  if (WorthHolding(line, start)) walked = EvaluateGroups(line, start, depth, level, first);
  if (walked.stopped && walked.done) return false;
  bool reshaped = walked.reshaped;
  uint32_t second = walked.firstEnd != 0 ? Next(line, walked.firstEnd) : 0;
  uint32_t c = walked.done ? level.Get() : walked.resume;
  while (c < level.Get()) {
    const uint32_t at = c;
    const char32_t code = line[c];
    if (code == U'{' || code == U'(') {
      const uint32_t inner = After(line, c);
      if (inner >= level.Get()) return reshaped;  // unterminated: nothing runs here
      if (depth >= kMaxNestingDepth) ReachNestingBound(line);
      c = Next(line, EvaluateGroup(line, c, inner, depth, level, reshaped));
    } else if (code == U'[') {
      c = NextOperand(line, c);
    } else {
      c = After(line, c);
    }
    if (at == first && IsOpeningBracket(code)) second = c;
  }
  if (first >= level.Get()) return reshaped;
  bool opensWithCommand = IsCommandCode(line[first]);
  if (!opensWithCommand) {
    if (second == 0) second = NextOperand(line, first);
    if (second >= level.Get()) return reshaped;
    opensWithCommand = line[first] == kResultMark && IsCommandCode(line[second]);
  }
  RunPasses(line, start, level.Found(), opensWithCommand, reshaped);
  return reshaped;
}

}  // namespace

void Evaluate(CTString& line, uint32_t start) {
  // A copy evaluated by a handler counts one level below the level it runs in.
  const int32_t depth = line.openLevels;
  if (depth > 0 && line.nestingBoundReached) return;
  if (depth > kMaxNestingDepth) {
    ReachNestingBound(line);
    return;
  }
  EvaluateLevel(line, start, depth);
}

void EvaluateLine(CTString& line) {
  const size_t mark = line.rfind(kResultMark);
  NotingFullTable(line,
                  [&] { Evaluate(line, mark == CodeString::npos ? 0 : static_cast<uint32_t>(mark)); });
  line.Context().Run().stop.LineDone();
}

}  // namespace calc
