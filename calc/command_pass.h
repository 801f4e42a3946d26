// The first pass of every level: each command with all its arguments inside
// the level goes to its handler; a command the handler refuses is wrapped
// with its arguments in braces and printed as written.
#pragma once

#include <cstdint>

#include "calc/ct_string.h"
#include "calc/level_end.h"

namespace calc {

// `found`: the level's end as FindLevelEnd finds it. Returns true when an
// edit reshaped the brackets of the line beyond the command it replaced, so
// that enclosing levels must find their ends again.
// Ends early, with the line as far as it was rewritten, when the stop check
// says stop after a sum or an integral.
bool CommandPass(CTString& line, uint32_t start, FoundEnd found);

}  // namespace calc
