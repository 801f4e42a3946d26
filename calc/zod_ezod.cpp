#include "calc/zod_ezod.h"

#include <cstddef>

namespace calc {

namespace {

constexpr size_t kFirstRoom = 32;

}  // namespace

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
  CTString& line = lines.back();
  // A line that outgrows the string's own room gets room for a typical line
  // at once rather than growing step by step.
  if (line.size() == line.capacity() && line.capacity() < kFirstRoom) line.reserve(kFirstRoom);
  line.push_back(static_cast<char32_t>(unit));
  return true;
}

}  // namespace calc
