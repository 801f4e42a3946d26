// The binding of a sum's or an integral's variable: its letters become one
// name reference, in the command and in the body, so that no definition of
// the same letters is put in for it while the body is evaluated.
#pragma once

#include <cstdint>

#include "calc/ct_string.h"

namespace calc {

// Where a variable stands: its letters first .. end-1 (or, when the code at
// first is already a name reference, that name), and the codes from .. to-1
// that a new name reference replaces.
struct VariableSpan {
  uint32_t first;
  uint32_t end;
  uint32_t from;
  uint32_t to;
};

// Binds the variable at `span`: letters that are not a name yet become one in
// place of from .. to-1, and every occurrence of the letters in the body group
// at `body` becomes that name in braces. Returns whether the line changed (the
// positions after `from` may then have moved) and leaves the name's code in
// `name`; nothing is changed and `name` stays 0 when the letters are not all
// symbols or the name list is full.
bool BindVariable(CTString& line, const VariableSpan& span, uint32_t body, char32_t& name);

}  // namespace calc
