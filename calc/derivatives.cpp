// Difference quotients and the rewrite of partial derivatives.
//
// A difference quotient is an attempt: it may fail because the function
// still holds an undefined variable, and then it is tried again in the next
// cycle of the driver. A failed attempt must leave no trace, so what it can
// change (the line, its numbers and the counts of the context, see
// line_snapshot.h) is saved first and put back afterwards; an attempt costs
// in proportion to its line, not to the numbers of the whole calculation.
//
// Substituting the step and evaluating the groups through the passes costs
// far more than the arithmetic of the quotient, so the attempts that can be
// shown to end the same way take shorter paths: one sure to keep a symbol is
// given up before anything is saved, one whose groups read into a program is
// computed by it, and a fraction alone in its level whose numerator holds the
// name only in powers, sums and differences is computed before the evaluator
// evaluates its groups with the name still a symbol.
#include "calc/derivatives.h"

#include <algorithm>
#include <vector>

#include "calc/cancel.h"
#include "calc/codes.h"
#include "calc/context.h"
#include "calc/evaluate.h"
#include "calc/line_snapshot.h"
#include "calc/prepared_body.h"
#include "calc/quotient.h"
#include "calc/scan.h"
#include "calc/scratch_copy.h"
#include "calc/substitute.h"
#include "text/debug_assert.h"

namespace calc {

namespace {

// Evaluates the content of the group at p. A single token is left alone:
// evaluating from it would run the passes over the rest of its level.
void EvaluateGroup(CTString& line, uint32_t p) {
  if (IsGroupOpener(line.At(p))) Evaluate(line, FirstInnerToken(line, p));
}

// Keeps sums in the numerator from being flushed to zero while it lives.
class FlushSuppression {
 public:
  explicit FlushSuppression(CTString& line) : line_(line) { ++line_.flushSuppress; }
  ~FlushSuppression() { --line_.flushSuppress; }
  FlushSuppression(const FlushSuppression&) = delete;
  FlushSuppression& operator=(const FlushSuppression&) = delete;

