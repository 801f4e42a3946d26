/*
 * Settles the variable's name code first, reusing an existing reference or putting a new one in
 * place of the letters, and then substitutes that code for the same letters throughout the body.
 */
#include "calc/bind_variable.h"

#include <optional>

#include "calc/scan.h"
#include "calc/scratch_copy.h"
#include "calc/substitute.h"

namespace calc {

bool BindVariable(CTString& line, const VariableSpan& span, uint32_t body, char32_t& name) {
  const char32_t first = line.At(span.first);
  CodeString letters;
  bool changed = false;
  if (line.Context().HasName(first)) {
    letters = line.Context().NameText(first);
    name = first;
  } else {
    if (!AllSymbols(line, span.first, span.end)) return false;
    letters = line.substr(span.first, span.end - span.first);
    const std::optional<char32_t> code = NameFor(line.Context(), letters);
    if (!code) return false;
    line.replace(span.from, span.to - span.from, 1, *code);
    // The replaced codes shrink to one, so a body behind them moves left: with from 4, to 7 and
    // body 8 it lands at 8 + 1 - 3 = 6.
    if (body >= span.to) body = body + 1 - (span.to - span.from);
    name = *code;
    changed = true;
  }
  const uint32_t from = FirstInnerToken(line, body);
  changed |= SubstituteText(line, letters, CodeString(1, name), from, ExpressionEnd(line, from),
                            SubstituteMode::kEverywhere);
  return changed;
}

}  // namespace calc
