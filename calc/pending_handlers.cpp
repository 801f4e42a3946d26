// Handlers not built yet: each refuses, so its command stays as written.
// Each file that implements one removes it from here.
#include "calc/handlers.h"

namespace calc {

bool FractionHandler(CTString&, uint32_t, uint32_t, uint32_t) { return false; }
bool SquareRootHandler(CTString&, uint32_t, uint32_t) { return false; }
bool ElementaryFunctionHandler(CTString&, uint32_t, uint32_t) { return false; }
bool LogarithmHandler(CTString&, uint32_t, uint32_t) { return false; }
bool SummationHandler(CTString&, uint32_t, uint32_t, uint32_t, uint32_t) { return false; }
bool IntegrationHandler(CTString&, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
  return false;
}

}  // namespace calc
