// Brace tidying of a line after substitution.
#pragma once

#include "calc/ct_string.h"

namespace calc {

// Removes doubled braces around the same content ({{x}} becomes {x}) and
// empties a line that holds no token.
void TidyLine(CTString& line);

}  // namespace calc
