// Every repetition makes progress: the grouping pass only inserts braces and command
// letters and consumes the operator it converts ("/" and the root sign vanish,
// a script sign is followed by "{" and skipped from then on), and the space pass
// removes a space beside each operator the grouping pass left waiting. So the number of
// operators still to convert plus the number of spaces falls with every
// repetition, and each conversion adds a fixed number of units.
#include "text2tex/operator_passes.h"

#include <algorithm>
#include <limits>
#include <string>

#include "text2tex/operand_bounds.h"

namespace text2tex {

namespace {

constexpr char16_t kRootSign = 0x221A;
constexpr char16_t kTimesSign = 0x00D7;

// The TeX the rewrites put in. Where a rewrite leaves the opening brace of
// the group it made follows from the lengths of these texts.
constexpr char16_t kFracOpen[] = u"\\frac{";
constexpr char16_t kFracBetween[] = u"}{";  // in place of the "/"
constexpr char16_t kSqrtOpen[] = u"\\sqrt{";  // in place of the root sign
constexpr char16_t kGroupOpen = u'{';
constexpr char16_t kGroupClose = u'}';

// The units of a text literal, without its closing zero.
template <size_t N>
constexpr uint32_t LengthOf(const char16_t (&)[N]) {
  return static_cast<uint32_t>(N - 1);
}

bool IsSpace(const T2TString& line, uint32_t p) { return line.At(p) == u' '; }

// The signs whose neighbouring spaces the space pass removes.
bool IsSpacedOperator(char32_t u) { return u == u'/' || u == u'^' || u == u'_' || u == kRootSign; }

bool IsBracket(char16_t u) {
  return u == u'{' || u == u'}' || u == u'(' || u == u')' || u == u'[' || u == u']';
}

// What the last rewrite of the grouping pass knows about the group it just closed: the
// operand scan from its operator met no stop in [from, close), where `close`
// holds the "}" it put at a stop with all depths zero. An operator at m in
// that stretch with no bracket in [from, m] starts at those same depths, so
// its operand ends at `close` too. A chain such as a/a/a/a or ____ rescans the
// rest of the line for every operator without this; with it, each operator
// costs only the units between it and the group's start.
//
// It also keeps the part of the group that holds no closer and no "{" as an
// OpenRun, which ends at the same "}": a chain through unclosed brackets such
// as √(√(√(x never returns to depth zero, so there the scan of each operator
// stops at its first "(" instead of walking to the end of the line. Both stay
// valid until the next rewrite, since the grouping pass edits nothing in between but
// "*", which becomes × in place.
class GroupMemo {
 public:
  void Clear() {
    close_ = 0;
    run_ = OpenRun{};
  }
  // `scan` started at the operator at `from` - 1 before the rewrite moved its
  // operand up to [from, close).
  void Set(OperandEnd scan, uint32_t from, uint32_t close) {
    close_ = scan.stopAtDepthZero ? close : 0;
    from_ = from;
    const uint32_t shift = close - scan.end;
    run_ = OpenRun{std::max(from, scan.cleanFrom + shift), close};
  }
  // The end of the operand of the operator at m when the memo knows it, or 0.
  uint32_t Lookup(const T2TString& line, uint32_t m) const {
    if (m < from_ || m >= close_) return 0;
    for (uint32_t q = from_; q <= m; ++q) {
      if (IsBracket(line[q])) return 0;
    }
    return close_;
  }
  const OpenRun& Run() const { return run_; }

