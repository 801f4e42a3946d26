// Reading the TeX that people write: rewrites a typed line into the forms the
// reader reads, before anything else reads it. TeX's own operators and
// brackets become the calculator's characters (\times and \cdot become ×,
// \div ÷, \left( and \bigl( the bare bracket), the spacing commands become
// blanks, a superscript \circ becomes the degree sign, and a thousands
// separator {,} a comma; so that a degree sign counts, a trigonometric
// function with a number in degrees gets braces around it (\sin 30° reads as
// \sin{30°}). These mend readings that would otherwise compute a wrong number
// and are always made.
//
// The wide dialect reads further forms that the calculator's own dialect
// hands back as typed: \pi, \mathrm{e} and \mathrm{d}, TeX's one-token
// arguments (\frac12), \dfrac and \tfrac, \sqrt[n]{x}, \binom, absolute
// values |x|, \left| \right| and \lvert \rvert, square brackets after
// \left and its kin, functions with powers and bases (\sin^2 x, \log_2 8),
// sums and integrals without braces (\sum_{i=1}^{n} i^2,
// \int_0^1 x^2\,dx), := and \coloneqq, and / as the quotient.
//
// The rewriting is one forward scan; argument groups are read again inside
// only down to kMaxDialectDepth levels, below which text is copied as typed.
#pragma once

#include <optional>
#include <string_view>

#include "calc/context.h"

namespace calc {

constexpr int32_t kMaxDialectDepth = 64;

// The typed text in the forms the reader reads; `wide` adds the wide dialect.
CodeString ReadDialect(std::u32string_view typed, bool wide);

// The first bracket of the typed text that has no partner of its kind (a
// closing one without an opener, or an opener that is never closed), as a
// position in code points; none when every bracket has its partner. Escaped
// braces (\{ \}) are no brackets.
std::optional<size_t> UnbalancedBracket(std::u32string_view typed);

// Whether a command name (without its backslash) is a letter of TeX used as
// a name, such as alpha or Omega, rather than a command.
bool IsLetterCommand(std::u32string_view name);

}  // namespace calc
