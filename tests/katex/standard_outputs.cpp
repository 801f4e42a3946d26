// Calculates worksheets through the handle interface in the standard style,
// with the other options at their defaults, and prints what it writes, for the renderer check
// (tests/katex/katex_check.cjs): the worksheets come on standard input, each
// ended by a zero byte, and each result goes to standard output the same way.
#include <cstdio>
#include <iostream>
#include <string>

#include "texcalc2.h"

namespace {

std::string Calculate(texcalc_calculator* calculator, const std::string& worksheet) {
  if (texcalc_calculate(calculator, worksheet.data(), worksheet.size()) != TEXCALC_OK) return {};
  const char* text = nullptr;
  size_t length = 0;
  texcalc_calculator_result(calculator, &text, &length);
  return std::string(text, length);
}

}  // namespace

int main() {
  texcalc_calculator* calculator = nullptr;
  if (texcalc_calculator_create(&calculator) != TEXCALC_OK) return 1;
  texcalc_options options;
  texcalc_options_default(&options);
  options.style = TEXCALC_STYLE_STANDARD;
  if (texcalc_calculator_set_options(calculator, &options) != TEXCALC_OK) return 1;
  std::string worksheet;
  for (char c; std::cin.get(c);) {
    if (c != '\0') {
      worksheet.push_back(c);
      continue;
    }
    std::cout << Calculate(calculator, worksheet) << '\0';
    worksheet.clear();
  }
  texcalc_calculator_free(calculator);
  return 0;
}
