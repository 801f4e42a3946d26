// Fuzz target for the text-to-TeX converter: the whole input is UTF-8 text,
// sent one UTF-16 unit per call, converted, and read back to its end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/entry_point.h"
#include "fuzz/fuzz_input.h"
#include "support/utf.h"
#include "texcalc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzzinput::Require(DLL_text2tex_Init() != nullptr);
  for (char16_t unit : testsupport::FromUtf8(text)) {
    fuzzinput::Require(DLL_text2tex_SetCode(unit));
  }
  fuzzinput::Require(DLL_text2tex_Convert());
  const int32_t count = DLL_text2tex_GetResultCodeSize();
  fuzzinput::Require(count >= 0);
  for (int32_t i = 0; i < count; ++i) DLL_text2tex_GetResultCode();
  fuzzinput::Require(DLL_text2tex_GetResultCodeSize() == 0);
  fuzzinput::Require(DLL_text2tex_GetResultCode() == 0);
  return 0;
}
