// Writing an evaluated line back as TeX. Three passes over the line: the
// texts behind fragment and name references are put back (and the codes
// inside them in turn), then the result mark and the command codes, then the
// numbers, written plainly or as {mantissa×10^{exponent}} under the number
// format of the line's calculation. Codes no pass names stay as they are.
#pragma once

#include <cstdint>

#include "calc/ct_string.h"
#include "calc/decimal.h"

namespace calc {

// How results are written: the classic style of the 22 functions, or the
// standard style, which keeps the typed text and writes TeX that every
// renderer reads.
enum class OutputStyle : uint8_t { kClassic, kStandard };

// Rewrites the whole line as TeX text, the commands under the style's names.
void WriteLineAsTex(CTString& line, OutputStyle style = OutputStyle::kClassic);

// Replaces the number reference at `position` by its text under the
// calculation's format and returns the position after the inserted text. A code
// that names no slot in use stays and the result is position + 1.
uint32_t WriteNumber(CTString& line, uint32_t position);

// The text of one number under a number format: with the power of ten when
// the value is large or small enough to need one (in the classic style one
// brace group {m×10^{e}}, in the standard style m \times 10^{e}), else the
// fixed text with trailing zeros (and a bare point) removed.
CodeString NumberText(const Decimal& value, const NumberFormat& format,
                      OutputStyle style = OutputStyle::kClassic);

// Scales `value` in place to a mantissa m with 1 <= |m| < 10 and returns the
// exponent e with value = m × 10^e. Zero, infinities and not-a-number give 0
// and stay as they are. The exponent is found with the powers 10^(10^k), so
// the work grows with the number of digits of e, not with e.
int32_t ScaleToMantissa(Decimal& value);

}  // namespace calc
