// The interactive sheet: at a terminal, every line typed joins a worksheet,
// the whole sheet is calculated again and shown, so that a changed
// definition updates every line that uses it. Lines starting with ':' are
// commands (:help lists them).
#pragma once

#include "cli/arguments.h"

namespace cli {

// Runs the sheet until Ctrl-D or :quit; returns the exit status.
int RunInteractiveSheet(Arguments arguments);

}  // namespace cli
