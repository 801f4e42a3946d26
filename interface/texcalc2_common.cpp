// The parts of the handle interface that belong to no service: versions,
// status texts and the release of text handed to the caller.
#include <cstdlib>

#include "interface/texcalc2.h"

extern "C" {

int32_t texcalc_version_number(void) { return TEXCALC_VERSION_NUMBER; }

const char* texcalc_version(void) { return TEXCALC_VERSION_STRING; }

const char* texcalc_status_text(int32_t status) {
  switch (status) {
    case TEXCALC_OK: return "ok";
    case TEXCALC_ERROR_NULL_ARGUMENT: return "a required pointer is null";
    case TEXCALC_ERROR_INVALID_UTF8: return "the text is not valid UTF-8";
    case TEXCALC_ERROR_INVALID_ARGUMENT: return "an argument is outside its range";
    case TEXCALC_ERROR_OUT_OF_RANGE: return "the index is out of range";
    case TEXCALC_ERROR_OUT_OF_MEMORY: return "out of memory";
    case TEXCALC_ERROR_CANCELLED: return "cancelled";
    case TEXCALC_ERROR_WRONG_ORDER: return "called in the wrong order";
    case TEXCALC_ERROR_EMPTY: return "the text has nothing to lay out";
    case TEXCALC_ERROR_CALLBACK: return "the callback reported a failure";
    case TEXCALC_ERROR_INTERNAL: return "internal error";
    default: return "unknown status";
  }
}

// Text handed to the caller is allocated with malloc, so that it can be
// released here whatever allocator the host uses.
void texcalc_free(void* memory) { std::free(memory); }

}  // extern "C"
