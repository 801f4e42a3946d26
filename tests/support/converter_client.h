// Drives the text-to-TeX converter through the exported C functions only, as
// a host does: Init, one SetCode per unit, Convert, then read the result unit
// by unit.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// Feeds UTF-16 units to the live converter instance.
void FeedConverter(std::u16string_view units);
// Reads the whole result through GetResultCodeSize / GetResultCode.
std::u16string DrainConverter();
// Init, feed, Convert, drain.
std::u16string ConvertUnits(std::u16string_view units);
// As ConvertUnits, for UTF-8 text.
std::string ConvertText(std::string_view utf8);

}  // namespace testsupport
