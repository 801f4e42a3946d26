// What every function of the handle interface shares: the check of a text
// argument, and the guard that turns any exception into a status.
#pragma once

#include <cstddef>
#include <new>
#include <string_view>

#include "interface/texcalc2.h"
#include "text/utf.h"

namespace api {

// Runs `work`, which returns a status; running out of memory becomes
// TEXCALC_ERROR_OUT_OF_MEMORY and any other exception TEXCALC_ERROR_INTERNAL.
template <typename Work>
texcalc_status GuardedStatus(Work&& work) noexcept {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return TEXCALC_ERROR_OUT_OF_MEMORY;
  } catch (...) {
    return TEXCALC_ERROR_INTERNAL;
  }
}

// Checks a text argument: null with length 0 is the empty text, null with a
// length is a null argument, and the bytes must be strict UTF-8.
inline texcalc_status CheckText(const char* text, size_t length, std::string_view* out) {
  if (text == nullptr && length != 0) return TEXCALC_ERROR_NULL_ARGUMENT;
  const std::string_view bytes = text == nullptr ? std::string_view() : std::string_view(text, length);
  if (!text::IsValidUtf8(bytes)) return TEXCALC_ERROR_INVALID_UTF8;
  *out = bytes;
  return TEXCALC_OK;
}

}  // namespace api
