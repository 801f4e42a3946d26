// Scanning routines over calculator lines. Evaluation is rewriting with no
// syntax tree, so every stage finds its operands with these scans: the end of
// an expression level (up to the first closing bracket without an opener), the
// end of one operand (a token, a bracket group, or a command with its argument
// groups), the first token inside nested groups, and the kind of an operand.
// Three independent depth counters are kept, one per bracket kind; kinds are
// never matched against each other. Every scan ends on any input: each step
// moves forward, and positions at or past the end read as the end.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/ct_string.h"

namespace calc {

enum class OperandKind : int32_t {
  kBlank = 0,
  kClosing = 1,
  kDigits = 2,
  kOperator = 3,
  kNumber = 4,
  kSymbol = 5,
  kMonomial = 6,
  kCompound = 7,
};

// Nested groups deeper than this are not descended into by FirstInnerToken
// (and not evaluated), so that scans over pathological nesting stay bounded.
constexpr int32_t kMaxNestingDepth = 256;

// The first token start at or after p (the length when there is none), and
// the first token start after p.
inline uint32_t Next(const CTString& line, uint32_t p) { return line.NextToken(p); }
inline uint32_t After(const CTString& line, uint32_t p) { return line.NextTokenAfter(p); }

// Inline: every scan asks these once per code.
inline bool IsOpeningBracket(char32_t c) { return c == U'{' || c == U'(' || c == U'['; }
inline bool IsClosingBracket(char32_t c) { return c == U'}' || c == U')' || c == U']'; }
inline bool IsGroupOpener(char32_t c) { return c == U'{' || c == U'('; }
inline bool IsBracket(char32_t c) { return IsOpeningBracket(c) || IsClosingBracket(c); }

// The 24 operator characters.
inline bool IsOperatorChar(char32_t c) {
  switch (c) {
    case U'=': case U'<': case U'>': case U'+': case U'-': case U'*': case U'/': case U'^':
    case U'_': case U'!': case 0xFF1D: case 0x2252: case 0xFF1C: case 0xFF1E: case 0x2266:
    case 0x2267: case 0xFF0B: case 0xFF0D: case 0x00B1: case 0x00D7: case 0x00F7:
    case 0xFF01: case 0x221A: case 0x2202:
      return true;
    default:
      return false;
  }
}
// Digits, full-width digits, . , U+FF0E: the codes that run into number tokens.
inline bool IsDigitClass(char32_t c) { return CTString::CharClass(c) == 2; }

// The end (exclusive) of the expression level that begins at p: the first
// closing bracket without an opener, or else the end of the last token that
// leaves all depths at zero.
uint32_t ExpressionEnd(const CTString& line, uint32_t p);
// The same, and whether every depth stands at zero at the end: then every
// span from an operand of the level to its end closes its brackets.
uint32_t ExpressionEnd(const CTString& line, uint32_t p, bool& closed);

// The end (exclusive) of the operand at p: one token or bracket group; for a
// command code the command with its argument groups (two for a fraction,
// three for a sum or an integral, one for the others).
uint32_t OperandEnd(const CTString& line, uint32_t p);

// The end of the group that opens at p, OperandEnd(p), and, when the group
// closes with a closer of its own kind that brings every depth back to zero
// and no closer before it ends its content, the end of its content's level,
// ExpressionEnd(After(p)): the position of that closer. One scan finds both.
struct GroupSpan {
  uint32_t end;
  bool closed = false;     // the content's level ends at `end - 1`
};
GroupSpan ScanGroup(const CTString& line, uint32_t p);

// Whether the bracket group that opens at p, at depth zero of a level, lies
// before the level's end: its depths return to zero, or a closing bracket
// without an opener ends the level, before the line ends.
bool InsideLevel(const CTString& line, uint32_t p);

// The next operand after the one at p: Next(OperandEnd(p)).
inline uint32_t NextOperand(const CTString& line, uint32_t p) {
  return Next(line, OperandEnd(line, p));
}

// For an opening { or (, the first token inside the innermost group reached
// through groups whose whole content is one nested group; otherwise p.
uint32_t FirstInnerToken(const CTString& line, uint32_t p);

// Encloses start .. end-1 in braces when that is two codes or more; returns
// whether it did (positions after start then move by one, after end by two).
bool WrapInBraces(CTString& line, uint32_t start, uint32_t end);

// WrapInBraces(start, e) for each of `ends` in turn, every e a position on the
// line before the first of these wraps, so that each group wraps the one
// before with what follows it up to e: {{{x+x}+x}+x}. The line is rebuilt
// from start to the last end at once, where wrapping one group at a time
// would move the rest of the line at every wrap.
void WrapInBracesRepeatedly(CTString& line, uint32_t start, const std::vector<uint32_t>& ends);

OperandKind ClassifyOperand(const CTString& line, uint32_t p);

// The kind of a group whose first inner token (FirstInnerToken) is u; for an
// opening bracket at p this is ClassifyOperand(p) with FirstInnerToken(p)
// already found (p itself for a square bracket).
OperandKind ClassifyGroupAt(const CTString& line, uint32_t u);

// ClassifyGroupAt(u) for a group whose content u..end-1 is not yet closed on
// the line: the end stands for its closing bracket. Whole operands that
// close their brackets make up the content.
OperandKind ClassifyContent(const CTString& line, uint32_t u, uint32_t end);

// Whether every code of from .. to-1 is a symbol (letters, names, fragments),
// and there is at least one.
bool AllSymbols(const CTString& line, uint32_t from, uint32_t to);

// The number slot of the operand at p: the slot of the number reference found
// by FirstInnerToken, or null.
Decimal* SlotAt(CTString& line, uint32_t p);

}  // namespace calc
