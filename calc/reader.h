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

#include <array>
#include <string_view>

#include "calc/codes.h"
#include "calc/ct_string.h"

namespace calc {

// One TeX command: the name read after a backslash, its code, and the text the
// writer puts back for the code.
struct CommandEntry {
  std::u32string_view name;
  Command command;
  std::u32string_view written;
};

// The fifteen commands in the order their names are tried: every name comes
// before any shorter name that is its beginning (sinh before sin). The inverse
// functions are read only in their long forms and written in their short ones.
inline constexpr std::array<CommandEntry, kCommandCount> kCommandTable = {{
    {U"frac", Command::kFrac, U"\\frac"},
    {U"sqrt", Command::kSqrt, U"\\sqrt"},
    {U"arcsin", Command::kAsin, U"\\asin"},
    {U"arccos", Command::kAcos, U"\\acos"},
    {U"arctan", Command::kAtan, U"\\atan"},
    {U"sinh", Command::kSinh, U"\\sinh"},
    {U"cosh", Command::kCosh, U"\\cosh"},
    {U"tanh", Command::kTanh, U"\\tanh"},
    {U"sin", Command::kSin, U"\\sin"},
    {U"cos", Command::kCos, U"\\cos"},
    {U"tan", Command::kTan, U"\\tan"},
    {U"log", Command::kLog, U"\\log"},
    {U"ln", Command::kLn, U"\\ln"},
    {U"sum", Command::kSum, U"\\sum"},
    {U"int", Command::kInt, U"\\int"},
}};

// Cuts a chain of equations after its first equation: when the top level of
// the line holds a second equals sign, the line is cut before it and the text
// from the first equals sign's right side to the end is returned, to become
// the next line. Returns an empty string when there is no chain.
CodeString SplitChain(CTString& line);

// Reads one line in place: the five steps below, in this order.
void ReadLine(CTString& line);

// Removes blanks (space and U+3000) between two number characters, so that
// 1 000 and 3 . 5 become one number token each.
void JoinNumberBlanks(CTString& line);

// Replaces a backslash followed by one of the fifteen command names by the
// command's code. Nothing is required after the name (\sinx is the sine of x);
// a backslash followed by no known name stays as typed.
void ReadCommands(CTString& line);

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
