/*
 * Gives all callers a reference to one shared object.
 */
#include "calc/settings.h"

namespace calc {

ProcessSettings& Settings() {
  // Initialised once, even if first calls run concurrently.
  static ProcessSettings settings;
  return settings;
}

}  // namespace calc
