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

#include "calc/cancel.h"
#include "calc/commands.h"
#include "calc/level_end.h"
#include "calc/scan.h"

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

}  // namespace

bool CommandPass(CTString& line, uint32_t start) {
  LevelEnd level(line, start);
  uint32_t c = Next(line, start);
  while (c < level.Get()) {
    const CommandRow* row = FindCommand(line[c]);
    const CommandArguments args = FindArguments(line, c, row);
    if (args.count == 0) {
      c = NextOperand(line, c);
      continue;
    }
    if (args.Last() >= level.Get()) break;
    const bool loop = IsLoop(line[c]);
    const uint32_t spanEnd = OperandEnd(line, args.Last());
    const bool balanced = level.Balanced(c, spanEnd);
    const uint32_t length = line.Length();
    const bool rewritten = row->handler(line, c, args);
    if (loop && CancelRequested(line)) break;
    if (rewritten) {
      const int64_t newEnd = static_cast<int64_t>(spanEnd) + static_cast<int64_t>(line.Length()) -
                             static_cast<int64_t>(length);
      const bool kept =
          balanced && newEnd >= c && BracketsClosed(line, c, static_cast<uint32_t>(newEnd));
      level.Edited(spanEnd, kept, length);
      continue;
    }
    if (line.Length() != length) level.Rescan();  // a refusal that changed the line anyway
    const uint32_t wrapEnd = OperandEnd(line, args.Last());
    const uint32_t unwrapped = line.Length();
    WrapInBraces(line, c, wrapEnd);
    level.Edited(wrapEnd, true, unwrapped);
    c = NextOperand(line, c);
  }
  return level.Reshaped();
}

}  // namespace calc
