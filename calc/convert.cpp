// Placeholder driver: joins the lines as they were typed. Replaced by the
// calculation driver.
#include "calc/cancel.h"
#include "calc/zod_ezod.h"

namespace calc {

bool ZodEzod::Convert(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  std::u16string out;
  if (!CancelRequested()) {
    for (const CTString& line : lines) {
      if (line.empty()) continue;
      for (char32_t c : line) out.push_back(static_cast<char16_t>(c));
      out.push_back(u'\n');
    }
    if (!out.empty()) out.pop_back();
  }
  result.Assign(std::move(out));
  lines.clear();
  return !CancelRequested();
}

}  // namespace calc
