// Sums and integrals written as Σ lower upper summand and ∫ lower upper
// integrand differential, their parts separated by blanks. Each sign becomes
// a \sum or \int with braced limits, and the whole is one group:
// Σ i=1 n i^{2} gives {\sum_{i=1}^{n}{i^{2}}}, ∫ 0 1 x^{2}dx gives
// {\int_{0}^{1}{x^{2}}{dx}}. A sign whose parts run out stays as far as it
// got. The scan goes on inside the new group, so a sum or integral inside a
// limit, summand or integrand is converted when the scan reaches it.
#pragma once

#include "text2tex/t2t_string.h"

namespace text2tex {

// Converts every sum and integral sign of the line; a sign in the last unit
// is left.
void ConvertSumsAndIntegrals(T2TString& line);

}  // namespace text2tex
