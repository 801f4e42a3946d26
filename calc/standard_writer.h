// Writing a line in the standard style: the typed text stays as typed, and
// only what a result mark asks for is written after the equals sign that
// asked for it. A line without a result mark comes back as typed; when the
// calculator derived a value for a name from it (2x = 6 gives x = 3, a
// definition whose formula computes), the value is shown beside the typed
// text, after an arrow. What the writer puts in is TeX that KaTeX, MathJax
// and LaTeX all read.
#pragma once

#include <optional>
#include <string_view>

#include "calc/ct_string.h"
#include "calc/decimal.h"

namespace calc {

// Put after a result that a numerical approximation gave.
inline constexpr std::u32string_view kStandardApproximateMarker = U" \\quad(\\approx)";
// Stands between the typed text and what was derived from it.
inline constexpr std::u32string_view kDerivedSeparator = U" \\quad\\Rightarrow\\quad ";

// The value the result mark of an evaluated line asks for, when it became a
// number: a number reference, alone or in braces, after the mark, with at
// most a square-bracket group after it. Null when the line has no mark or
// the result is not a number.
const Decimal* ResultValue(CTString& evaluated);

// Drops from a typed line the value an earlier calculation derived from it:
// the separator and everything after it, with the blanks before it. The
// calculation writes the value anew, so a worksheet written in the standard
// style can be calculated again as often as wanted.
bool DropDerivedPart(CodeString& line);

// The standard-style text of a line: `typed` is the line as typed,
// `evaluated` the same line after evaluation (not yet written).
CodeString WriteStandardLine(CTString& evaluated, std::u32string_view typed, bool markApproximate);

}  // namespace calc