 private:
  uint32_t from_ = 0;
  uint32_t close_ = 0;
  OpenRun run_;
};

// The end of the operand right of the operator at n; a space that ends it is
// erased, so x^2 +1 gives x^{2}+1.
OperandEnd TakeRightOperand(T2TString& line, uint32_t n, const GroupMemo& memo) {
  OperandEnd scan;
  scan.end = memo.Lookup(line, n);
  if (scan.end != 0) {
    scan.stopAtDepthZero = true;
    // Both memos end at the same "}"; [n, close) is clean when the run holds n.
    scan.cleanFrom = memo.Run().Covers(n) ? n : scan.end;
  } else {
    scan = RightOperandEndWithDepth(line, n, OperandEndMode::EndAtBlank, memo.Run());
  }
  if (IsSpace(line, scan.end)) line.erase(scan.end, 1);
  return scan;
}

// Rewrites numerator/denominator around the "/" at n as \frac{..}{..}; a space
// before the numerator is erased (1 + 2/3 gives 1 +\frac{2}{3}). Returns the
// position of the "{" that opens the denominator, so that a "/" inside it is
// converted next and fractions nest to the right.
uint32_t BuildFraction(T2TString& line, uint32_t n, GroupMemo& memo) {
  uint32_t f = LeftOperandStart(line, n);
  if (f > 0 && IsSpace(line, f - 1)) {
    line.erase(f - 1, 1);
    --f;
    --n;
    memo.Clear();
  }
  const OperandEnd scan = TakeRightOperand(line, n, memo);
  const uint32_t e = scan.end;
  // Edited in place from the right, with no copy of the operands: a chain of
  // fractions would otherwise copy the rest of the line for every "/".
  line.insert(e, 1, kGroupClose);
  line.replace(n, 1, kFracBetween);
  line.insert(f, kFracOpen);
  // Everything from the "/" on moved right by the same amount.
  const uint32_t opener = n + LengthOf(kFracOpen) + LengthOf(kFracBetween) - 1;
  memo.Set(scan, opener + 1, e + (opener - n));
  return opener;
}

// Braces the script after the "^" or "_" at n; returns the position of its "{".
uint32_t BuildScript(T2TString& line, uint32_t n, GroupMemo& memo) {
  const OperandEnd scan = TakeRightOperand(line, n, memo);
  line.insert(scan.end, 1, kGroupClose);
  const uint32_t opener = n + 1;
  line.insert(opener, 1, kGroupOpen);
  memo.Set(scan, opener + 1, scan.end + 1);
  return opener;
}

// Rewrites the root sign at n and its radicand as \sqrt{..}; returns the
// position of the "{".
uint32_t BuildRoot(T2TString& line, uint32_t n, GroupMemo& memo) {
  const OperandEnd scan = TakeRightOperand(line, n, memo);
  line.insert(scan.end, 1, kGroupClose);
  line.replace(n, 1, kSqrtOpen);
  const uint32_t opener = n + LengthOf(kSqrtOpen) - 1;
  memo.Set(scan, opener + 1, scan.end + (opener - n));
  return opener;
}

// The number of U+0020 units from p on, and before p.
uint32_t SpacesFrom(const T2TString& line, uint32_t p) {
  uint32_t i = p;
  while (IsSpace(line, i)) ++i;
  return i - p;
}
uint32_t SpacesBefore(const T2TString& line, uint32_t p) {
  uint32_t i = p;
  while (i > 0 && IsSpace(line, i - 1)) --i;
  return p - i;
}

// How many spaces one space pass removes from the run of spaces [a, b): one for an
// operator before it, one for a "/" after it that is not the last unit.
uint32_t RemovalRate(const T2TString& line, uint32_t a, uint32_t b) {
  uint32_t rate = 0;
  if (a > 0 && IsSpacedOperator(line[a - 1])) ++rate;
  if (b + 1 < line.Length() && line[b] == u'/') ++rate;
  return rate;
}

uint64_t PassesToEmpty(uint32_t spaces, uint32_t rate) {
  return rate == 0 ? 0 : (uint64_t{spaces} + rate - 1) / rate;
}

// The space passes after which the operator at o no longer waits: its runs of
// spaces are gone, or (for a "/" followed by spaces to the end of the line) it
// has become the last unit, which the grouping pass never acts on.
uint64_t PassesUntilFree(const T2TString& line, uint32_t o) {
  const uint32_t after = SpacesFrom(line, o + 1);
  const uint64_t afterPasses = PassesToEmpty(after, RemovalRate(line, o + 1, o + 1 + after));
  if (line[o] != u'/' || o + 1 + after == line.Length()) return afterPasses;
  const uint32_t before = SpacesBefore(line, o);
  return std::max(afterPasses, PassesToEmpty(before, RemovalRate(line, o - before, o)));
}

// Makes `passes` space passes at once: every run of spaces loses its removal rate
// times `passes` spaces. Valid while no operator stops waiting, since until
// then the neighbours of every run stay the same.
void RemoveSpacesOfPasses(T2TString& line, uint64_t passes) {
  std::u16string out;
  out.reserve(line.size());
  for (uint32_t i = 0; i < line.Length();) {
    if (!IsSpace(line, i)) {
      out += line[i++];
      continue;
    }
    const uint32_t b = i + SpacesFrom(line, i);
    const uint64_t removed = std::min<uint64_t>(b - i, passes * RemovalRate(line, i, b));
    out.append(static_cast<size_t>(b - i - removed), u' ');
    i = b;
  }
  line.assign(out);
}

// After a grouping pass that only found operators waiting for spaces to go, the
// repetitions that follow change nothing but those spaces until the first
// waiting operator is free. Each would walk the whole line to remove one space
// per operator side, so an operator followed by thousands of spaces would cost
// thousands of walks; all but the last of these repetitions are made here at
// once, with the same result.
void SkipIdleRepetitions(T2TString& line) {
  uint64_t fewest = std::numeric_limits<uint64_t>::max();
  for (uint32_t n = 0; n + 1 < line.Length(); n = line.NextTokenAfter(n)) {
    const char16_t u = line[n];
    const bool waits = IsSpacedOperator(u) &&
                       (IsSpace(line, n + 1) || (u == u'/' && n > 0 && IsSpace(line, n - 1)));
    if (waits) fewest = std::min(fewest, PassesUntilFree(line, n));
  }
  if (fewest != std::numeric_limits<uint64_t>::max() && fewest > 1) {
    RemoveSpacesOfPasses(line, fewest - 1);
  }
}

}  // namespace

GroupingOutcome GroupOperators(T2TString& line) {
  GroupingOutcome outcome;
  GroupMemo memo;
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
      n = BuildFraction(line, n, memo);
      outcome.edited = true;
    } else if (u == kRootSign) {
      n = BuildRoot(line, n, memo);
      outcome.edited = true;
    } else if (line[n + 1] != u'{') {
      n = BuildScript(line, n, memo);
      outcome.edited = true;
    }
  }
  return outcome;
}

bool RemoveOperatorSpaces(T2TString& line) {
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
    const GroupingOutcome outcome = GroupOperators(line);
    if (!outcome.retry) return;
    if (!outcome.edited) SkipIdleRepetitions(line);
    const bool removed = RemoveOperatorSpaces(line);
    // Cannot happen (the space pass removes a space beside every operator the grouping pass left
    // waiting), but a repetition that changes nothing would never end.
    if (!outcome.edited && !removed) return;
  }
}

}  // namespace text2tex
