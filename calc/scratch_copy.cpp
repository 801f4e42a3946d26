// A scratch copy lives at the end of the line, after everything else and a
// separating blank (so that it never joins the line's last token), so that
// evaluating it never shifts a position in front of it; it is erased again
// before the caller looks at the line.
#include "calc/scratch_copy.h"

#include <algorithm>

#include "calc/evaluate.h"
#include "calc/scan.h"
#include "calc/substitute.h"

namespace calc {

std::optional<char32_t> NameFor(CalcContext& context, const CodeString& letters) {
  const auto& names = context.Names();
  const auto found = std::find(names.begin(), names.end(), letters);
  if (found != names.end()) return kNameRefBase + static_cast<char32_t>(found - names.begin());
  return context.AppendName(letters);
}

std::optional<Decimal> EvaluateCopy(CTString& line, uint32_t body, char32_t variable,
                                    char32_t value, int32_t numberCount) {
  const uint32_t e0 = line.Length();
  line.push_back(U' ');
  const uint32_t start = e0 + 1;
  CopyExpression(line, body + 1, start);
  SubstituteText(line, CodeString(1, variable), CodeString(1, value), start, line.Length(),
                 SubstituteMode::kEverywhere);
  std::optional<Decimal> result;
  if (start < line.Length()) {
    Evaluate(line, start);
    const bool single = NextOperand(line, start) >= line.Length();
    if (single && ClassifyOperand(line, start) == OperandKind::kNumber) {
      if (const Decimal* slot = SlotAt(line, start)) result = *slot;
    }
  }
  line.erase(std::min(e0, line.Length()));
  line.Context().TruncateNumbers(numberCount);
  return result;
}

}  // namespace calc
