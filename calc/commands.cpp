/*
 * Describes the commands in one constant table and adapts their handlers to the single signature
 * the table stores. The command pass collects as many operand positions as a row's slot count
 * says, then calls the row's adapter, which picks out the positions its handler needs. The lookup
 * by name returns pointers into the same table, so a row found that way stays valid for the whole
 * run.
 */
#include "calc/commands.h"

#include "calc/handlers.h"

namespace calc {

namespace {

// Returns the handler's own Handled value, so a fraction can also report a rewrite that is known
// to be refused next; the other adapters go through RewrittenIf.
Handled Fraction(CTString& line, uint32_t c, const CommandArguments& x) {
  return HandleFraction(line, c, x.at[0], x.at[1]);
}
Handled SquareRoot(CTString& line, uint32_t c, const CommandArguments& x) {
  return RewrittenIf(SquareRootHandler(line, c, x.at[0]));
}
Handled Elementary(CTString& line, uint32_t c, const CommandArguments& x) {
  return RewrittenIf(ElementaryFunctionHandler(line, c, x.at[0]));
}
Handled Logarithm(CTString& line, uint32_t c, const CommandArguments& x) {
  return RewrittenIf(LogarithmHandler(line, c, x.at[0]));
}
Handled TwoNumbers(CTString& line, uint32_t c, const CommandArguments& x) {
  return RewrittenIf(TwoNumberHandler(line, c, x.at[0], x.at[1]));
}
// Positions 0 and 2 hold the subscript and superscript marks, so only the lower group, the upper
// group and the body are passed on. The row must keep 5 slots, because position 4 is read here.
Handled Summation(CTString& line, uint32_t c, const CommandArguments& x) {
  return RewrittenIf(SummationHandler(line, c, x.at[1], x.at[3], x.at[4]));
}
// Skips the two marks as the sum does, but also passes the operand after the body, at position 5,
// which is why its row asks for 6 slots while a sum asks for 5.
Handled Integration(CTString& line, uint32_t c, const CommandArguments& x) {
  return RewrittenIf(IntegrationHandler(line, c, x.at[1], x.at[3], x.at[4], x.at[5]));
}

using C = Command;

}  // namespace

// clang-format off
constexpr std::array<CommandRow, kAllCommandCount> kCommandRows = {{
//   command      name     wide names            groups slots handler   degrees function
//   classic, standard, and first group close when the first group has brackets of its own
    {C::kFrac,    U"frac",   {U"dfrac", U"tfrac"}, 2, 2, Fraction,    false, false, U"\\frac",  U"\\frac"},
    {C::kSqrt,    U"sqrt",   {},                   1, 1, SquareRoot,  false, false, U"\\sqrt",  U"\\sqrt"},
    {C::kSin,     U"sin",    {},                   1, 1, Elementary,  true,  true,  U"\\sin",   U"\\sin"},
    {C::kCos,     U"cos",    {},                   1, 1, Elementary,  true,  true,  U"\\cos",   U"\\cos"},
    {C::kTan,     U"tan",    {},                   1, 1, Elementary,  true,  true,  U"\\tan",   U"\\tan"},
    {C::kAsin,    U"arcsin", {},                   1, 1, Elementary,  false, true,  U"\\asin",  U"\\arcsin"},
    {C::kAcos,    U"arccos", {},                   1, 1, Elementary,  false, true,  U"\\acos",  U"\\arccos"},
    {C::kAtan,    U"arctan", {},                   1, 1, Elementary,  false, true,  U"\\atan",  U"\\arctan"},
    {C::kCosh,    U"cosh",   {},                   1, 1, Elementary,  false, true,  U"\\cosh",  U"\\cosh"},
    {C::kSinh,    U"sinh",   {},                   1, 1, Elementary,  false, true,  U"\\sinh",  U"\\sinh"},
    {C::kTanh,    U"tanh",   {},                   1, 1, Elementary,  false, true,  U"\\tanh",  U"\\tanh"},
    {C::kLog,     U"log",    {},                   1, 1, Logarithm,   false, true,  U"\\log",   U"\\log"},
    {C::kLn,      U"ln",     {},                   1, 1, Logarithm,   false, true,  U"\\ln",    U"\\ln"},
    {C::kSum,     U"sum",    {},                   3, 5, Summation,   false, false, U"\\sum",   U"\\sum"},
    {C::kInt,     U"int",    {},                   3, 6, Integration, false, false, U"\\int",   U"\\int"},
    {C::kAbs,     U"",       {},                   1, 1, Elementary,  false, false, U"\\left|", U"\\left|",  U"\\right|"},
    {C::kExp,     U"",       {U"exp"},             1, 1, Elementary,  false, true,  U"\\exp",   U"\\exp"},
    {C::kRoot,    U"",       {},                   2, 2, TwoNumbers,  false, false, U"\\sqrt[", U"\\sqrt[",  U"]"},
    {C::kBinom,   U"",       {U"binom"},           2, 2, TwoNumbers,  false, false, U"\\binom", U"\\binom"},
    {C::kLogBase, U"",       {},                   2, 2, TwoNumbers,  false, false, U"\\log_",  U"\\log_"},
}};
// clang-format on

const CommandRow* FindCommandNamed(std::u32string_view name) {
  // Rows are tried in code order and the first match wins. For "tfrac" the fraction row's own name
  // differs, but its second wide name matches, so that row is returned; a name found in no row
  // gives null.
  for (const CommandRow& row : kCommandRows) {
    if (row.name == name) return &row;
    for (const std::u32string_view wide : row.wideNames) {
      // Rows with fewer wide names than the array holds leave the rest empty, and those entries
      // must not count as names.
      if (!wide.empty() && wide == name) return &row;
    }
  }
  return nullptr;
}

namespace {

constexpr bool InCodeOrder() {
  for (uint32_t k = 0; k < kCommandRows.size(); ++k) {
    if (static_cast<uint32_t>(kCommandRows[k].command) != k) return false;
  }
  return true;
}
// Checked while compiling, so a row inserted or moved out of place stops the build: the sum has
// code 13 and must stay at index 13.
static_assert(InCodeOrder(), "row k must describe the command with code k");

}  // namespace

}  // namespace calc
