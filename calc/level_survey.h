// What a level holds, found in one walk over its codes, so that the evaluator
// can pass over the passes that would find nothing to do in it. Each pass
// walks the level operand by operand, and on a long line that walk costs far
// more than one look at every code; a line of sums would otherwise be walked
// by all eight passes while only the additive one changes it.
//
// Every answer is conservative: it says a pass may change the level whenever
// the codes alone do not show that the pass leaves it as it is. The codes
// inside a group of the level are passed over: the group's own level has been
// evaluated already, and every pass here takes the group as one operand, which
// meets the other codes only with its opening and closing brackets. Passing
// over a group looks for its brackets and result marks alone, so a level of a
// deep nest costs little more than its own codes.
#pragma once

#include <cstdint>

#include "calc/ct_string.h"

namespace calc {

class LevelSurvey {
 public:
  // Walks the codes from `start` up to `end`, the level's end.
  LevelSurvey(const CTString& line, uint32_t start, uint32_t end);

  // Whether the pass may change the level: each is false only when the pass
  // would walk the level without an edit.
  bool MayHaveCommands() const { return commands_; }
  bool MayHavePowers() const { return powers_; }            // ! and ^
  bool MayHaveMonomials() const { return runs_; }           // symbols and numbers written together
  bool MayHaveSigns() const { return unarySigns_; }         // a sign at the start or after an operator
  bool MayHaveJuxtaposition() const { return adjacent_; }   // two operands with no operator between
  bool MayHaveProducts() const { return products_; }        // × * ÷
  bool MayHaveSums() const { return sums_; }                // + - and their full-width forms
  bool MayHaveEquations() const { return equations_; }      // = and its full-width form

 private:
  bool commands_ = false;
  bool powers_ = false;
  bool runs_ = false;
  bool unarySigns_ = false;
  bool adjacent_ = false;
  bool products_ = false;
  bool sums_ = false;
  bool equations_ = false;
};

}  // namespace calc