 private:
  CTString& line_;
};

// Whether the numerator from num, once the step stands in it, is sure to
// keep a symbol however it is evaluated, so that the quotient cannot become a
// number and evaluating it would only be undone (the commonest case: the
// variable has no value yet). No pass drops a symbol (the evaluator's test on
// random lines holds it to that): only commands bind one (a sum's index) and
// square brackets hide one. Skipping must also lose no other trace of the
// attempt: no division that could note a zero divisor, a denominator that is
// the step alone, room in the number table for whatever the passes would
// append, and a nest far from the nesting bound. It is asked before the step
// is put in, so that a line it skips is not even copied: each difference
// name counts as the group {H} of the step it becomes, and the table and the
// numerator as the substitution leaves them, with the step, a fresh slot for
// each of those groups and one for the denominator's.
bool KeepsASymbol(const CTString& line, uint32_t num, uint32_t end, char32_t name,
                  bool stepAloneBelow) {
  if (!stepAloneBelow) return false;
  constexpr int32_t kNestMargin = 8;
  int32_t depth = line.openLevels;
  int64_t names = 0;
  bool symbol = false;
  for (uint32_t i = num; i < end; ++i) {
    const char32_t code = line[i];
    if (IsCommandCode(code) || code == U'[' || code == U'/' || code == kDivide) return false;
    if (code == name) {
      ++names;
      if (depth + 1 + kNestMargin >= kMaxNestingDepth) return false;
    } else if (IsGroupOpener(code)) {
      if (++depth + kNestMargin >= kMaxNestingDepth) return false;
    } else if (IsClosingBracket(code)) {
      --depth;
    } else if (!symbol) {
      symbol = ClassifyOperand(line, i) == OperandKind::kSymbol;
    }
  }
  const int64_t count = line.Context().NumberCount() + 2 + names;
  const int64_t length = int64_t{end - num} + 2 * names;
  return symbol && count + length < int64_t{line.Context().NumberCapacity()};
}

// The end of the numerator at num, which the denominator at den follows as
// its next operand: only blanks lie between the two, so a closing bracket
// right before den ends the numerator there, found without walking it.
uint32_t NumeratorEnd(const CTString& line, uint32_t num, uint32_t den) {
  TEXCALC_ASSERT(den == NextOperand(line, num));
  if (den <= num + 1 || den > line.Length() || !IsClosingBracket(line[den - 1])) {
    return OperandEnd(line, num);
  }
  TEXCALC_ASSERT(line.Length() > text::kRescanCheckLength || den == OperandEnd(line, num));
  return den;
}

// Whether the denominator at den holds the difference name alone.
bool NameAlone(const CTString& line, uint32_t den) {
  const uint32_t u = FirstInnerToken(line, den);
  return u > den && ExpressionEnd(line, u) == u + 1;
}

// The value of the group at p with the difference name for the step, as
// substituting the step and evaluating the group would leave it, computed by
// the group's program (prepared_body.h) without touching the line; nothing
// when the program does not take the group or refuses an operation, and when
// evaluating it might take another path: the nesting bound near or reached.
std::optional<Decimal> ValueByProgram(CTString& line, uint32_t p, char32_t name) {
  if (!IsGroupOpener(line.At(p))) return std::nullopt;
  std::optional<PreparedBody> prepared = PreparedBody::Prepare(line, p, name);
  if (!prepared || !prepared->Applies(line)) return std::nullopt;
  return prepared->Value(line, DifferenceStep());
}

// Whether the table has room for the numbers substituting the step appends:
// the step and a fresh slot for each difference name in from .. to-1.
bool RoomForTheStep(const CTString& line, char32_t name, uint32_t from, uint32_t to) {
  int64_t count = int64_t{line.Context().NumberCount()} + 1;
  for (uint32_t i = from; i < to; ++i) count += line[i] == name ? 1 : 0;
  return count <= int64_t{line.Context().NumberCapacity()};
}

// Writes the quotient into the line as substituting the step and the fraction
// handler would leave it, without substituting: the step is appended to the
// table, and each difference name from num to `end` (all symbols the
// substitution replaces, since the programs read no square bracket) takes a
// fresh slot holding it, in order; the quotient goes into the slot of the
// first number of the numerator so substituted, whose code replaces the
// fraction, which ends at `end`.
void WriteQuotient(CTString& line, uint32_t c, uint32_t num, uint32_t end, char32_t name,
                   const Decimal& quotient) {
  CalcContext& context = line.Context();
  context.AppendNumber(DifferenceStep());
  char32_t code = 0;
  for (uint32_t i = num; i < end; ++i) {
    const char32_t at = line[i];
    if (at == name && ClassifyOperand(line, i) == OperandKind::kSymbol) {
      const char32_t fresh = context.AppendNumber(DifferenceStep());
      if (code == 0) code = fresh;
    } else if (code == 0 && IsNumberRef(at)) {
      code = at;
    }
  }
  *context.NumberSlot(code) = quotient;
  line.replace(c, end - c, 1, code);
  line.approximate = 1;
}

// The quotient computed by the programs of numerator and denominator and
// written into the line; false, with the line untouched, whenever the
// programs cannot vouch for the result: evaluating the groups then decides.
bool QuotientByProgram(CTString& line, uint32_t c, uint32_t num, uint32_t den, char32_t name) {
  const uint32_t end = OperandEnd(line, den);
  if (CancelRequested(line) || !RoomForTheStep(line, name, num, end)) return false;
  std::optional<Decimal> numerator;
  {
    FlushSuppression suppress(line);
    numerator = ValueByProgram(line, num, name);
  }
  if (!numerator) return false;
  // The commonest denominator, the step alone, is the step once evaluated.
  std::optional<Decimal> quotient;
  if (NameAlone(line, den)) {
    quotient = FiniteQuotientByStep(*numerator);
  } else if (const std::optional<Decimal> denominator = ValueByProgram(line, den, name)) {
    quotient = FiniteQuotient(*numerator, *denominator);
  }
  if (!quotient) return false;
  WriteQuotient(line, c, num, end, name, *quotient);
  return true;
}

}  // namespace

bool DifferenceQuotientAhead(CTString& line, uint32_t start) {
  const uint32_t c = Next(line, start);
  if (c >= line.Length() || !IsCommand(line[c], Command::kFrac)) return false;
  const uint32_t num = After(line, c);
  if (num >= line.Length() || !IsGroupOpener(line[num])) return false;
  const uint32_t den = NextOperand(line, num);
  if (den >= line.Length() || !StartsWithDifferenceName(line, den) || !NameAlone(line, den)) {
    return false;
  }
  // Alone in its level: the level ends with the denominator.
  const uint32_t end = OperandEnd(line, den);
  const uint32_t after = Next(line, end);
  if (after < line.Length() && !IsClosingBracket(line[after])) return false;
  const char32_t name = line[FirstInnerToken(line, den)];
  if (CancelRequested(line) || !RoomForTheStep(line, name, num, end)) return false;
  std::optional<PreparedBody> prepared = PreparedBody::Prepare(line, num, name);
  if (!prepared || !prepared->Applies(line) || !prepared->VariableOnlyInPowersAndSums()) {
    return false;
  }
  const std::optional<Decimal> numerator =
      prepared->ValueKeepingVariableSums(line, DifferenceStep());
  if (!numerator) return false;
  const std::optional<Decimal> quotient = FiniteQuotientByStep(*numerator);
  if (!quotient) return false;
  WriteQuotient(line, c, num, end, name, *quotient);
  return true;
}

bool StartsWithDifferenceName(const CTString& line, uint32_t p) {
  const char32_t code = line.At(FirstInnerToken(line, p));
  if (!line.Context().HasName(code)) return false;
  const CodeString& text = line.Context().NameText(code);
  return !text.empty() && text.front() == kDelta;
}

bool DifferenceQuotientRefusedAtOnce(const CTString& line, uint32_t num, uint32_t den) {
  const char32_t name = line.At(FirstInnerToken(line, den));
  return KeepsASymbol(line, num, NumeratorEnd(line, num, den), name, NameAlone(line, den));
}

bool DifferenceQuotientHandler(CTString& line, uint32_t c, uint32_t num, uint32_t den) {
  if (DifferenceQuotientRefusedAtOnce(line, num, den)) return false;
  const char32_t name = line.At(FirstInnerToken(line, den));
  if (QuotientByProgram(line, c, num, den, name)) return true;
  return DifferenceQuotientByPasses(line, c, num, den);
}

bool DifferenceQuotientByPasses(CTString& line, uint32_t c, uint32_t num, uint32_t den) {
  const char32_t name = line.At(FirstInnerToken(line, den));
  const LineSnapshot saved(line);

  const char32_t step = line.Context().AppendNumber(DifferenceStep());
  SubstituteText(line, CodeString(1, name), CodeString(1, step), num, OperandEnd(line, den),
                 SubstituteMode::kEverywhere);
  {
    FlushSuppression suppress(line);
    EvaluateGroup(line, num);
  }
  const uint32_t d = NextOperand(line, num);
  EvaluateGroup(line, d);
  if (NumericQuotient(line, c, num, d)) {
    line.approximate = 1;
    return true;
  }
  saved.Restore(line);
  return false;
}

namespace {

// Whether the variable of a partial derivative, from q to the end of its
// level, is made of symbols and monomials only, with no number in it.
bool IsVariable(const CTString& line, uint32_t q) {
  const uint32_t end = ExpressionEnd(line, q);
  if (q >= end) return false;
  for (uint32_t u = q; u < end; u = NextOperand(line, u)) {
    const OperandKind kind = ClassifyOperand(line, u);
    if (kind != OperandKind::kSymbol && kind != OperandKind::kMonomial) return false;
  }
  for (uint32_t i = q; i < end; ++i) {
    if (IsNumberRef(line[i])) return false;
  }
  return true;
}

// Replaces the denominator group at den by one fragment holding its text, so
// that it is kept exactly as typed (nothing when the fragment list is full).
void KeepAsFragment(CTString& line, uint32_t den) {
  const uint32_t end = OperandEnd(line, den);
  const std::optional<char32_t> fragment =
      line.Context().FindOrAppendFragment(line.substr(den, end - den));
  if (fragment) line.replace(den, end - den, 1, *fragment);
}

// Replaces every name reference of the variable r .. end of its level by the
// name's letters and returns the symbols of the variable in order.
CodeString ExpandVariable(CTString& line, uint32_t r) {
  CodeString letters;
  // The end is found again only after a name was put in: a name's text may
  // hold brackets.
  uint32_t end = ExpressionEnd(line, r);
  for (uint32_t i = r; i < end;) {
    const char32_t code = line[i];
    if (line.Context().HasName(code)) {
      const CodeString text = line.Context().NameText(code);
      line.replace(i, 1, text);
      letters += text;
      i += static_cast<uint32_t>(text.size());
      end = ExpressionEnd(line, r);
      continue;
    }
    if (ClassifyOperand(line, i) == OperandKind::kSymbol) letters.push_back(code);
    ++i;
  }
  return letters;
}

// Appends a copy of f with fresh number slots, as copying its level does.
void AppendCopy(CTString& line, const CodeString& f) {
  const uint32_t at = line.Length();
  line.append(f);
  FreshenNumbers(line, at, line.Length());
}

// The numerator f(x+Δx)-(f) built at the line's end, where substituting
// sees the first copy of f alone, and taken away again: f the codes from the
// numerator's function to the end of its level, the variable's letters V, the
// difference name D. Both copies of f get fresh number slots.
CodeString NumeratorBySubstitution(CTString& line, const CodeString& f, const CodeString& letters,
                                   char32_t difference) {
  const uint32_t e0 = line.Length();
  AppendCopy(line, f);
  CodeString shifted;
  shifted.reserve(letters.size() + 3);
  shifted.push_back(U'(');
  shifted += letters;
  shifted.push_back(U'+');
  shifted.push_back(difference);
  shifted.push_back(U')');
  SubstituteText(line, letters, shifted, e0, line.Length(), SubstituteMode::kEverywhere);
  line.append(U"-(");
  AppendCopy(line, f);
  line.push_back(U')');
  CodeString numerator = line.substr(e0);
  line.erase(e0);
  return numerator;
}

// Appends the code to `out`, a number reference with a fresh slot holding its
// value, as copying an expression gives it.
void AppendFresh(CalcContext& context, CodeString& out, char32_t code) {
  if (!IsNumberRef(code)) {
    out.push_back(code);
    return;
  }
  const Decimal* slot = context.NumberSlot(code);
  out.push_back(slot ? context.AppendNumber(*slot) : kTableFullMark);
}

// Whether the substitution into the first copy of f at `p` replaces every
// code of a variable of one letter: a symbol, and no square bracket in f to
// hide an occurrence.
bool ShiftsEveryLetter(const CTString& line, uint32_t p, const CodeString& f,
                       const CodeString& letters) {
  if (letters.size() != 1 || f.find_first_of(U"[]") != CodeString::npos) return false;
  const size_t at = f.find(letters.front());
  return at != CodeString::npos &&
         ClassifyOperand(line, p + static_cast<uint32_t>(at)) == OperandKind::kSymbol;
}

// The numerator as NumeratorBySubstitution builds it, written at once for a
// variable of one letter that ShiftsEveryLetter: each code of the letter in
// the first copy becomes the group {(V+D)}, and the numbers of the first
// copy, then of the second, take their fresh slots in order.
CodeString NumeratorOfOneLetter(CTString& line, const CodeString& f, char32_t letter,
                                char32_t difference) {
  CalcContext& context = line.Context();
  CodeString numerator;
  const auto letters = static_cast<size_t>(std::count(f.begin(), f.end(), letter));
  numerator.reserve(2 * f.size() + 6 * letters + 3);
  for (const char32_t code : f) {
    if (code == letter) {
      numerator.append({U'{', U'(', letter, U'+', difference, U')', U'}'});
    } else {
      AppendFresh(context, numerator, code);
    }
  }
  numerator.append(U"-(");
  for (const char32_t code : f) AppendFresh(context, numerator, code);
  numerator.push_back(U')');
  return numerator;
}

#ifdef TEXCALC_ASSERTIONS
// Whether NumeratorOfOneLetter gives what NumeratorBySubstitution gives: the
// same codes, and the same values in the slots they take. The substitution
// runs first, its slots are given back, and the direct build takes them again.
bool SameNumerator(CTString& line, const CodeString& f, char32_t letter, char32_t difference) {
  CalcContext& context = line.Context();
  const int32_t count = context.NumberCount();
  uint64_t& refused = context.Run().refusedNumbers;
  const uint64_t refusedBefore = refused;
  const CodeString expected = NumeratorBySubstitution(line, f, CodeString(1, letter), difference);
  std::vector<Decimal> values;
  for (int32_t i = count; i < context.NumberCount(); ++i) {
    values.push_back(*context.NumberSlot(NumberRefCode(static_cast<uint32_t>(i))));
  }
  const uint64_t refusedBySubstitution = refused;
  context.TruncateNumbers(count);
  refused = refusedBefore;
  const CodeString direct = NumeratorOfOneLetter(line, f, letter, difference);
  bool same = direct == expected && refused == refusedBySubstitution &&
              context.NumberCount() - count == static_cast<int32_t>(values.size());
  for (size_t i = 0; same && i < values.size(); ++i) {
    const auto index = static_cast<uint32_t>(count) + static_cast<uint32_t>(i);
    const Decimal* slot = context.NumberSlot(NumberRefCode(index));
    same = slot != nullptr && (*slot == values[i] || (boost::multiprecision::isnan(*slot) &&
                                                 boost::multiprecision::isnan(values[i])));
  }
  context.TruncateNumbers(count);
  refused = refusedBefore;
  return same;
}
#endif

// Rewrites the fraction into \frac{f(x+Δx)-(f)}{Δx}, f starting at p.
void RewriteAsDifferenceQuotient(CTString& line, uint32_t num, uint32_t den, uint32_t p,
                                 const CodeString& f, const CodeString& letters,
                                 char32_t difference) {
  CodeString numerator;
  if (ShiftsEveryLetter(line, p, f, letters)) {
#ifdef TEXCALC_ASSERTIONS
    TEXCALC_ASSERT(SameNumerator(line, f, letters.front(), difference));
#endif
    numerator = NumeratorOfOneLetter(line, f, letters.front(), difference);
  } else {
    numerator = NumeratorBySubstitution(line, f, letters, difference);
  }
  line.replace(den + 1, ExpressionEnd(line, den + 1) - (den + 1), 1, difference);
  line.replace(num + 1, ExpressionEnd(line, num + 1) - (num + 1), numerator);
}

// Whether the rewritten line stays within kMaxRewrittenLength: f twice, and
// each occurrence of the variable in the first copy grows by "{(+Δx)}".
bool RewriteFits(const CTString& line, const CodeString& f, const CodeString& letters) {
  uint64_t occurrences = 0;
  for (size_t at = f.find(letters); at != CodeString::npos; at = f.find(letters, at + 1)) {
    ++occurrences;
  }
  const uint64_t grown = uint64_t{line.Length()} + 2 * f.size() + 5 * occurrences + 8;
  return grown <= kMaxRewrittenLength;
}

}  // namespace

bool PartialDerivativeHandler(CTString& line, uint32_t c, uint32_t num, uint32_t den) {
  if (!IsGroupOpener(line.At(num)) || !IsGroupOpener(line.At(den))) return false;
  const uint32_t p = Next(line, FirstInnerToken(line, num) + 1);
  const uint32_t q = Next(line, FirstInnerToken(line, den) + 1);
  if (ClassifyOperand(line, p) == OperandKind::kNumber &&
      NextOperand(line, p) >= ExpressionEnd(line, p)) {
    const char32_t zero = line.Context().AppendNumber(Decimal(0));
    line.replace(c, OperandEnd(line, c) - c, 1, zero);
    return true;
  }
  if (!IsVariable(line, q)) {
    KeepAsFragment(line, den);
    return false;
  }
  const uint32_t r = FirstInnerToken(line, q);
  const CodeString letters = ExpandVariable(line, r);
  if (letters.empty()) return false;
  // The function: its level from p, which the variable after it leaves as it was.
  const CodeString f = line.substr(p, ExpressionEnd(line, p) - p);
  if (f.find(letters) == CodeString::npos) {
    if (const std::optional<char32_t> name = NameFor(line.Context(), letters)) {
      line.replace(r, ExpressionEnd(line, r) - r, 1, *name);
    }
    return false;
  }
  if (!RewriteFits(line, f, letters)) return false;
  const std::optional<char32_t> difference = NameFor(line.Context(), kDelta + letters);
  if (!difference) return false;
  RewriteAsDifferenceQuotient(line, num, den, p, f, letters, *difference);
  return true;
}

}  // namespace calc
