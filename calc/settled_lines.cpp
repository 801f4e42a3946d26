#include "calc/settled_lines.h"

#include <algorithm>

#include "calc/brace_tidy.h"
#include "calc/cancel.h"
#include "calc/codes.h"
#include "calc/evaluate.h"
#include "text/debug_assert.h"

namespace calc {

namespace {

#ifdef TEXCALC_ASSERTIONS
bool SameNote(const LineNote& a, const LineNote& b) {
  return a.reason == b.reason && a.span.start == b.span.start && a.span.end == b.span.end &&
         a.span.known == b.span.known && a.subject == b.subject;
}

// Whether evaluating and tidying the line once more leaves it, the table and
// the count of refused numbers as they are, as a settled line must. A copy is
// evaluated, so that nothing is counted twice; a stop asked for meanwhile
// cuts the evaluation short and leaves nothing to compare. Compiled with the
// assertions alone, since nothing else calls it.
bool EvaluatesToItself(const CTString& line) {
  CalcContext& context = line.Context();
  const auto count = context.NumberCount();
  const uint64_t refused = context.Run().refusedNumbers;
  CTString copy = line;
  const size_t mark = copy.rfind(kResultMark);
  NotingFullTable(copy, [&] {
    Evaluate(copy, mark == CodeString::npos ? 0 : static_cast<uint32_t>(mark));
  });
  TidyLine(copy);
  if (CancelRequested(line)) return true;
  return copy.Codes() == line.Codes() && copy.approximate == line.approximate &&
         copy.flushSuppress == line.flushSuppress && copy.openLevels == line.openLevels &&
         copy.nestingBoundReached == line.nestingBoundReached && SameNote(copy.note, line.note) &&
         context.NumberCount() == count && context.Run().refusedNumbers == refused;
}
#endif

}  // namespace

SettledLines::SettledLines(size_t lines) : stateIndex_(lines > 1 ? lines : 0) {}

bool SettledLines::Keepable(const CTString& line) {
  if (line.Length() > kMostCodes || line.note.reason != Reason::kNone) return false;
  const CalcContext& context = line.Context();
  size_t numbers = 0;
  for (const char32_t c : line) {
    if (IsCommandCode(c) || c == kResultMark) return false;
    if (!IsNumberRef(c)) continue;
    // A reference without a slot is not kept: whether it has one depends on
    // the table's count.
    if (context.NumberSlot(c) == nullptr || numbers == kMostNumbers) return false;
    ++numbers;
  }
  return true;
}

void SettledLines::Keep(const CTString& line, State& state) {
  const CalcContext& context = line.Context();
  size_t numbers = 0;
  for (size_t i = 0; i < line.Length(); ++i) {
    const char32_t c = line[i];
    state.codes[i] = c;
    if (IsNumberRef(c)) state.values[numbers++] = *context.NumberSlot(c);
  }
  state.length = static_cast<uint8_t>(line.Length());
  state.approximate = line.approximate;
  state.nestingBoundReached = line.nestingBoundReached;
  state.flushSuppress = line.flushSuppress;
  state.openLevels = line.openLevels;
}

bool SettledLines::Same(const CTString& line, const State& state) {
  if (line.Length() != state.length || line.note.reason != Reason::kNone ||
      line.approximate != state.approximate ||
      line.nestingBoundReached != state.nestingBoundReached ||
      line.flushSuppress != state.flushSuppress || line.openLevels != state.openLevels ||
      !std::equal(line.begin(), line.end(), state.codes.begin())) {
    return false;
  }
  const CalcContext& context = line.Context();
  size_t numbers = 0;
  for (const char32_t c : line) {
    if (!IsNumberRef(c)) continue;
    const Decimal* slot = context.NumberSlot(c);
    if (slot == nullptr || *slot != state.values[numbers++]) return false;
  }
  return true;
}

SettledLines::State& SettledLines::StateOf(size_t k) {
  if (stateIndex_[k] == 0) {
    states_.emplace_back();
    stateIndex_[k] = static_cast<uint32_t>(states_.size());
  }
  return states_[stateIndex_[k] - 1];
}

void SettledLines::EvaluateAndTidy(CTString& line, size_t k) {
  if (k >= stateIndex_.size()) {
    EvaluateLine(line);
    TidyLine(line);
    return;
  }
  State* state = stateIndex_[k] != 0 ? &states_[stateIndex_[k] - 1] : nullptr;
  if (state != nullptr && state->settled && Same(line, *state)) {
#ifdef TEXCALC_ASSERTIONS
    TEXCALC_ASSERT(EvaluatesToItself(line) && Same(line, *state));
#endif
    line.Context().Run().stop.LineDone();
    return;
  }
  const bool kept = Keepable(line);
  if (kept) {
    state = &StateOf(k);
    Keep(line, *state);
  }
  const CalcContext& context = line.Context();
  const auto count = context.NumberCount();
  const uint64_t refused = context.Run().refusedNumbers;
  EvaluateLine(line);
  TidyLine(line);
  if (state == nullptr) return;
  // A stop that cut the evaluation short ends the calculation, so that the
  // state kept then is never asked for.
  state->settled = kept && context.NumberCount() == count &&
                   context.Run().refusedNumbers == refused && Same(line, *state);
}

}  // namespace calc
