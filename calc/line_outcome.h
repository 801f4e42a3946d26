// What became of each line of a calculation, decided once the cycles have
// ended and before the lines are written back. A line without a result mark
// was handed back as typed. A line whose result part (the codes after its
// last result mark) is one number, braces and blanks aside, was computed.
// Any other was not: for the reason noted on the line, or else because a
// name left in its result part has no value, or else because its result
// part could not be reduced to a number.
#pragma once

#include <vector>

#include "calc/ct_string.h"
#include "calc/zod_ezod.h"

namespace calc {

// The outcome of every line, in order, without the texts.
std::vector<WrittenLine> Outcomes(const std::vector<CTString>& lines);

// Moves the written texts of the lines into their outcomes.
void KeepTexts(std::vector<CTString>& lines, std::vector<WrittenLine>& written);

}  // namespace calc
