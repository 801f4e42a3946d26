// Converting one line of plain-text mathematics to TeX, in place, in five
// phases that each scan the whole line: function names to codes, operators,
// sums and integrals, function arguments, and function names written back.
// Nothing is parsed into a tree; each phase works on the text the previous one
// left, and every unit no phase rewrites passes through unchanged.
#pragma once

#include "text2tex/t2t_string.h"

namespace text2tex {

// Rewrites the line as TeX. Ends on any input, and the result is at most a
// fixed multiple of the line's length.
void ConvertLine(T2TString& line);

}  // namespace text2tex
