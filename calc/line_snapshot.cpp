/*
 * Copies a line's state on construction and writes it back in Restore, which leaves the snapshot
 * unchanged, so one can serve several attempts.
 */
#include "calc/line_snapshot.h"

namespace calc {

LineSnapshot::LineSnapshot(const CTString& line)
    : codes_(line.Codes()),
      numberCount_(line.Context().NumberCount()),
      fragmentCount_(line.Context().Fragments().size()),
      nameCount_(line.Context().Names().size()) {
  CalcContext& context = line.Context();
  for (const char32_t c : codes_) {
    // A number referred to twice is stored twice with the same value, so the repeated write in
    // Restore is harmless.
    if (const Decimal* slot = context.NumberSlot(c)) values_.emplace_back(c, *slot);
  }
}

void LineSnapshot::Restore(CTString& line) const {
  CalcContext& context = line.Context();
  context.TruncateNumbers(numberCount_);
  context.TruncateLists(fragmentCount_, nameCount_);
  for (const auto& [code, value] : values_) {
    if (Decimal* slot = context.NumberSlot(code)) *slot = value;
  }
  line.Codes() = codes_;
}

}  // namespace calc
