#include "calc/zod_ezod.h"

namespace calc {

ZodEzod::ZodEzod() : context(std::make_unique<CalcContext>()) { StartLine(); }

void ZodEzod::StartLine() {
  CTString line = NewLine();
  line.source = static_cast<uint32_t>(lines.size());
  lines.push_back(std::move(line));
}

bool ZodEzod::AppendUnit(uint16_t unit) {
  if (unit == 10) {
    StartLine();
    return true;
  }
  if (lines.empty()) StartLine();
  lines.back().push_back(static_cast<char32_t>(unit));
  return true;
}

}  // namespace calc
