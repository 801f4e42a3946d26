// The command handlers the command pass dispatches to. Each takes the line,
// the position c of the command code and the positions of its arguments, and
// returns true when it has changed the line (the command was replaced by its
// value, or rewritten), false when it did not apply and nothing changed; the
// command pass then wraps the command with its arguments in braces.
#pragma once

#include <cstdint>
#include <optional>

#include "calc/commands.h"
#include "calc/ct_string.h"
#include "calc/decimal.h"

namespace calc {

// \frac: two numbers, a partial derivative, or a difference quotient.
bool FractionHandler(CTString& line, uint32_t c, uint32_t num, uint32_t den);
// The same for the command pass, which learns too when a partial derivative
// was rewritten into a difference quotient that the handler refuses next.
Handled HandleFraction(CTString& line, uint32_t c, uint32_t num, uint32_t den);
// \sqrt of a number.
bool SquareRootHandler(CTString& line, uint32_t c, uint32_t arg);
// \sin to \tanh, with degrees inside the argument group.
bool ElementaryFunctionHandler(CTString& line, uint32_t c, uint32_t arg);
// The n-th root, the binomial coefficient and the logarithm to a base:
// functions of two numbers, refused outside their domains.
bool TwoNumberHandler(CTString& line, uint32_t c, uint32_t first, uint32_t second);
// \log and \ln.
bool LogarithmHandler(CTString& line, uint32_t c, uint32_t arg);
// The value the handler of the function of one argument with the code
// `command` (\sqrt, \sin to \tanh, \log, \ln, the absolute value, \exp)
// commits for the number x; nothing for any other code, where the handler
// refuses, and where the value is not finite.
std::optional<Decimal> FunctionValue(char32_t command, const Decimal& x);
// \sum_{i=a}^{b}{body}.
bool SummationHandler(CTString& line, uint32_t c, uint32_t lower, uint32_t upper, uint32_t body);
// \int_{a}^{b}{body}{dx}.
bool IntegrationHandler(CTString& line, uint32_t c, uint32_t lower, uint32_t upper, uint32_t body,
                        uint32_t diff);

}  // namespace calc
