// The operators of a converter line: "/" becomes \frac{..}{..}, "^" and "_"
// get a braced script, the root sign becomes \sqrt{..}, and "*" becomes ×.
// The grouping pass (GroupOperators) builds the groups of every operator with
// no space beside it and notes whether it met one with a space; the space pass
// (RemoveOperatorSpaces) then removes one space on each side of such an operator
// (before "/" only; a space before "^", "_" or the root sign stays). The two
// repeat until the grouping pass meets no such space.
#pragma once

#include "text2tex/t2t_string.h"

namespace text2tex {

struct GroupingOutcome {
  bool retry = false;   // an operator had a space beside it and was left
  bool edited = false;  // the pass changed the line
};

// One grouping pass over the line; the last unit is never acted on.
GroupingOutcome GroupOperators(T2TString& line);

// One space pass over the line; true when it removed a space.
bool RemoveOperatorSpaces(T2TString& line);

// Converts every operator of the line: the grouping and space passes
// repeated until the grouping pass finds no space beside an operator. Repetitions that would only remove spaces are made at once.
void ConvertOperators(T2TString& line);

}  // namespace text2tex
