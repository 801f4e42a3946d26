// The converter's exported functions: thin wrappers over the one live
// converter instance.
#include <memory>

#include "interface/guard.h"
#include "interface/texcalc.h"
#include "text2tex/text2tex.h"

namespace {

std::unique_ptr<text2tex::Text2Tex> converter;

}  // namespace

extern "C" {

void* DLL_text2tex_Init(void) { return api::Replace(converter); }

// Only the low 16 bits of unit are kept, so 0x1005C arrives as 0x005C. Without a converter the
// test stops before AppendUnit and the call returns false.
bool DLL_text2tex_SetCode(uint32_t unit) {
  return api::Guarded(
      false, [&] { return converter && converter->AppendUnit(static_cast<uint16_t>(unit)); });
}

bool DLL_text2tex_Convert(void) {
  return api::Guarded(false, [] { return converter && converter->Convert(); });
}

int32_t DLL_text2tex_GetResultCodeSize(void) {
  return api::Guarded(0, [] { return converter ? converter->result.Remaining() : 0; });
}

// Each call asks the result for its next unit. A 0 also comes back when there is no converter.
uint32_t DLL_text2tex_GetResultCode(void) {
  return api::Guarded(uint32_t{0}, [] {
    return converter ? uint32_t{converter->result.NextUnit()} : uint32_t{0};
  });
}

}  // extern "C"
