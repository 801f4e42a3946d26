// The calculator's commands, one row each: the name read after a backslash,
// how many argument groups follow the code, how many operand positions the
// command pass hands to the handler, the handler, whether a degree sign in the
// argument turns degrees into radians, and the text each output style writes
// for the code. Adding a command is one row here and a handler.
//
// Rows stand in code order: row k describes CommandCode(Command(k)). Names
// are read longest first, so a name is never cut short by a shorter name that
// begins it (\sinh is not \sin followed by h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "calc/codes.h"
#include "calc/ct_string.h"

namespace calc {

// The operand positions after a command code, in order: for \frac the two
// groups; for \sum and \int the subscript mark, the lower group, the
// superscript mark, the upper group, the body (and for \int the differential).
struct CommandArguments {
  static constexpr size_t kMax = 6;
  std::array<uint32_t, kMax> at{};
  uint32_t count = 0;
  uint32_t Last() const { return at[count - 1]; }
};

// What a handler did with its command: nothing (it does not apply), or a
// rewrite. A rewrite may leave a command at c that the handler is known to
// refuse as it stands, so that the pass need not hand it over again.
enum class Handled : uint8_t { kRefused, kRewritten, kRewrittenToRefused };

// The answer of a handler that tells only whether it rewrote its command.
inline Handled RewrittenIf(bool rewritten) {
  return rewritten ? Handled::kRewritten : Handled::kRefused;
}

// Rewrites the command at c with its arguments.
using CommandHandler = Handled (*)(CTString& line, uint32_t c, const CommandArguments& args);

struct CommandRow {
  Command command;
  // Read after a backslash; empty for a code that no name reads as.
  std::u32string_view name;
  // Further names read only by the wide dialect (\dfrac for \frac).
  std::array<std::u32string_view, 2> wideNames;
  // The operands that belong to the code: argument groups, and for \sum and
  // \int the subscript mark, the lower group and the superscript mark.
  int32_t argumentGroups;
  // The operand positions the command pass finds for the handler.
  uint32_t operandSlots;
  CommandHandler handler;
  bool takesDegrees;
  // A function of one argument that TeX writes without braces (\sin x).
  bool function;
  // Written back in the classic style and in the standard style.
  std::u32string_view classic;
  std::u32string_view standard;
  // When not empty, the first argument group is written without its opening
  // brace and with this text in place of its closing one, so that the code
  // of an n-th root is written \sqrt[n]{x}.
  std::u32string_view firstGroupClose = {};
};

// The rows, in code order.
extern const std::array<CommandRow, kAllCommandCount> kCommandRows;

// The row of a command code, or null for any other code, also one in the
// command range that names no command (the command pass passes over those).
inline const CommandRow* FindCommand(char32_t code) {
  const uint32_t k = code - kCommandBase;
  return k < kCommandRows.size() ? &kCommandRows[k] : nullptr;
}

// The row whose name, or one of whose wide names, is `name`; null for none.
const CommandRow* FindCommandNamed(std::u32string_view name);

// The operands that belong to a command code: its row's argument groups, and
// one for a code in the command range that names no command.
inline int32_t CommandArgumentCount(char32_t code) {
  const CommandRow* row = FindCommand(code);
  return row ? row->argumentGroups : 1;
}

}  // namespace calc
