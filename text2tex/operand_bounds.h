// Where the operands of the converter's operators begin and end. Plain-text
// operands are delimited mostly by blanks: x^2 +1 squares x, x^2+1 raises x to
// 2+1. Both scans keep one depth counter per bracket kind ({ }, ( ) and [ ],
// never matched against each other) and test units only where all three are
// zero, so a group such as (a+b) or {x = 1} passes as a whole. A counter that
// falls below zero marks a bracket without its partner inside the scanned
// stretch and ends the scan there. The scans only read the line, and every
// position they return lies between 0 and its length.
#pragma once

#include <cstdint>

#include "text2tex/t2t_string.h"

namespace text2tex {

// How RightOperandEnd decides, at bracket depth zero, that an operand ends.
enum class OperandEndMode : int32_t {
  EndAtBlank = 0,         // at a blank, or at "=" / U+FF1D
  EndAtOperator = 1,      // before an operator sign after the start, or at "="
                          // at the start; a blank only when "[" follows
  EndAtBlankOnly = 2,     // at a blank; equals signs stay inside
  EndAtDifferential = 3,  // as EndAtBlank, and before a letter d after the start
};

// Blank: the units of class 0 in the converter table.
bool IsBlank(char32_t u);

// The signs that end an operand under EndAtOperator: + - * × ÷ = ≒ < ≦ > ≧ ※,
// their full-width forms, and every unit from U+E000 (which takes in the
// function codes). The slash, "^" and "_" are not among them.
bool IsOperatorSign(char32_t u);

// "=" or its full-width form U+FF1D.
bool IsEqualsSign(char32_t u);

// The first position of the operand that ends just before p (the numerator of
// a "/" at p): every non-blank unit and whole bracket group to the left, up to
// a blank or an opening bracket without its closer. At most p; p itself when
// the operand is empty.
uint32_t LeftOperandStart(const T2TString& line, uint32_t p);

// The end (exclusive) of the operand that starts at s, between s and the
// length. A start at or past the end gives the length, a start at a closing
// bracket the next position; the blank or sign that ends the operand is not
// part of it.
uint32_t RightOperandEnd(const T2TString& line, uint32_t s, OperandEndMode mode);

// A stretch [from, close) that holds no closing bracket and no "{", with a "}"
// at close: what a rewrite leaves when it braces an operand that ran through
// unclosed "(" or "[" (√(√(x, sin(sin(x). A scan that starts in it and meets a
// "(" or "[" there cannot come back to depth zero before close, where the "}"
// is a closer without a partner and ends it. So such a scan need not walk to
// close: once the run's first opener is passed, its end is close.
struct OpenRun {
  uint32_t from = 0;
  uint32_t close = 0;
  bool Covers(uint32_t s) const { return from <= s && s < close; }
};

// RightOperandEnd, and whether the scan stopped at a unit inside the line
// with all three depths zero before it (a blank, a sign, or a closer that
// has no partner after s). Only then does a closer put in place of that unit
// end every scan that starts later in the operand at the same depths.
// cleanFrom is the first position from which [cleanFrom, end) holds no
// closer and no "{"; a "}" put at end makes that stretch an OpenRun.
struct OperandEnd {
  uint32_t end = 0;
  bool stopAtDepthZero = false;
  uint32_t cleanFrom = 0;
};
OperandEnd RightOperandEndWithDepth(const T2TString& line, uint32_t s, OperandEndMode mode);

// The same scan for a start inside `run`, which must hold as described there
// for the line as it is now; a run that does not cover s is ignored.
OperandEnd RightOperandEndWithDepth(const T2TString& line, uint32_t s, OperandEndMode mode,
                                    const OpenRun& run);

}  // namespace text2tex
