// Lines that the driver's cycle need not evaluate again. A definition such as
// `x = 3` comes out of its evaluation as it went in, and stays so while the
// substitution works on the other lines; evaluating it in every later cycle
// would only give the same line once more.
//
// Evaluating and tidying a line is a function of what it reads: the line's
// codes, its evaluator fields (approximate, flushSuppress, openLevels,
// nestingBoundReached) and note, the values of the numbers its codes refer to
// (and which of them have a slot), the texts of its names and fragments
// (which never change once appended), the calculation's settings (fixed for
// the calculation) and, where it appends a number, how full the table is. A
// line without commands never truncates the table (only sums, integrals and
// derivatives take numbers back, and only they look at the table's count
// otherwise), so when its evaluation left the table's
// count and its refused numbers as they were, it appended none and never
// looked at the table's fullness. Such a line, when it came out as it went
// in and is found in that very state again, comes out the same once more:
// it is passed over, and counted as evaluated. The other fields of a line
// (whether a definition was used, the substitution's limit, where its text
// came from) are the substitution's and the writer's and no evaluation reads
// them. The stop check is polled after every line all the same; only the
// polls inside the evaluation are saved, which move nothing but the moment
// at which the progress callback, timed by the clock, gets its turn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "calc/ct_string.h"
#include "calc/decimal.h"

namespace calc {

class SettledLines {
 public:
  // For a worksheet of `lines` lines; a worksheet of one line hardly ever
  // needs a second cycle, so for it nothing is kept.
  explicit SettledLines(size_t lines);

  // Evaluates and tidies line k of the worksheet, or passes over it when it
  // is settled as above.
  void EvaluateAndTidy(CTString& line, size_t k);

 private:
  // What is kept of a line: only short lines without a result mark, with
  // few numbers and no note are kept, which is what a definition of a
  // number is, so that a state holds no allocation of its own and a line
  // that asks for a result costs only a look.
  static constexpr size_t kMostCodes = 16;
  static constexpr size_t kMostNumbers = 2;
  struct State {
    bool settled = false;
    uint8_t length = 0;
    uint8_t approximate = 0;
    uint8_t nestingBoundReached = 0;
    int32_t flushSuppress = 0;
    int32_t openLevels = 0;
    std::array<char32_t, kMostCodes> codes{};
    std::array<Decimal, kMostNumbers> values;  // of the number references, in order
  };

  static bool Keepable(const CTString& line);
  static void Keep(const CTString& line, State& state);
  static bool Same(const CTString& line, const State& state);
  // The state kept for line k, made when there is none.
  State& StateOf(size_t k);

  // For each line, 1 + the index of its state, or 0 for none yet.
  std::vector<uint32_t> stateIndex_;
  std::vector<State> states_;
};

}  // namespace calc
