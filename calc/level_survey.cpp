#include "calc/level_survey.h"

#include "calc/codes.h"
#include "calc/scan.h"
#include "text/bracket_depths.h"
#include "text/debug_assert.h"

namespace calc {

namespace {

// What the survey tells apart among the codes that are no blank.
enum class Code : uint8_t {
  kRun,       // a number reference or a symbol: what the monomial pass gathers
  kDigit,     // a digit-class character
  kSign,      // + - and their full-width forms
  kOperator,  // any other operator character, or the result mark
  kOpening,   // { ( [
  kClosing,   // } ) ]
  kCommand,
};

Code KindOf(char32_t c) {
  if (IsNumberRef(c)) return Code::kRun;
  if (CTString::CharClass(c) == 2) return Code::kDigit;
  if (c == U'+' || c == U'-' || c == kFullWidthPlus || c == kFullWidthMinus) return Code::kSign;
  if (IsOperatorChar(c) || c == kResultMark) return Code::kOperator;
  if (IsOpeningBracket(c)) return Code::kOpening;
  if (IsClosingBracket(c)) return Code::kClosing;
  if (IsCommandCode(c)) return Code::kCommand;
  return Code::kRun;
}

bool IsOperatorLike(Code k) { return k == Code::kSign || k == Code::kOperator; }

// Whether an operand that ends with a code of kind `x` may be multiplied by
// one that begins with a code of kind `y`, when only blanks lie between
// them: the juxtaposition pass refuses every pair in which one side is an
// operator, a closing bracket starts the second or digits stand on either
// side. An opening bracket ends no operand.
bool MayJuxtapose(Code x, Code y) {
  if (IsOperatorLike(x) || x == Code::kOpening || x == Code::kDigit) return false;
  return !IsOperatorLike(y) && y != Code::kClosing && y != Code::kDigit;
}

// The group that opens at p: where it closes, at the closer that brings every
// depth back to zero, when that lies before `end` (else `end`), and whether a
// result mark lies inside it.
struct Closing {
  uint32_t at;
  bool marked = false;
};

// Each kind of bracket is counted on its own, as text::BracketDepths counts
// them; only the kind a closer lowers can fall below zero, and while none has,
// every depth is at zero exactly when their sum is.
Closing ClosingOf(const CTString& line, uint32_t p, uint32_t end) {
  int64_t brace = 0;
  int64_t paren = 0;
  int64_t square = 0;
  int64_t open = 0;
  Closing closing{end};
  for (uint32_t i = p; i < end; ++i) {
    const char32_t c = line[i];
    switch (c) {
      case U'{': ++brace; ++open; break;
      case U'(': ++paren; ++open; break;
      case U'[': ++square; ++open; break;
      case U'}':
        if (--brace < 0) return closing;
        --open;
        break;
      case U')':
        if (--paren < 0) return closing;
        --open;
        break;
      case U']':
        if (--square < 0) return closing;
        --open;
        break;
      default:
        closing.marked = closing.marked || c == kResultMark;
        continue;
    }
    if (open == 0) {
      closing.at = i;
      return closing;
    }
  }
  return closing;
}

#ifdef TEXCALC_ASSERTIONS
// ClosingOf counted with text::BracketDepths, for the assertions.
Closing ClosingByDepths(const CTString& line, uint32_t p, uint32_t end) {
  text::BracketDepths depths;
  Closing closing{end};
  for (uint32_t i = p; i < end; ++i) {
    const char32_t c = line[i];
    closing.marked = closing.marked || c == kResultMark;
    if (!IsBracket(c)) continue;
    depths.Update(c);
    if (depths.AnyNegative()) break;
    if (depths.AllZero()) {
      closing.at = i;
      break;
    }
  }
  return closing;
}
#endif

}  // namespace

LevelSurvey::LevelSurvey(const CTString& line, uint32_t start, uint32_t end) {
  if (end > line.Length()) end = line.Length();
  // The code before, when there is one since the start, with its kind and
  // place. A run ends at a blank, and at the level's end (where a blank or
  // a bracket follows), so only neighbours inside the level can be a run.
  bool havePrevious = false;
  Code previous = Code::kOperator;
  uint32_t previousAt = 0;
  // Whether the code before closes a group without a result mark inside: the
  // only group that classifies as an operator holds one.
  bool previousUnmarkedGroup = false;
  for (uint32_t i = start; i < end; ++i) {
    const char32_t c = line[i];
    if (CTString::CharClass(c) == 0) continue;
    const Code k = KindOf(c);
    switch (k) {
      case Code::kCommand: commands_ = true; break;
      case Code::kSign:
        sums_ = true;
        // A sign after a number, a symbol, digits or a group without a
        // result mark is no unary sign: the operand before it ends there,
        // and is no operator.
        unarySigns_ = unarySigns_ || !havePrevious ||
                      (previous != Code::kRun && previous != Code::kDigit && !previousUnmarkedGroup);
        break;
      case Code::kOperator:
        powers_ = powers_ || c == U'!' || c == kFullWidthBang || c == U'^';
        products_ = products_ || c == kTimes || c == U'*' || c == kDivide;
        equations_ = equations_ || IsEqualsSign(c);
        break;
      case Code::kRun:
        runs_ = runs_ || (havePrevious && previous == Code::kRun && previousAt + 1 == i);
        break;
      default: break;
    }
    adjacent_ = adjacent_ || (havePrevious && MayJuxtapose(previous, k));
    havePrevious = true;
    previous = k;
    previousAt = i;
    previousUnmarkedGroup = false;
    if (k == Code::kOpening) {
      // The group is one operand to every pass: only its brackets border on
      // the level's other codes. A group left open is walked code by code.
      const Closing closing = ClosingOf(line, i, end);
#ifdef TEXCALC_ASSERTIONS
      TEXCALC_ASSERT(line.Length() > text::kRescanCheckLength ||
                     (ClosingByDepths(line, i, end).at == closing.at &&
                      ClosingByDepths(line, i, end).marked == closing.marked));
#endif
      if (closing.at < end) {
        i = closing.at;
        previous = Code::kClosing;
        previousAt = closing.at;
        previousUnmarkedGroup = !closing.marked;
      }
    }
  }
  // A command operand ends with its last argument, whatever that is, and may
  // then be multiplied by what follows.
  adjacent_ = adjacent_ || commands_;
}

}  // namespace calc
