// Runs one calculator line end to end on a calculator instance of its own:
// reading, evaluation from the last result mark, and writing back as TeX,
// under a number format given by the caller, which the instance's calculation
// record holds as a Convert would store it.
#pragma once

#include <string>
#include <string_view>

#include "calc/settings.h"

namespace calc {

// The written line for a line of code points.
std::u32string CalculateOneLine(std::u32string_view text, const NumberFormat& format);

// The same for UTF-16 units, each taken as one code point of the same value
// (surrogate halves are not combined), as the calculator's input arrives;
// code points above U+FFFF in the written line keep their low 16 bits.
std::u16string CalculateOneLine(std::u16string_view text, const NumberFormat& format);

}  // namespace calc
