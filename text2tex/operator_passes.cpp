// Every repetition makes progress: pass A only inserts braces and command
// letters and consumes the operator it converts ("/" and the root sign vanish,
// a script sign is followed by "{" and skipped from then on), and pass B
// removes a space beside each operator pass A left waiting. So the number of
// operators still to convert plus the number of spaces falls with every
// repetition, and each conversion adds a fixed number of units.
#include "text2tex/operator_passes.h"

#include <algorithm>
#include <string>

#include "text2tex/operand_bounds.h"

namespace text2tex {

namespace {

constexpr char16_t kRootSign = 0x221A;
constexpr char16_t kTimesSign = 0x00D7;

bool IsSpace(const T2TString& line, uint32_t p) { return line.At(p) == u' '; }

// The signs whose neighbouring spaces pass B removes.
bool IsSpacedOperator(char32_t u) {
  return u == u'/' || u == u'^' || u == u'_' || u == kRootSign;
}

// The end of the operand right of the operator at n; a space that ends it is
// erased, so x^2 +1 gives x^{2}+1.
uint32_t TakeRightOperand(T2TString& line, uint32_t n) {
  const uint32_t e = RightOperandEnd(line, n, OperandEndMode::EndAtBlank);
  if (IsSpace(line, e)) line.erase(e, 1);
  return e;
}

// Rewrites numerator/denominator around the "/" at n as \frac{..}{..}; a space
// before the numerator is erased (1 + 2/3 gives 1 +\frac{2}{3}). Returns the
// position of the "{" that opens the denominator, so that a "/" inside it is
// converted next and fractions nest to the right.
uint32_t BuildFraction(T2TString& line, uint32_t n) {
  uint32_t f = LeftOperandStart(line, n);
  if (f > 0 && IsSpace(line, f - 1)) {
    line.erase(f - 1, 1);
    --f;
    --n;
  }
  const uint32_t e = TakeRightOperand(line, n);
  std::u16string group = u"\\frac{";
  group.append(line, f, n - f);
  group += u"}{";
  group.append(line, n + 1, e - n - 1);
  group += u'}';
  line.replace(f, e - f, group);
  return n + 7;
}

// Braces the script after the "^" or "_" at n; returns the position of its "{".
uint32_t BuildScript(T2TString& line, uint32_t n) {
  const uint32_t e = TakeRightOperand(line, n);
  line.insert(e, 1, u'}');
  line.insert(n + 1, 1, u'{');
  return n + 1;
}

// Rewrites the root sign at n and its radicand as \sqrt{..}; returns the
// position of the "{".
uint32_t BuildRoot(T2TString& line, uint32_t n) {
  const uint32_t e = TakeRightOperand(line, n);
  line.insert(e, 1, u'}');
  line.replace(n, 1, u"\\sqrt{");
  return n + 5;
}

}  // namespace

PassAOutcome OperatorPassA(T2TString& line) {
  PassAOutcome outcome;
  for (uint32_t n = 0; n + 1 < line.Length(); n = line.NextTokenAfter(n)) {
    const char16_t u = line[n];
    const bool spaceAfter = IsSpace(line, n + 1);
    if (u == u'*') {
      line[n] = kTimesSign;
      outcome.edited = true;
    } else if (!IsSpacedOperator(u)) {
      continue;
    } else if (spaceAfter || (u == u'/' && n > 0 && IsSpace(line, n - 1))) {
      outcome.retry = true;
    } else if (u == u'/') {
      n = BuildFraction(line, n);
      outcome.edited = true;
    } else if (u == kRootSign) {
      n = BuildRoot(line, n);
      outcome.edited = true;
    } else if (line[n + 1] != u'{') {
      n = BuildScript(line, n);
      outcome.edited = true;
    }
  }
  return outcome;
}

bool OperatorPassB(T2TString& line) {
  bool removed = false;
  for (uint32_t d = line.NextToken(0); d + 1 < line.Length(); d = line.NextTokenAfter(d)) {
    const char16_t u = line[d];
    if (u == u'/' && d > 0 && IsSpace(line, d - 1)) {
      line.erase(d - 1, 1);
      --d;
      removed = true;
    }
    if (IsSpacedOperator(u) && IsSpace(line, d + 1)) {
      line.erase(d + 1, 1);
      removed = true;
    }
  }
  return removed;
}

void ConvertOperators(T2TString& line) {
  for (;;) {
    const PassAOutcome outcome = OperatorPassA(line);
    if (!outcome.retry) return;
    const bool removed = OperatorPassB(line);
    // Cannot happen (pass B removes a space beside every operator pass A left
    // waiting), but a repetition that changes nothing would never end.
    if (!outcome.edited && !removed) return;
  }
}

}  // namespace text2tex
