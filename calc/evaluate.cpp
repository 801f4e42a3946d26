// The evaluator. A level is evaluated inside out: first every bracket group
// of the level (each its own level, recursively), then the eight passes over
// the level in their fixed order, which gives the precedence: brackets,
// commands, factorial and power, coefficients, signs, implicit products,
// explicit products and quotients, sums and differences, equations.
// Square-bracket groups are annotations and never evaluated.
//
// The recursion is bounded: a group nested more than kMaxNestingDepth levels
// below the start is left as written, like any part that cannot be computed,
// so that no input can exhaust the stack.
#include "calc/evaluate.h"

#include <array>

#include "calc/cancel.h"
#include "calc/command_pass.h"
#include "calc/level_end.h"
#include "calc/passes.h"
#include "calc/scan.h"

namespace calc {

namespace {

using Pass = bool (*)(CTString&, uint32_t);

constexpr std::array<Pass, 8> kPasses = {
    CommandPass,       PostfixPowerPass, MonomialPass, SignPass,
    JuxtapositionPass, ProductPass,      AdditivePass, EquationPass,
};

// Evaluates the groups of the level at `start`, then runs its passes. Returns
// true when an edit reshaped the brackets beyond its span, so that the caller
// must find its own level's end again.
bool EvaluateLevel(CTString& line, uint32_t start, int32_t depth) {
  if (CancelRequested()) return false;
  LevelEnd level(line, start);
  bool reshaped = false;
  uint32_t c = start;
  while (c < level.Get()) {
    const char32_t code = line[c];
    if (code == U'{' || code == U'(') {
      const uint32_t inner = After(line, c);
      if (inner >= level.Get()) return reshaped;  // unterminated: nothing runs here
      if (depth < kMaxNestingDepth) {
        const uint32_t length = line.Length();
        if (EvaluateLevel(line, inner, depth + 1)) {
          reshaped = true;
          level.Rescan();
        } else {
          level.Shift(static_cast<int64_t>(line.Length()) - static_cast<int64_t>(length));
        }
      }
      c = NextOperand(line, c);
    } else if (code == U'[') {
      c = NextOperand(line, c);
    } else {
      c = After(line, c);
    }
  }
  for (Pass pass : kPasses) {
    if (CancelRequested()) break;
    reshaped = pass(line, start) || reshaped;
  }
  return reshaped;
}

}  // namespace

void Evaluate(CTString& line, uint32_t start) { EvaluateLevel(line, start, 0); }

void EvaluateLine(CTString& line) {
  const size_t mark = line.rfind(kResultMark);
  Evaluate(line, mark == CodeString::npos ? 0 : static_cast<uint32_t>(mark));
}

}  // namespace calc
