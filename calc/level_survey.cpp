#include "calc/level_survey.h"

#include "calc/codes.h"
#include "calc/scan.h"

namespace calc {

namespace {

bool IsSign(char32_t c) {
  return c == U'+' || c == U'-' || c == kFullWidthPlus || c == kFullWidthMinus;
}

bool IsOperatorLike(char32_t c) { return IsOperatorChar(c) || c == kResultMark; }

bool IsBlankCode(char32_t c) { return CTString::CharClass(c) == 0; }

// A code the monomial pass gathers into a run: a number reference or a
// symbol (a single code that is no bracket, operator or command).
bool IsRunCode(char32_t c) {
  if (IsNumberRef(c)) return true;
  return CTString::CharClass(c) == 1 && !IsOpeningBracket(c) && !IsClosingBracket(c) &&
         !IsOperatorLike(c) && !IsCommandCode(c);
}

// A code that ends an operand which is never an operator: a number
// reference, a symbol or a digit. A sign after it is no unary sign.
bool EndsNonOperator(char32_t c) { return IsRunCode(c) || IsDigitClass(c); }

// Whether an operand that ends with `x` may be multiplied by one that begins
// with `y`, when only blanks lie between them: the juxtaposition pass refuses
// every pair in which one side is an operator, a closing bracket starts the
// second or digits stand on either side.
bool MayJuxtapose(char32_t x, char32_t y) {
  if (IsOperatorLike(x) || IsOpeningBracket(x) || IsDigitClass(x)) return false;
  return !IsOperatorLike(y) && !IsClosingBracket(y) && !IsDigitClass(y);
}

}  // namespace

LevelSurvey::LevelSurvey(const CTString& line, uint32_t start, uint32_t end) {
  const uint32_t n = line.Length();
  if (end > n) end = n;
  bool havePrevious = false;  // a code that is no blank since the start
  char32_t previous = 0;
  for (uint32_t i = start; i < end; ++i) {
    const char32_t c = line[i];
    if (IsBlankCode(c)) continue;
    commands_ = commands_ || IsCommandCode(c);
    powers_ = powers_ || c == U'!' || c == kFullWidthBang || c == U'^';
    products_ = products_ || c == kTimes || c == U'*' || c == kDivide;
    equations_ = equations_ || IsEqualsSign(c);
    runs_ = runs_ || (IsRunCode(c) && i + 1 < n && IsRunCode(line[i + 1]));
    unarySigns_ = unarySigns_ || (IsSign(c) && (!havePrevious || !EndsNonOperator(previous)));
    adjacent_ = adjacent_ || (havePrevious && MayJuxtapose(previous, c));
    havePrevious = true;
    previous = c;
  }
  // A command operand ends with its last argument, whatever that is, and may
  // then be multiplied by what follows.
  adjacent_ = adjacent_ || commands_;
}

}  // namespace calc
