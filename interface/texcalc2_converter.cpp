// The text-to-TeX function of the handle interface: one converter instance
// per call, so that calls on different threads share nothing.
#include <cstdlib>
#include <cstring>
#include <string>

#include "interface/handle_guard.h"
#include "interface/texcalc2.h"
#include "text/utf.h"
#include "text/utf8_lines.h"
#include "text2tex/text2tex.h"

namespace {

std::string ToTex(std::string_view utf8) {
  text2tex::Text2Tex converter;
  for (const char16_t unit : text::LinesAsUnits(utf8, text::LineSpans(utf8))) {
    converter.AppendUnit(unit);
  }
  converter.Convert();
  return text::Utf16ToUtf8(converter.result.Units());
}

}  // namespace

extern "C" {

texcalc_status texcalc_to_tex(const char* text, size_t length, char** tex, size_t* tex_length) {
  if (tex != nullptr) *tex = nullptr;
  if (tex == nullptr || tex_length == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  *tex_length = 0;
  std::string_view input;
  const texcalc_status checked = api::CheckText(text, length, &input);
  if (checked != TEXCALC_OK) return checked;
  return api::GuardedStatus([&] {
    const std::string converted = ToTex(input);
    // Allocated with malloc, as texcalc_free releases it.
    auto* copy = static_cast<char*>(std::malloc(converted.size() + 1));
    if (copy == nullptr) return TEXCALC_ERROR_OUT_OF_MEMORY;
    std::memcpy(copy, converted.c_str(), converted.size() + 1);
    *tex = copy;
    *tex_length = converted.size();
    return TEXCALC_OK;
  });
}

}  // extern "C"
