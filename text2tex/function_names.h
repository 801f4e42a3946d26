// Function names in converter lines. While a line is converted, each name of
// the table (sin, arcsin, ln, ...) is held as one function code, the
// private-use unit U+E000 + k: a token by itself, and an operator sign to the
// operand scans, so that an argument ends before the next function. Names
// become codes before anything else is converted; once operators, sums and
// integrals are done, each code gets its braced argument, and last the codes
// are written back as TeX commands.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "text2tex/t2t_string.h"

namespace text2tex {

struct FunctionName {
  std::u16string_view name;     // as typed
  std::u16string_view written;  // the TeX command without its backslash
};

inline constexpr uint32_t kFunctionCount = 14;

// The names in code order. A longer name always has a higher code than a name
// it begins with (sinh after sin), which ReplaceFunctionNames relies on.
inline constexpr std::array<FunctionName, kFunctionCount> FunctionNames = {{
    {u"sin", u"sin"},
    {u"cos", u"cos"},
    {u"tan", u"tan"},
    {u"asin", u"arcsin"},
    {u"acos", u"arccos"},
    {u"atan", u"arctan"},
    {u"arcsin", u"arcsin"},
    {u"arccos", u"arccos"},
    {u"arctan", u"arctan"},
    {u"sinh", u"sinh"},
    {u"cosh", u"cosh"},
    {u"tanh", u"tanh"},
    {u"log", u"log"},
    {u"ln", u"ln"},
}};

// The code of entry k of FunctionNames.
constexpr char16_t FunctionCode(uint32_t k) { return static_cast<char16_t>(0xE000 + k); }

// Whether u is one of the 14 function codes.
bool IsFunctionCode(char32_t u);

// Names to codes: every name whose first letter follows no ASCII letter becomes its
// code; the unit after a name is not looked at (sinx is sin x, cosine is
// cos ine, basin stays text). Longer names win over the names they begin
// with, and a name right after a replaced one counts (sinhln is sinh ln).
void ReplaceFunctionNames(T2TString& line);

// Arguments: each function code that is not the last unit loses the blanks after
// it and gets its argument, up to the next operator sign at depth zero, as a
// brace group; with nothing after it the group is empty.
void GroupFunctionArguments(T2TString& line);

// Codes to commands: each function code becomes a backslash and its written name.
void WriteFunctionNames(T2TString& line);

// Units the user typed in the function-code range would be taken for codes by
// GroupFunctionArguments and WriteFunctionNames. The shield swaps each for a private-use unit from U+E00E to
// U+F8FF that the line does not contain; to the token table and the operand
// scans every unit from U+E000 is the same single-unit operator sign, so the
// other rewrites treat the stand-in exactly as the typed unit, and Restore puts the
// typed units back once the codes are written. Only a line that holds every
// one of those 6386 units leaves a typed code in place.
class TypedCodeShield {
 public:
  explicit TypedCodeShield(T2TString& line);
  void Restore(T2TString& line) const;

 private:
  std::array<char16_t, kFunctionCount> standIn_{};  // 0: code k was not typed
  bool any_ = false;
};

}  // namespace text2tex
