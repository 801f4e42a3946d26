// The text the host measures and draws for a label: a run as it stands; a
// command as its name without the backslash, except \sqrt, \sum, \int and
// \times, which are drawn as the symbols √, Σ, ∫ and ×.
#pragma once

#include <cstdint>

#include "label/tex_text.h"

namespace label {

// Writes the text of the label whose token starts at pos into buffer, at most
// bufferLength units and no terminating zero, and returns the number written.
// Writes nothing and returns 0 when bufferLength is below 1 or buffer is null.
int32_t WriteLabelText(const TexText& text, uint32_t pos, uint16_t* buffer,
                       int32_t bufferLength);

}  // namespace label
