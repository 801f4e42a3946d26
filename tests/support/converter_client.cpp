/*
 * Runs one conversion at a time through global C calls that take no handle, widening UTF-8 text to
 * UTF-16 before it and narrowing the result after.
 */
#include "support/converter_client.h"

#include "support/utf.h"
#include "texcalc.h"

namespace testsupport {

void FeedConverter(std::u16string_view units) {
  for (const char16_t unit : units) DLL_text2tex_SetCode(unit);
}

std::u16string DrainConverter() {
  std::u16string out;
  // The size is asked again before each read, so the loop relies on a read shortening what
  // remains.
  while (DLL_text2tex_GetResultCodeSize() > 0) {
    out += static_cast<char16_t>(DLL_text2tex_GetResultCode());
  }
  return out;
}

std::u16string ConvertUnits(std::u16string_view units) {
  DLL_text2tex_Init();
  FeedConverter(units);
  DLL_text2tex_Convert();
  return DrainConverter();
}

std::string ConvertText(std::string_view utf8) { return ToUtf8(ConvertUnits(FromUtf8(utf8))); }

}  // namespace testsupport
