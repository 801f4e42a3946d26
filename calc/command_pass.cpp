// The command pass: finds the argument positions of each command and hands
// them to its handler. Arguments are operands (a token or a group), so
// \frac{1}{2} has its numerator and denominator groups after the code, and
// \sum_{i=1}^{n}{body} has the subscript mark, the lower group, the
// superscript mark, the upper group and the body. A command whose last
// argument lies at or past the level's end is incomplete and ends the pass.
//
// Handlers rewrite the command and its arguments in place; when the rewritten
// span keeps its brackets closed the level's end moves by the change in
// length, otherwise it is found again.
#include "calc/command_pass.h"

#include <utility>

#include "calc/cancel.h"
#include "calc/commands.h"
#include "calc/deferred_wraps.h"
#include "calc/level_end.h"
#include "calc/scan.h"
#include "text/bracket_depths.h"
#include "text/debug_assert.h"

namespace calc {

namespace {

// The argument positions of the command at c; `count` is 0 for a code that
// names no command.
CommandArguments FindArguments(const CTString& line, uint32_t c, const CommandRow* row) {
  CommandArguments args;
  if (row == nullptr) return args;
  args.at[0] = After(line, c);
  for (uint32_t i = 1; i < row->operandSlots; ++i) args.at[i] = NextOperand(line, args.at[i - 1]);
  args.count = row->operandSlots;
  return args;
}

bool IsLoop(char32_t c) { return IsCommand(c, Command::kSum) || IsCommand(c, Command::kInt); }

// Whether the handler of the command code reads nothing but the command and
// its arguments. The fraction, sum and integral handlers evaluate copies at
// the line's end and weigh the line's length, so wraps still to be written
// are written before they run.
bool ReadsOnlyItsArguments(char32_t c) { return !IsLoop(c) && !IsCommand(c, Command::kFrac); }

// Whether the brackets of from..to-1 close there and no closer in between
// lacks its opener: a wrap of the span is then a group that ends after it.
bool ClosesAt(const CTString& line, uint32_t from, uint32_t to) {
  text::BracketDepths depths;
  for (uint32_t i = from; i < to; ++i) {
    depths.Update(line[i]);
    if (depths.AnyNegative()) return false;
  }
  return depths.AllZero();
}

// Writes the wraps still to be written; returns where the code at p stands then.
uint32_t WriteWraps(CTString& line, DeferredWraps& wraps, LevelEnd& level, uint32_t p) {
  if (wraps.Empty()) return p;
  const uint32_t length = line.Length();
  const uint32_t moved = wraps.Moved(p);
  wraps.Write(line);
  level.Shift(static_cast<int64_t>(line.Length()) - static_cast<int64_t>(length));
  return moved;
}

// The refusal of a command its handler is known to refuse as it stands
// (Handled::kRewrittenToRefused): checked against the handler itself where
// assertions are on, which must refuse it and change nothing.
Handled KnownRefusal([[maybe_unused]] CTString& line, [[maybe_unused]] uint32_t c,
                     [[maybe_unused]] const CommandRow& row,
                     [[maybe_unused]] const CommandArguments& args) {
#ifdef TEXCALC_ASSERTIONS
  const CodeString before = line.Codes();
  const int32_t numbers = line.Context().NumberCount();
  TEXCALC_ASSERT(row.handler(line, c, args) == Handled::kRefused);
  TEXCALC_ASSERT(line.Codes() == before && line.Context().NumberCount() == numbers);
#endif
  return Handled::kRefused;
}

}  // namespace

// A refused command that lies inside the level is wrapped when the pass ends
// (see deferred_wraps.h): the pass goes on past it and never looks back.
bool CommandPass(CTString& line, uint32_t start, FoundEnd found) {
  LevelEnd level(line, start, found);
  DeferredWraps wraps;
  uint32_t c = Next(line, start);
  // Whether the handler is known to refuse the command at c as it stands: a
  // rewrite it made there said so. Any other step of the pass forgets it.
  bool refusalKnown = false;
  while (c < level.Get()) {
    const bool refuses = std::exchange(refusalKnown, false);
    const CommandRow* row = FindCommand(line[c]);
    const CommandArguments args = FindArguments(line, c, row);
    if (args.count == 0) {
      c = NextOperand(line, c);
      continue;
    }
    if (args.Last() >= level.Get()) break;
    if (!wraps.Empty() && !ReadsOnlyItsArguments(line[c])) {
      c = WriteWraps(line, wraps, level, c);
      continue;
    }
    const bool loop = IsLoop(line[c]);
    const uint32_t spanEnd = OperandEnd(line, args.Last());
    const bool balanced = level.Balanced(c, spanEnd);
    const uint32_t length = line.Length();
    const Handled handled = refuses ? KnownRefusal(line, c, *row, args) : row->handler(line, c, args);
    if (loop && CancelRequested(line)) break;
    if (handled != Handled::kRefused) {
      refusalKnown = handled == Handled::kRewrittenToRefused;
      const int64_t newEnd = static_cast<int64_t>(spanEnd) + static_cast<int64_t>(line.Length()) -
                             static_cast<int64_t>(length);
      const bool kept =
          balanced && newEnd >= c && BracketsClosed(line, c, static_cast<uint32_t>(newEnd));
      if (kept && spanEnd <= level.Get()) {
        level.Edited(spanEnd, kept, length);
      } else {
        c = WriteWraps(line, wraps, level, c);
        level.Rescan();
      }
      continue;
    }
    uint32_t last = args.Last();
    if (line.Length() != length) {  // a refusal that changed the line anyway
      const uint32_t moved = WriteWraps(line, wraps, level, c);
      last += moved - c;
      c = moved;
      level.Rescan();
    }
    const uint32_t wrapEnd = OperandEnd(line, last);
    if (wrapEnd < level.Get() && wrapEnd >= c + 2 && ClosesAt(line, c, wrapEnd)) {
      wraps.Add(c, wrapEnd);
      c = Next(line, wrapEnd);
      continue;
    }
    const uint32_t moved = WriteWraps(line, wraps, level, c);
    const uint32_t end = OperandEnd(line, last + (moved - c));
    c = moved;
    // A span that reaches the level's end with its brackets closed becomes
    // the group that ends the level.
    const bool endsLevel = end == level.Get() && level.Balanced(c, end);
    const uint32_t unwrapped = line.Length();
    WrapInBraces(line, c, end);
    level.Edited(end, true, unwrapped);
    TEXCALC_ASSERT(!endsLevel || line.Length() > text::kRescanCheckLength ||
                   NextOperand(line, c) >= level.Get());
    c = endsLevel ? level.Get() : NextOperand(line, c);
  }
  WriteWraps(line, wraps, level, c);
  return level.Reshaped();
}

}  // namespace calc
