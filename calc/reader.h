// Reading TeX input into code strings. A line arrives as typed text, one code
// point per character; reading rewrites it in place so that the evaluator sees
// single codes for the things it works on: TeX commands become command codes,
// an equals sign that asks for a result becomes the result mark followed by a
// copy of the left side, subscripted names become fragment references, and
// numbers become number references. Everything else stays as typed.
//
// Every step moves forward through the line or replaces a stretch by a single
// code, so reading ends on any input; malformed brackets are not diagnosed
// (the scans stop at the first closing bracket without an opener).
#pragma once

#include <utility>
#include <vector>

#include "calc/codes.h"
#include "calc/ct_string.h"

namespace calc {

// Cuts a chain of equations after its first equation: when the top level of
// the line holds a second equals sign, the line is cut before it and the text
// from the first equals sign's right side to the end is returned, to become
// the next line. Returns an empty string when there is no chain.
CodeString SplitChain(CTString& line);

// The lines a chain of equations ends as, as [start, end) ranges of the line:
// what SplitChain gives when applied to the line and then to each rest in
// turn, found in one scan. A single range (the whole line) when there is no
// chain.
std::vector<std::pair<uint32_t, uint32_t>> ChainPieces(const CTString& line);

struct ReadOptions {
  // Read the wide dialect as well (see calc/dialect.h).
  bool wide = false;
};

// Reads one line in place: the typed TeX is brought into the forms the
// reader reads (ReadDialect), then the five steps below run in this order.
void ReadLine(CTString& line, const ReadOptions& options = {});

// Removes blanks (space and U+3000) between two number characters, so that
// 1 000 and 3 . 5 become one number token each.
void JoinNumberBlanks(CTString& line);

// Replaces a backslash followed by one of the command names by the command's
// code, trying the longest name first; `wide` adds the wide dialect's names.
// Nothing is required after the name (\sinx is the sine of x). A backslash
// followed by letters that begin no known name is an unknown command: the
// backslash and the letters become the fragment reference of that text. A
// backslash before anything else stays as typed.
void ReadCommands(CTString& line, bool wide = false);

// Turns the first top-level equals sign whose right side is empty, or begins
// with a square-bracket group, into the result mark followed by a blank and a
// copy of everything before it.
void MarkResult(CTString& line);

// Replaces an operand, "_" and the next operand by the fragment reference of
// their text without the blanks between them (x_1, x _ 1 and x_ 1 all give
// the fragment x_1). A command never takes a subscript this way. When the
// fragment list is full the text stays as typed.
void ReadSubscripts(CTString& line);

// Replaces every number token by a number reference. Commas are dropped as
// digit-group separators; full-width digits and the full-width stop become
// ASCII in the line. A text the parser rejects stays; a full number table
// puts "?" in place of the number.
void ReadNumbers(CTString& line);

}  // namespace calc
