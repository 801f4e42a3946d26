#include "calc/zod_ezod.h"

#include "calc/cancel.h"

namespace calc {

ZodEzod::ZodEzod() : context(std::make_unique<CalcContext>()) {
  lines.push_back(NewLine());
  ClearCancel();
}

bool ZodEzod::AppendUnit(uint16_t unit) {
  if (unit == 10) {
    lines.push_back(NewLine());
    return true;
  }
  if (lines.empty()) lines.push_back(NewLine());
  lines.back().push_back(static_cast<char32_t>(unit));
  return true;
}

}  // namespace calc
